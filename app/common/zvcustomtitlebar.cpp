/*
 * Builds a title row that stands in for the window manager's: its buttons close, minimise and
 * maximise a target window, and dragging it moves that window. The constructor takes the parent as
 * owner, while setTargetWindow names the window to act on; without a target the buttons leave
 * windows alone and a drag moves the owner. Both are weak pointers, so a window that is destroyed
 * first reads as null. A press stores the grab offset, moves use it and the release ends the drag.
 */
#include "app/common/zvcustomtitlebar.h"

#include "app/common/lanstr.h"
#include "app/common/styletable.h"
#include "zvrender/foundation/statictables.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>

ZvCustomTitleBar::ZvCustomTitleBar(QWidget *parent) : QWidget(parent), m_owner(parent)
{
    setFixedHeight(30);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto makeButton = [this](const char *name, const char *icon, int size, int iconSize) {
        auto *button = new QPushButton(this);
        if (name) button->setObjectName(QLatin1String(name));
        if (icon) button->setIcon(QIcon(QLatin1String(icon)));
        button->setFixedSize(size, size);
        button->setIconSize(QSize(iconSize, iconSize));
        return button;
    };
    // No icon here, as applyTheme picks one to suit the theme.
    m_closeButton = makeButton("closeButton", nullptr, 30, 16);
    m_helpButton = makeButton("helpButton", ":/resource/zvicon/help_32.png", 32, 32);
    m_helpButton->hide();
    m_minimizeButton = makeButton("minimizeButton", ":/resource/zvicon/windowmin_32.png", 32, 32);
    m_minimizeButton->setStyleSheet(QStringLiteral("border:none"));
    m_minimizeButton->setToolTip(lanStr("Minimize"));
    m_minimizeButton->hide();
    m_maximizeButton = makeButton("maximizeButton", ":/resource/zvicon/maximize_32.png", 32, 32);
    m_maximizeButton->setStyleSheet(QStringLiteral("border:none"));
    m_maximizeButton->hide();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Stretch 1 gives the title all spare width and keeps the buttons at the right.
    row->addWidget(m_titleLabel, 1);
    row->addWidget(m_helpButton);
    row->addWidget(m_minimizeButton);
    row->addWidget(m_maximizeButton);
    row->addWidget(m_closeButton);
    connect(m_closeButton, &QPushButton::clicked, this, &ZvCustomTitleBar::onCloseButtonClicked);
    connect(m_helpButton, &QPushButton::clicked, this, &ZvCustomTitleBar::onHelpButtonClicked);
    connect(m_minimizeButton, &QPushButton::clicked, this, &ZvCustomTitleBar::onMinimizeButtonClicked);
    connect(m_maximizeButton, &QPushButton::clicked, this, &ZvCustomTitleBar::onMaxmizeButtonClicked);
    // Runs only after all four buttons exist, since it styles each of them.
    applyTheme();
    m_titleLabel->setText(QStringLiteral(" ") + tr("Untitled"));
}

ZvCustomTitleBar *ZvCustomTitleBar::addTo(QBoxLayout *row, QWidget *window, const QString &title)
{
    // The window is both owner and target here, so the offset taken at a press and the later move
    // refer to the same widget.
    auto *bar = new ZvCustomTitleBar(window);
    bar->setTitle(title);
    bar->setTargetWindow(window);
    row->addWidget(bar);
    row->setContentsMargins(0, 0, 0, 0);
    return bar;
}

ZvCustomTitleBar::~ZvCustomTitleBar() = default;

void ZvCustomTitleBar::setTitle(const QString &title)
{
    // The leading blank sets the text off from the edge; title() cuts it off again, so "Tips" is
    // stored as " Tips" and read back as "Tips".
    m_titleLabel->setText(QStringLiteral(" ") + title);
}

QString ZvCustomTitleBar::title() const
{
    return m_titleLabel->text().mid(1);
}

void ZvCustomTitleBar::setTargetWindow(QWidget *window)
{
    m_target = window;
}

