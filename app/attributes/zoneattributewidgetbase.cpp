/*
 * Provides the two-column table that the zone's attribute tables derive from, and is itself the
 * header table with name, level, lock and page controls. The shown zone and its program are
 * static, so one setCurrentZone call switches them for all tables, which show the change at their
 * next updateUi. Derived tables build their rows with the helpers here, and appendRow also
 * registers the label for translation. User actions change the zone or program first and then send
 * a matching command through commandSink. For elements that are documents, a page row appears and
 * a timer keeps its number current.
 */
#include "app/attributes/zoneattributewidgetbase.h"

#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/lanstr.h"
#include "net/zonemessages.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTimer>

// Shared by all the tables and held with ownership: the zone lives at least until setCurrentZone
// replaces it.
std::shared_ptr<ZvZone> ZoneAttributeWidgetBase::currentZone;
std::shared_ptr<ZvScence> ZoneAttributeWidgetBase::currentScence;

namespace {

// Not owned; while it is null, commandSink falls back to the command client.
ZoneCommandSink *g_sink = nullptr;

const char *const kExpandedIcon = ":/resource/PainterProgressbar/jiaoBiaoBlue.png";
const char *const kCollapsedIcon = ":/resource/PainterProgressbar/rightJiaoBiaoBlue.png";

QString elementName(const std::shared_ptr<ZvZone> &zone)
{
    const auto element = zone ? zone->getElement() : nullptr;
    return element ? QString::fromStdWString(element->getName()) : QString();
}

} // namespace

ZoneAttributeWidgetBase::ZoneAttributeWidgetBase(QWidget *parent) : QTableWidget(parent)
{
    setRowCount(0);
    setColumnCount(2);
    setColumnWidth(0, 130);
    setColumnWidth(1, 200);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Stretched rows divide the table's height among them, so fitHeight sets the row heights by
    // fixing the height of the table.
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &ZoneAttributeWidgetBase::translateUi, this, &ZoneAttributeWidgetBase::retranslateLabels);
}

ZoneAttributeWidgetBase::~ZoneAttributeWidgetBase()
{
    if (pageTimer) pageTimer->stop();
}

void ZoneAttributeWidgetBase::setCurrentZone(const std::shared_ptr<ZvScence> &scene,
                                             const std::shared_ptr<ZvZone> &zone)
{
    currentScence = scene;
    currentZone = zone;
}

void ZoneAttributeWidgetBase::setCommandSink(ZoneCommandSink *sink)
{
    g_sink = sink;
}

ZoneCommandSink &ZoneAttributeWidgetBase::commandSink()
{
    return g_sink ? *g_sink : ZoneCommandSink::commandClient();
}

int ZoneAttributeWidgetBase::commandType()
{
    return currentScence ? currentScence->getCanvasType() : 0;
}

bool ZoneAttributeWidgetBase::zoneLocked()
{
    // No zone counts as locked, which leaves the controls disabled while there is nothing to edit.
    return !currentZone || currentZone->isLocked();
}

// ---- Row building ----

QLabel *ZoneAttributeWidgetBase::addTextLabel(const char *text, QWidget *parent)
{
    auto *label = new QLabel(lanStr(text), parent);
    // retranslateLabels writes to each registered label unchecked, so a label has to live as long
    // as the table.
    m_labels.emplace_back(label, text);
    return label;
}

void ZoneAttributeWidgetBase::retranslateLabels()
{
    for (const auto &[label, text] : m_labels) label->setText(lanStr(text));
}

QWidget *ZoneAttributeWidgetBase::valueContainer(int width, QHBoxLayout **layout, int spacing)
{
    // Made without a parent; appendRow hands it to setCellWidget, and the table owns it from then
    // on.
    auto *container = new QWidget;
    if (width > 0) container->setFixedWidth(width);
    auto *l = new QHBoxLayout(container);
    l->setContentsMargins(5, 3, 0, 3);
    if (spacing >= 0) l->setSpacing(spacing);
    *layout = l;
    return container;
}

int ZoneAttributeWidgetBase::appendRow(const char *label, QWidget *value)
{
    const int row = rowCount();
    // Rows are added at the end, so an index returned earlier, such as m_pageRow, stays valid.
    insertRow(row);
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(25, 3, 0, 3);
    layout->addWidget(addTextLabel(label), 0, Qt::AlignLeft);
    setCellWidget(row, 0, cell);
    setCellWidget(row, 1, value);
    return row;
}

