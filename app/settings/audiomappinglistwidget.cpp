/*
 * Shows the sound maps as rows under a fixed header and writes the user's edits through to the
 * settings. A row's position in the list is also the index of its map in the settings, so rows and
 * maps must be added and removed in step. The card and channel choices are kept here as well as in
 * the rows, so that a row added later gets them too. Row signals lead back to their row through
 * sender(), and from there to the index.
 */
#include "app/settings/audiomappinglistwidget.h"

#include "app/common/lanstr.h"
#include "app/common/zvmessagebox.h"
#include "app/settings/audiomappingrowwidget.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"

#include <QAbstractButton>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

AudioMappingListWidget::AudioMappingListWidget(QWidget *parent) : QWidget(parent)
{
    mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    listWidget = new QListWidget(this);
    listWidget->setSpacing(2);
    listWidget->setFrameShape(QFrame::NoFrame);
    mainLayout->addWidget(listWidget);
    // Called once the list is in the layout; initHeader inserts the header at position 0, above
    // it.
    initHeader();
    const bool dark = currentTheme == QLatin1String("Dark");
    setStyleSheet(dark ? QStringLiteral("QWidget{background:#3F4954;color:#cccccc;font-size:14px;font-family:'Microsoft "
                                        "YaHei';}#headercontainer QLabel{font-weight:bold;margin-left:2px;}"
                                        "QListWidget,QListWidget::item{background:#181D24;border:none;padding:0;}"
                                        "QListWidget::item:selected,QListWidget::item:hover{background:#181D24;}")
                       : QStringLiteral("QWidget{background:#FAFAFA;color:black;}#headercontainer,#headercontainer "
                                        "QLabel{background:#C9DEF5;}QListWidget,QListWidget::item{background:#FAFAFA;"
                                        "border:none;padding:0;}QListWidget::item:selected,QListWidget::item:hover{"
                                        "background:#FAFAFA;}"));
    // The style sheet's #headercontainer rules find the header by this name; without it the header
    // would look like any other part.
    header->setObjectName(QStringLiteral("headercontainer"));
}

void AudioMappingListWidget::initHeader()
{
    header = new QWidget(this);
    headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(5, 10, 5, 5);
    headerLayout->setSpacing(15);
    struct Column
    {
        const char *text;
        int width;
    };
    // The widths add up to 600 pixels, and the stretch after them takes what is left, so the
    // columns stay at the left when the widget grows.
    for (const Column &c : {Column{"mappingname", 140}, Column{"sound card", 210}, Column{"sound channel", 150},
                            Column{"operation", 100}}) {
        auto *label = new QLabel(lanStr(c.text), header);
        label->setFixedWidth(c.width);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        headerLayout->addWidget(label);
    }
    headerLayout->addStretch();
    mainLayout->insertWidget(0, header);
}

void AudioMappingListWidget::setSoundCardList(const QStringList &names)
{
    // Kept for rows added later; the loop serves those already there.
    soundCards = names;
    for (int i = 0; i < rowCount(); ++i) row(i)->setSoundCardList(names);
}

void AudioMappingListWidget::setChannelList(const QStringList &choices)
{
    channels = choices;
    for (int i = 0; i < rowCount(); ++i) row(i)->setChannelList(choices);
}

int AudioMappingListWidget::rowCount() const
{
    return listWidget->count();
}

AudioMappingRowWidget *AudioMappingListWidget::row(int index) const
{
    // An item without a row widget gives null. addMapping sets the widget before it emits
    // mappingAdded, so a listener can already ask for the new row.
    return qobject_cast<AudioMappingRowWidget *>(listWidget->itemWidget(listWidget->item(index)));
}