void ZvCustomTitleBar::setHelpText(const QString &text)
{
    m_helpText = text;
    // isHidden tells an explicit hide; isVisible would also be false while the window itself is
    // not shown yet.
    if (m_helpButton->isHidden()) m_helpButton->show();
}

void ZvCustomTitleBar::setMaximizeButtonVisible(bool visible)
{
    m_maximizeButton->setVisible(visible);
}

void ZvCustomTitleBar::applyTheme()
{
    // Any other theme name gets the light colours; the theme is read at the call, so call again
    // after a switch.
    const bool dark = currentTheme == QLatin1String("Dark");
    m_titleLabel->setStyleSheet(dark ? QStringLiteral("color: white; font-size: 14px;background-color: rgb(59, 105, 161);")
                                     : QStringLiteral("color: #111111; font-size: 14px;background-color: #F1FBDF;"));
    const QString buttons =
        dark ? QStringLiteral("QPushButton{background-color: rgb(59, 105, 161); border:none;}"
                              "QPushButton:hover{background-color: rgba(255, 255, 255, 0.2);}"
                              "QPushButton:pressed{background-color: rgba(255, 255, 255, 0.3);}")
             : QStringLiteral("QPushButton{background-color: #F1FBDF; border:none;}"
                              "QPushButton:hover{background-color: rgba(25, 25, 25, 0.2);}"
                              "QPushButton:pressed{background-color: rgba(25, 25, 25, 0.3);}");
    for (QPushButton *button : {m_closeButton, m_helpButton, m_minimizeButton, m_maximizeButton})
        button->setStyleSheet(buttons);
    m_closeButton->setIcon(QIcon(dark ? QStringLiteral(":/resource/zvicon/windowClose_16.png")
                                      : QStringLiteral(":/resource/zvicon/windowClose16x16.png")));
}

void ZvCustomTitleBar::onCloseButtonClicked()
{
    if (m_target) m_target->close();
}

void ZvCustomTitleBar::onHelpButtonClicked()
{
    QToolTip::showText(m_helpButton->mapToGlobal(m_helpButton->rect().center()), m_helpText, m_helpButton);
}

void ZvCustomTitleBar::onMinimizeButtonClicked()
{
    if (m_target) m_target->showMinimized();
}

void ZvCustomTitleBar::onMaxmizeButtonClicked()
{
    if (!m_target) return;
    if (m_target->isMaximized()) {
        m_target->showNormal();
        m_maximizeButton->setIcon(QIcon(QStringLiteral(":/resource/zvicon/maximize_32.png")));
        m_maximizeButton->setToolTip(lanStr("Maximize"));
    } else {
        m_target->showMaximized();
        m_maximizeButton->setIcon(QIcon(QStringLiteral(":/resource/zvicon/normal_32.png")));
        m_maximizeButton->setToolTip(lanStr("Get back"));
    }
}

bool ZvCustomTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}

void ZvCustomTitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    m_dragging = true;
    QWidget *anchor = m_owner ? m_owner.data() : this;
    // Press at (500, 300) with the window at (400, 290): the offset is (100, 10), and a move to
    // (520, 310) puts the window at (420, 300).
    m_dragOffset = event->globalPos() - anchor->pos();
    event->accept();
}

void ZvCustomTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    // In a move event button() is always NoButton, so the held buttons are asked; this also stops
    // a drag whose release never arrived.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) return;
    QWidget *moved = m_target ? m_target.data() : m_owner.data();
    if (moved) moved->move(event->globalPos() - m_dragOffset);
}

void ZvCustomTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    m_dragging = false;
    event->accept();
}

void applyPopWindowStyle(QWidget *widget)
{
    if (!widget) return;
    // Set before the sheet, so that a selector by object name matches when the sheet is applied.
    widget->setObjectName(QStringLiteral("popWindow"));
    widget->setStyleSheet(themeStyleSheet(QStringLiteral("WindowBorder")));
}