int ZoneAttributeWidgetBase::appendSpanRow(QWidget *value)
{
    const int row = rowCount();
    insertRow(row);
    setSpan(row, 0, 1, 2);
    setCellWidget(row, 0, value);
    return row;
}

void ZoneAttributeWidgetBase::filterWheel(QWidget *control)
{
    // StrongFocus takes focus by click or tab but not by wheel, so scrolling across a control
    // cannot focus it and get past eventFilter.
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(this);
    control->setProperty("isFiltered", QStringLiteral("true"));
}

QWidget *ZoneAttributeWidgetBase::collapsibleHeader(const char *title, QPushButton **button, QLabel **titleLabel)
{
    auto *header = new QWidget;
    header->setFixedWidth(378);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->setSpacing(0);
    auto *b = new QPushButton(header);
    b->setObjectName(QStringLiteral("collapseButton"));
    b->setIcon(QIcon(kExpandedIcon));
    b->setIconSize(QSize(24, 24));
    layout->addWidget(b);
    QLabel *label = addTextLabel(title, header);
    layout->addWidget(label);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Fixed));
    *button = b;
    if (titleLabel) *titleLabel = label;
    return header;
}

void ZoneAttributeWidgetBase::setCollapseIcon(QPushButton *button, bool collapsedIcon)
{
    button->setIcon(QIcon(collapsedIcon ? kCollapsedIcon : kExpandedIcon));
    button->setIconSize(QSize(24, 24));
}

void ZoneAttributeWidgetBase::fitHeight(int rows)
{
    setFixedHeight(rows * rowHeight);
}

// ---- The header table ----

