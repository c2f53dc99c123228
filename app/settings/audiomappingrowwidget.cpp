/*
 * Builds one editable line of the sound map list and reports changes to it. Construction goes from
 * widgets to connections to style. After that, user input and the setters pass through the same Qt
 * change signals, so a setter that really changes a value emits dataChanged too. The signal
 * carries no values: a receiver reads name, card and channel count back through the getters. Both
 * boxes are matched by exact text, so their items have to be in place before a value can be
 * selected.
 */
#include "app/settings/audiomappingrowwidget.h"

#include "app/common/lanstr.h"
#include "zvrender/foundation/statictables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The text is read first because clear() loses it. With "6" current and new items 2, 4, 6, 8 the
// search returns 2 and "6" is selected again. If the text is gone, the first item stays current,
// because Qt selects it when an empty box is filled.
void replaceItems(QComboBox *box, const QStringList &items)
{
    const QString current = box->currentText();
    box->clear();
    box->addItems(items);
    const int index = box->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) box->setCurrentIndex(index);
}

void selectText(QComboBox *box, const QString &text)
{
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText returns -1 when nothing matches; passing that on would deselect the current item.
    if (index >= 0) box->setCurrentIndex(index);
}

} // namespace

AudioMappingRowWidget::AudioMappingRowWidget(QWidget *parent) : QWidget(parent)
{
    // The order matters: initConnections connects the widgets that initUi creates.
    initUi();
    initConnections();
    setObjectName(QStringLiteral("AudioMappingRowWidget"));
    applyTheme();
}

void AudioMappingRowWidget::initUi()
{
    rowLayout = new QHBoxLayout(this);
    rowLayout->setContentsMargins(5, 5, 5, 5);
    rowLayout->setSpacing(15);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("mappingNameLabel"));
    nameEdit->setPlaceholderText(lanStr("映射名称"));
    nameEdit->setFixedSize(140, 35);
    cardBox = new QComboBox(this);
    cardBox->setObjectName(QStringLiteral("audioComboBox"));
    cardBox->setFixedSize(210, 35);
    channelsBox = new QComboBox(this);
    // Shares its object name with the card box, so the single #audioComboBox rule in applyTheme
    // styles both.
    channelsBox->setObjectName(QStringLiteral("audioComboBox"));
    channelsBox->setFixedSize(150, 35);
    removeButton = new QPushButton(lanStr("Delete"), this);
    removeButton->setObjectName(QStringLiteral("deleteButton"));
    removeButton->setFixedSize(85, 35);
    for (QWidget *w : {static_cast<QWidget *>(nameEdit), static_cast<QWidget *>(cardBox),
                       static_cast<QWidget *>(channelsBox), static_cast<QWidget *>(removeButton)})
        rowLayout->addWidget(w, 1);
    rowLayout->addStretch();
}

void AudioMappingRowWidget::initConnections()
{
    connect(nameEdit, &QLineEdit::textChanged, this, &AudioMappingRowWidget::onMappingNameChanged);
    connect(cardBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AudioMappingRowWidget::onSoundCardChanged);
    connect(channelsBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AudioMappingRowWidget::onChannelCountChanged);
    connect(removeButton, &QPushButton::clicked, this, &AudioMappingRowWidget::deleteClicked);
}

void AudioMappingRowWidget::applyTheme()
{
    // Any theme name other than "Dark" gets the light colours.
    const bool dark = currentTheme == QLatin1String("Dark");
    const QString background = dark ? QStringLiteral("#202833") : QStringLiteral("#FAFAFA");
    const QString text = dark ? QStringLiteral("white") : QStringLiteral("black");
    const QString border = dark ? QStringLiteral("#39424D") : QStringLiteral("#B2B2B2");
    const QString disabled = dark ? QStringLiteral("#85888D") : QStringLiteral("#A1A1A1");
    // %1 is the text colour, %2 the background, %3 the border and %4 the disabled colour, all
    // filled by one arg() call.
    setStyleSheet(QStringLiteral("#mappingNameLabel{color:%1;font-weight:bold;font-size:14px;background:%2;"
                                 "border:2px solid %3;}"
                                 "#audioComboBox{color:%1;font-weight:bold;font-size:14px;background:%2;"
                                 "border:2px solid %3;border-radius:3px;padding:6px 10px;}"
                                 "#deleteButton{color:%1;font-weight:bold;background:%2;border:2px solid %3;}"
                                 "#deleteButton:disabled{color:%4;border-color:%4;}"
                                 "#deleteButton:hover,#deleteButton:checked{color:#BA4132;border-color:#BA4132;}")
                      .arg(text, background, border, disabled));
}

QString AudioMappingRowWidget::mappingName() const
{
    return nameEdit->text();
}

QString AudioMappingRowWidget::soundCard() const
{
    // Empty when the box has no current item.
    return cardBox->currentText();
}

QString AudioMappingRowWidget::channelCount() const
{
    return channelsBox->currentText();
}

void AudioMappingRowWidget::setMappingName(const QString &text)
{
    nameEdit->setText(text);
}

void AudioMappingRowWidget::setSoundCard(const QString &text)
{
    selectText(cardBox, text);
}

void AudioMappingRowWidget::setChannelCount(const QString &text)
{
    selectText(channelsBox, text);
}

void AudioMappingRowWidget::setSoundCardList(const QStringList &names)
{
    replaceItems(cardBox, names);
}

void AudioMappingRowWidget::setChannelList(const QStringList &choices)
{
    replaceItems(channelsBox, choices);
}

void AudioMappingRowWidget::setDeleteEnabled(bool enabled)
{
    removeButton->setEnabled(enabled);
}

// Connected to textChanged, so it runs for every keystroke and not just when the field is left.
void AudioMappingRowWidget::onMappingNameChanged()
{
    emit dataChanged();
}

void AudioMappingRowWidget::onSoundCardChanged()
{
    emit dataChanged();
}

void AudioMappingRowWidget::onChannelCountChanged()
{
    emit dataChanged();
}
