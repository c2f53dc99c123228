#include "app/layout/outputmanagement.h"

#include "app/layout/layoutresources.h"
#include "app/canvas/d3doutputwidget.h"
#include "app/common/lanstr.h"
#include "app/common/styletable.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton *playerButton(const char *name, const char *icon)
{
    initLayoutResources();
    auto *button = new QPushButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(24, 24);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(24, 24));
    return button;
}

} // namespace

std::shared_ptr<ZvScence> OutputManagement::realScene() const
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    return scheme ? scheme->getRealScence() : nullptr;
}

OutputManagement::OutputManagement(QWidget *parent)
    : QWidget(parent), m_pause(playerButton("pushButton_pause", ":/resource/programEditor/pause.png")),
      m_play(playerButton("pushButton_play", ":/resource/programEditor/play.png")),
      m_stop(playerButton("pushButton_stop", ":/resource/programEditor/stop.png"))
{
    setObjectName(QStringLiteral("OutputManagement"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(711, 433);
    setFocusPolicy(Qt::StrongFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto *group = new QGroupBox;
    group->setObjectName(QStringLiteral("groupBox"));
    outer->addWidget(group);
    auto *column = new QVBoxLayout(group);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    // No room is spent below the buttons: in the default layout the dock is a third of the
    // right column, and every pixel below the buttons is one the preview loses.
    int left = 0, top = 0, right = 0, bottom = 0;
    column->getContentsMargins(&left, &top, &right, &bottom);
    column->setContentsMargins(left, top, right, 0);
    auto *previewRow = new QHBoxLayout;
    previewRow->setObjectName(QStringLiteral("horizontalLayout"));
    previewRow->setSpacing(0);
    m_output = new D3DOutputWidget(group);
    m_output->setObjectName(QStringLiteral("widget_output"));
    // No least height of its own: in a window below full HD the dock is a third of the
    // column, less than such a height and the button row, and the buttons were cut off.
    m_output->setMinimumHeight(0);
    previewRow->addWidget(m_output);
    column->addLayout(previewRow, 1);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("widget_2"));
    bar->setMaximumHeight(35);
    bar->setStyleSheet(QStringLiteral("border:0px;"));
    // The preview draws into a window of its own; a window of their own keeps the buttons
    // above it whatever the layout does while it settles.
    bar->setAttribute(Qt::WA_NativeWindow);
    auto *grid = new QGridLayout(bar);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->getContentsMargins(&left, &top, &right, &bottom);
    grid->setContentsMargins(left, 0, right, 0);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->addItem(new QSpacerItem(298, 15, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QPushButton *button : {m_pause, m_play, m_stop}) buttons->addWidget(button);
    buttons->addItem(new QSpacerItem(298, 15, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(buttons, 0, 0);
    column->addWidget(bar, 1);
    translateUi();

    connect(m_play, &QPushButton::clicked, this, &OutputManagement::on_pushButton_play_clicked);
    connect(m_pause, &QPushButton::clicked, this, &OutputManagement::on_pushButton_pause_clicked);
    connect(m_stop, &QPushButton::clicked, this, &OutputManagement::on_pushButton_stop_clicked);
}

OutputManagement::~OutputManagement()
{
    m_output->StopDraw();
}

void OutputManagement::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The preview's own window is made once the show has been handled.
    QTimer::singleShot(0, this, &OutputManagement::startPreview);
}

void OutputManagement::startPreview()
{
    if (!m_scheme.lock() || !m_output->isVisible()) return;
    if (m_output->isInited())
        m_output->StartDraw();
    else
        m_output->onFirstShow();
}

void OutputManagement::translateUi()
{
    m_pause->setToolTip(lanStr("pause"));
    m_play->setToolTip(lanStr("play"));
    m_stop->setToolTip(lanStr("stop"));
}

void OutputManagement::updateStyle()
{
    const QString tip = QStringLiteral("QToolTip { background-color:#ffffe1 !important; color:black !important; }");
    m_pause->setStyleSheet(tip + themeStyleSheet(QStringLiteral("QPushButtonPause")));
    m_play->setStyleSheet(tip + themeStyleSheet(QStringLiteral("QPushButtonPlay")));
    m_stop->setStyleSheet(tip + themeStyleSheet(QStringLiteral("QPushButtonStop")));
}

void OutputManagement::on_pushButton_play_clicked()
{
    if (const auto scene = realScene()) scene->play();
}

void OutputManagement::on_pushButton_pause_clicked()
{
    if (const auto scene = realScene()) scene->pause();
}

void OutputManagement::on_pushButton_stop_clicked()
{
    // The outputs keep their last picture's element state; the editor's stop clears both.
    if (const auto scene = realScene()) scene->stop(true, false);
}
