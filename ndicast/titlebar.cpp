/*
 * Builds and paints the header strip of a window, and moves that window when the strip is dragged
 * with the left button. A press stores the grip point, moves place the window by it, and a release
 * ends the drag. Button clicks are passed to the bar's own handlers. The window to move is given
 * separately from the Qt parent, so the bar can sit inside a nested widget.
 */
#include "titlebar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

TitleBar::TitleBar(QWidget *window, QWidget *parent) : QWidget(parent), m_window(window)
{
    setFixedHeight(40);
    // The style sheet below selects by this name, so the two must change together.
    setObjectName("titleBar");
    setStyleSheet("#titleBar { border-top-left-radius: 10px; border-top-right-radius: 10px; border: none; }");

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(15, 0, 5, 0);
    layout->setSpacing(10);

    m_iconButton = new QPushButton(this);
    m_iconButton->setFixedSize(32, 32);
    // The application icon is read once, here: one set later does not reach this button.
    m_iconButton->setIcon(QApplication::windowIcon());
    m_iconButton->setIconSize(QSize(32, 32));
    m_iconButton->setStyleSheet("background: transparent; border: none;");

    m_titleLabel = new QLabel(tr("Velamor NDI Sender"), this);
    m_titleLabel->setObjectName("titleLabel");
    m_titleLabel->setStyleSheet("color: white; font-size: 14px; font-weight: bold;");

    m_versionLabel = new QLabel("v1.0.0", this);
    m_versionLabel->setObjectName("versionLabel");
    m_versionLabel->setStyleSheet(
        "color: rgba(255, 255, 255, 180); font-size: 9px; font-weight: normal; padding-right: 5px;");

    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName("closeButton");
    m_closeButton->setFixedSize(30, 30);
    m_closeButton->setIcon(QIcon(":/resource/icon/windowClose.png"));
    m_closeButton->setStyleSheet(
        "QPushButton { background: transparent; border: none; color: white; font-weight: bold; font-size: 18px;"
        " border-radius: 4px; }"
        "QPushButton:hover { background: #E53935; }"
        "QPushButton:pressed { background: #C62828; }");

    // Wired but not placed: the window has no use for them in its fixed layout.
    const QString small = "QPushButton { background: transparent; border: none; color: white; font-weight: bold;"
                          " font-size: 16px; border-radius: 4px; }"
                          "QPushButton:hover { background: rgba(255, 255, 255, 30); }"
                          "QPushButton:pressed { background: rgba(255, 255, 255, 50); }";
    // The bar is the parent, so both hidden buttons are deleted with it though no layout holds
    // them.
    m_minimizeButton = new QPushButton(this);
    m_minimizeButton->setFixedSize(30, 30);
    m_minimizeButton->setStyleSheet(small);
    m_minimizeButton->hide();
    m_maximizeButton = new QPushButton(this);
    m_maximizeButton->setFixedSize(30, 30);
    m_maximizeButton->setStyleSheet(small);
    m_maximizeButton->hide();

    layout->addWidget(m_iconButton);
    layout->addWidget(m_titleLabel);
    // The expanding spacer takes up the free width and pushes the version and close button to the
    // right edge.
    layout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(m_versionLabel);
    layout->addWidget(m_closeButton);

    connect(m_closeButton, &QPushButton::clicked, this, &TitleBar::onCloseClicked);
    connect(m_minimizeButton, &QPushButton::clicked, this, &TitleBar::onMinimizeClicked);
    connect(m_maximizeButton, &QPushButton::clicked, this, &TitleBar::onMaximizeClicked);
}

void TitleBar::setVersionText(const QString &text)
{
    m_versionLabel->setText(text);
}

QString TitleBar::versionText() const
{
    // The label is the only store of the version text.
    return m_versionLabel->text();
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_window) {
        m_dragging = true;
        // The grip is measured from the frame's corner, because move() places the frame too. A
        // press at (500, 320) on a window at (400, 300) stores (100, 20); dragging to (510, 330)
        // then moves the window to (410, 310).
        m_offset = event->globalPos() - m_window->frameGeometry().topLeft();
        event->accept();
    }
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    // A move counts only after a left press set the flag, so one that began with another button
    // leaves the window alone.
    if (m_dragging && parentWidget() && m_window) {
        m_window->move(event->globalPos() - m_offset);
        event->accept();
    }
}

void TitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) m_dragging = false;
}

// A double click does nothing: it does not maximize.
void TitleBar::mouseDoubleClickEvent(QMouseEvent *) {}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from top to bottom over the current height, so its middle colour falls at
    // 20 of the fixed 40 pixels.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(40, 55, 70));
    gradient.setColorAt(0.5, QColor(35, 50, 65));
    gradient.setColorAt(1, QColor(30, 45, 60));
    QPainterPath path;
    // The radius equals the 10px in the style sheet.
    path.addRoundedRect(rect(), 10, 10);
    painter.setPen(Qt::NoPen);
    painter.fillPath(path, gradient);
}