void ZoneAttributeWidgetBase::initUi()
{
    QHBoxLayout *layout = nullptr;
    QWidget *nameCell = valueContainer(0, &layout);
    nameLabel = new QLabel(nameCell);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setTextFormat(Qt::PlainText); // names come from files and peers
    layout->addWidget(nameLabel);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    appendRow("Name", nameCell);

    QWidget *levelCell = valueContainer(250, &layout, 20);
    layout->setContentsMargins(5, 3, 0, 3);
    const struct {
        const char *icon;
        const char *tip;
        const char *name;
    } buttons[] = {{":/resource/Attribute/top_24.png", "Top", "topButton"},
                   {":/resource/Attribute/bottom_24.png", "Bottom", "bottomButton"},
                   {":/resource/Attribute/up_24.png", "Bring forward", "forwardButton"},
                   {":/resource/Attribute/down_24.png", "Send backward", "backwardButton"}};
    // levelButtons keeps this order: 0 top, 1 bottom, 2 forward, 3 backward. The connections below
    // index into it.
    for (const auto &b : buttons) {
        auto *button = new QPushButton(levelCell);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setIcon(QIcon(QString::fromLatin1(b.icon)));
        button->setIconSize(QSize(20, 20));
        button->setToolTip(lanStr(b.tip));
        layout->addWidget(button);
        levelButtons.push_back(button);
    }
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lockButton = new QPushButton(levelCell);
    lockButton->setObjectName(QStringLiteral("lockButton"));
    lockButton->setFixedWidth(20);
    lockButton->setIconSize(QSize(20, 20));
    layout->addWidget(lockButton);
    appendRow("Level adjust", levelCell);

    rowHeight = QTableWidget::rowHeight(0);
    fitHeight(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(levelButtons[0], &QPushButton::clicked, this, [this] { adjustLevel(0); });
    connect(levelButtons[1], &QPushButton::clicked, this, [this] { adjustLevel(1); });
    // The kinds are not the button indexes here: button 3, backward, is kind 2 and button 2,
    // forward, is kind 3.
    connect(levelButtons[3], &QPushButton::clicked, this, [this] { adjustLevel(2); });
    connect(levelButtons[2], &QPushButton::clicked, this, [this] { adjustLevel(3); });
    connect(lockButton, &QPushButton::clicked, this, &ZoneAttributeWidgetBase::switchLock);
}

void ZoneAttributeWidgetBase::adjustLevel(int kind)
{
    if (!currentScence || !currentZone) return;
    const wchar_t *action = nullptr;
    switch (kind) {
    // These methods take no zone, so currentScence decides which one moves, while the message
    // names currentZone; both have to mean the same zone. The action texts have their own
    // numbering: kind 2 sends 3 and kind 3 sends 2.
    case 0: currentScence->bringZoneToFront(); action = L"0"; break;
    case 1: currentScence->sendZoneToBack(); action = L"1"; break;
    case 2: currentScence->moveZoneBackward(); action = L"3"; break;
    case 3: currentScence->moveZoneForward(); action = L"2"; break;
    default: return;
    }
    commandSink().sendCommandText(buildLevelAdjustMessage(currentZone, action, commandType()));
}

void ZoneAttributeWidgetBase::switchLock()
{
    if (!currentScence || !currentZone) return;
    // The lock flips before the message is built, so the builder gets the zone in its new state.
    // Icon and enabled state follow in updateUi.
    currentScence->setZoneLock(currentZone, currentZone->isLocked() ? 0 : 1);
    commandSink().sendCommandText(buildZoneLockMessage(currentZone, commandType()));
}

void ZoneAttributeWidgetBase::updateName()
{
    if (!nameLabel) return;
    const QString name = elementName(currentZone);
    nameLabel->setText(name);
    nameLabel->setToolTip(name);
}

void ZoneAttributeWidgetBase::updateUi()
{
    if (!currentZone) return;
    updateName();
    // lastLocked holds the state the controls were last set for, so they are touched here only
    // when the lock differs from it.
    if (currentZone->isLocked() != lastLocked) toggleEnabled();
    lockButton->setIcon(QIcon(currentZone->isLocked() ? QStringLiteral(":/resource/Attribute/lock_24.png")
                                                      : QStringLiteral(":/resource/Attribute/unlock_24.png")));
    const auto element = currentZone->getElement();
    if (element && element->isDocument())
        showPageRow();
    else
        hidePageRow();
}

void ZoneAttributeWidgetBase::toggleEnabled()
{
    lastLocked = zoneLocked();
    // The lock button is not in this list and stays usable, or a locked zone could not be unlocked
    // here.
    for (QPushButton *button : levelButtons) button->setEnabled(!lastLocked);
}

void ZoneAttributeWidgetBase::updateHeight()
{
    // An unchanged row height ends the call, so repeated fitting does not set off further resizes.
    if (rowCount() == 0 || QTableWidget::rowHeight(0) == rowHeight) return;
    rowHeight = QTableWidget::rowHeight(0);
    fitHeight(rowCount());
}

// ---- Page row ----

void ZoneAttributeWidgetBase::showPageRow()
{
    if (!pageRowShown) {
        pageRowShown = true;
        // The row is built on first need and later only hidden and shown; a negative m_pageRow
        // means it does not exist yet.
        if (m_pageRow >= 0) {
            showRow(m_pageRow);
        } else {
            QHBoxLayout *layout = nullptr;
            QWidget *cell = valueContainer(350, &layout, 20);
            layout->setContentsMargins(0, 3, 0, 3);
            pageUpButton = new QPushButton(cell);
            pageUpButton->setObjectName(QStringLiteral("pageUpButton"));
            pageDownButton = new QPushButton(cell);
            pageDownButton->setObjectName(QStringLiteral("pageDownButton"));
            pageBox = new QSpinBox(cell);
            pageBox->setObjectName(QStringLiteral("pageBox"));
            pageBox->setFixedWidth(80);
            pageBox->setMinimum(1);
            // At least 1, so the range stays valid for a document that reports no pages.
            pageBox->setMaximum(std::max(1, currentZone->getPageCount()));
            const struct {
                QPushButton *button;
                const char *text;
            } texts[] = {{pageUpButton, "Up"}, {pageDownButton, "Down"}};
            for (const auto &t : texts) {
                t.button->setText(lanStr(t.text));
                const char *source = t.text;
                QPushButton *b = t.button;
                // Buttons are not in m_labels, so each follows the signal itself. The text pointer
                // is copied because texts is gone when the lambda runs, and b as context ends the
                // connection with the button.
                connect(this, &ZoneAttributeWidgetBase::translateUi, b, [b, source] { b->setText(lanStr(source)); });
            }
            layout->addWidget(pageUpButton);
            layout->addWidget(pageDownButton);
            layout->addWidget(addTextLabel("Go to", cell));
            layout->addWidget(pageBox);
            layout->addWidget(addTextLabel("Page", cell));
            layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
            m_pageRow = appendRow("Media page", cell);
            connect(pageUpButton, &QPushButton::clicked, this, &ZoneAttributeWidgetBase::pageUp);
            connect(pageDownButton, &QPushButton::clicked, this, &ZoneAttributeWidgetBase::pageDown);
            connect(pageBox, qOverload<int>(&QSpinBox::valueChanged), this, &ZoneAttributeWidgetBase::PageValueChange);
            if (!pageTimer) {
                pageTimer = new QTimer(this);
                connect(pageTimer, &QTimer::timeout, this, &ZoneAttributeWidgetBase::refreshPageBox);
            }
        }
        rowHeight = QTableWidget::rowHeight(0);
        fitHeight(rowCount());
        if (parentWidget()) parentWidget()->update();
    }
    // Fills the box at once; the timer then repeats it every 100 ms, so page changes made
    // elsewhere show up too. Restarting the timer on each updateUi delays nothing, as this line
    // has already refreshed.
    refreshPageBox();
    pageTimer->setInterval(100);
    pageTimer->start();
}

void ZoneAttributeWidgetBase::hidePageRow()
{
    if (!pageRowShown) return;
    pageRowShown = false;
    // Taken before the row is hidden, because stretched rows can grow into the freed space: three
    // rows of 30 in 90 pixels would become two of 45, and fitHeight(2) would keep 90 instead of
    // 60.
    rowHeight = QTableWidget::rowHeight(0);
    hideRow(m_pageRow);
    fitHeight(rowCount() - 1);
    if (parentWidget()) parentWidget()->update();
    pageTimer->stop();
}

void ZoneAttributeWidgetBase::refreshPageBox()
{
    // The timer may fire after the zone was cleared or replaced, so zone and element are checked
    // again on each tick.
    if (!pageBox || !currentZone) return;
    const auto element = currentZone->getElement();
    if (!element || !element->isDocument()) return;
    // Without the blocker a new value would reach PageValueChange, which moves the document and
    // sends a command. Lowering the maximum can do so too: a box at 9 drops to 4 when the maximum
    // becomes 4.
    const QSignalBlocker blocker(pageBox);
    const int count = std::max(1, currentZone->getPageCount());
    // The maximum goes first: with an old maximum of 5, page 9 of a 12 page document would be
    // clamped to 5.
    if (pageBox->maximum() != count) pageBox->setMaximum(count);
    const int page = currentZone->getCurrentPage();
    if (pageBox->value() != page) pageBox->setValue(page);
}

namespace {

bool hasPages(const std::shared_ptr<ZvZone> &zone)
{
    const auto element = zone ? zone->getElement() : nullptr;
    return element && element->isDocument();
}

} // namespace

void ZoneAttributeWidgetBase::pageUp()
{
    if (!hasPages(currentZone)) return;
    currentZone->previousPage();
    // The -1 stands where PageValueChange passes its target page; a single step has none.
    commandSink().sendCommandText(buildPageChangeMessage(currentZone, L"0", -1, commandType()));
}

void ZoneAttributeWidgetBase::pageDown()
{
    if (!hasPages(currentZone)) return;
    currentZone->nextPage();
    commandSink().sendCommandText(buildPageChangeMessage(currentZone, L"1", -1, commandType()));
}

// Runs for changes the user makes in the box, so page lies between 1 and the box's maximum.
void ZoneAttributeWidgetBase::PageValueChange(int page)
{
    if (!hasPages(currentZone)) return;
    currentZone->goToPage(page);
    commandSink().sendCommandText(buildPageChangeMessage(currentZone, L"2", page, commandType()));
}

// ---- Events ----

bool ZoneAttributeWidgetBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched->property("isFiltered").toString() == QLatin1String("true")) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Swallows the wheel over a control without focus, so scrolling the panel does not change
        // its value; a focused one gets the event.
        if (widget && !widget->hasFocus()) return true;
        return false;
    }
    return QTableWidget::eventFilter(watched, event);
}

void ZoneAttributeWidgetBase::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    if (!nameLabel) return;
    const QString name = elementName(currentZone);
    nameLabel->setToolTip(name);
    const QFontMetrics metrics(nameLabel->font());
    const int textWidth = metrics.horizontalAdvance(name);
    // 130 is the width of the caption column. In a table 378 wide, 248 pixels remain: a 240 pixel
    // name is shown whole, a 300 pixel one is elided to half its width, 150.
    const int available = event->size().width() - 130;
    nameLabel->setText(textWidth > available ? metrics.elidedText(name, Qt::ElideRight, textWidth / 2) : name);
}