void AudioMappingListWidget::addMapping(const AudioMappingData &data)
{
    auto *rowWidget = new AudioMappingRowWidget(listWidget);
    // Filled before its signals are connected: filling never writes the settings.
    rowWidget->setMappingName(data.mappingName);
    // The choices go in before the chosen values, which are picked from them.
    rowWidget->setSoundCardList(soundCards);
    rowWidget->setChannelList(channels);
    rowWidget->setSoundCard(data.soundCard);
    rowWidget->setChannelCount(data.channelCount);
    connect(rowWidget, &AudioMappingRowWidget::deleteClicked, this, &AudioMappingListWidget::onRowDeleteClicked);
    connect(rowWidget, &AudioMappingRowWidget::dataChanged, this, &AudioMappingListWidget::onRowDataChanged);
    auto *item = new QListWidgetItem(listWidget);
    item->setSizeHint(rowWidget->sizeHint());
    // An item made with the list as parent is already in it, so a count of 1 means this is the
    // first row. It holds the default map, which cannot be deleted.
    if (listWidget->count() == 1) rowWidget->setDeleteEnabled(false);
    listWidget->setItemWidget(item, rowWidget);
    emit mappingAdded(data);
}

void AudioMappingListWidget::addMapping()
{
    // The counter moves on with each call: at 3 the name ends in 3 and the next one in 4. The new
    // row starts with the first card and channel choice, or with empty texts when there are none.
    const QString name = lanStr("映射%1").arg(nextMappingNumber++);
    addMapping(AudioMappingData{name, soundCards.isEmpty() ? QString() : soundCards.first(),
                                channels.isEmpty() ? QString() : channels.first()});
    qDebug() << "Added new mapping:" << name;
}

int AudioMappingListWidget::indexOfRow(QObject *rowObject) const
{
    for (int i = 0; i < listWidget->count(); ++i)
        if (listWidget->itemWidget(listWidget->item(i)) == rowObject) return i;
    // Callers take -1 as "not in the list" and leave the settings alone.
    return -1;
}

void AudioMappingListWidget::onRowDataChanged()
{
    // sender() names the row only while its signal is being delivered, so this slot must not be
    // called directly.
    auto *rowWidget = qobject_cast<AudioMappingRowWidget *>(sender());
    const int index = rowWidget ? indexOfRow(rowWidget) : -1;
    if (index < 0 || !settings) return;
    // All three values are written whichever one changed, since the signal does not say. The
    // channel text "8" becomes 8; a text that is no number becomes 0.
    settings->setSoundMapChannelCount(index, rowWidget->channelCount().toInt());
    const QString card = rowWidget->soundCard();
    // The row knows the card by its display name alone; the id stored beside it is looked up from
    // that name.
    const QString id = cardIds.value(card);
    settings->setSoundMapCard(index, card.toStdWString(), id.toStdWString());
    settings->setSoundMapName(index, rowWidget->mappingName().toStdWString());
}

void AudioMappingListWidget::onRowDeleteClicked()
{
    auto *rowWidget = qobject_cast<AudioMappingRowWidget *>(sender());
    const int index = rowWidget ? indexOfRow(rowWidget) : -1;
    if (index <= 0) return; // the default map stays
    // Read before the row goes, as the log line at the end still needs it.
    const QString name = rowWidget->mappingName();
    ZvMessageBox box(QMessageBox::Question, lanStr("Confirm Delete"),
                     lanStr("Confirm to delete the mapping") + QStringLiteral(" \"") + name + QStringLiteral("\" ?"),
                     QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(lanStr("Yes"));
    box.button(QMessageBox::No)->setText(lanStr("No"));
    if (box.exec() != QMessageBox::Yes) return;
    // takeItem hands the item over to the caller, who must delete it.
    delete listWidget->takeItem(index);
    // The row is still in the middle of sending deleteClicked, so it may go only after control is
    // back in the event loop.
    rowWidget->deleteLater();
    // The same index goes from the settings, which moves later maps up with their rows: after row
    // 1 is removed, the old row 2 and its map are both at 1.
    if (settings) settings->removeSoundMap(index);
    qDebug() << "Removed mapping:" << name;
}
