/*
 * Lets the user pick an opacity from 0 to 100 with a slider and a spin box that mirror each other.
 * The stored value goes from the settings copy into both controls in initData(), which has to run
 * after construction and before the dialog is used. OK and Lock take the slider's value back
 * through commit() into the live settings and save them; Cancel only closes, and the copy dies
 * with the dialog.
 */
#include "app/lock/locksetting.h"

#include "app/common/lanstr.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/lock/lockscreen.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char *const kSliderStyle =
    "QSlider::groove:horizontal{height:7px;background:#68a7f3;}"
    "QSlider::handle:horizontal{image:url(:/resource/zvicon/cirle.png);border:none;width:16px;margin:-5px 0;}"
    "QSlider::add-page:horizontal{background:white;}"
    "QSlider::sub-page:horizontal{background:#68a7f3;}"
    "QSlider::groove:vertical{width:7px;background:#68a7f3;}"
    "QSlider::handle:vertical{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #b4b4b4,stop:1 #68a7f3);"
    "border:1px solid white;height:16px;border-radius:8px;}"
    "QSlider::add-page:vertical{background:white;}"
    "QSlider::sub-page:vertical{background:#C5DEFD;}";

} // namespace

LockSetting::LockSetting(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      workingCopy(std::make_unique<SettingsStore>(settingsInstance()))
{
    setObjectName(QStringLiteral("LockSetting"));
    // The dialog frees itself when closed, so callers must not keep its pointer or create it on
    // the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(400, 300);
    setWindowTitle(lanStr("lock screen"));

    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    widgetContainer = new QWidget(this);
    widgetContainer->setObjectName(QStringLiteral("widgetContainer"));
    outer->addWidget(widgetContainer);
    auto *grid = new QGridLayout(widgetContainer);
    grid->setVerticalSpacing(7);
    grid->setContentsMargins(0, 0, 0, 11);
    auto *column = new QVBoxLayout;
    grid->addLayout(column, 0, 0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto *titleBar = new ZvCustomTitleBar(widgetContainer);
    titleBar->setTitle(lanStr("lock screen"));
    titleBar->setTargetWindow(this);
    titleRow->addWidget(titleBar);
    column->addLayout(titleRow);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(11, 11, 11, 11);
    auto *valueRow = new QHBoxLayout;
    label = new QLabel(QStringLiteral("opaqueness"), widgetContainer);
    label->setObjectName(QStringLiteral("label"));
    horizontalSlider = new QSlider(Qt::Horizontal, widgetContainer);
    horizontalSlider->setObjectName(QStringLiteral("horizontalSlider"));
    // Slider and spin box share one range; with different ranges the mirrored value would be
    // clamped and the two would disagree.
    horizontalSlider->setRange(0, 100);
    // Stands only until initData() loads the stored opacity; the spin box still shows 0 here.
    horizontalSlider->setValue(50);
    horizontalSlider->setStyleSheet(QString::fromLatin1(kSliderStyle));
    spinBox_ = new QSpinBox(widgetContainer);
    spinBox_->setObjectName(QStringLiteral("spinBox"));
    spinBox_->setRange(0, 100);
    spinBox_->setFixedHeight(27);
    valueRow->addWidget(label);
    valueRow->addWidget(horizontalSlider);
    valueRow->addWidget(spinBox_);
    body->addLayout(valueRow);
    body->addStretch();
    column->addLayout(body);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(11, 0, 11, 0);
    pushButton = new QPushButton(QStringLiteral("ok"), widgetContainer);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton_2 = new QPushButton(QStringLiteral("cancel"), widgetContainer);
    pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    pushButton_3 = new QPushButton(QStringLiteral("lock"), widgetContainer);
    pushButton_3->setObjectName(QStringLiteral("pushButton_3"));
    buttonRow->addStretch(4);
    for (QPushButton *button : {pushButton, pushButton_2, pushButton_3}) {
        button->setFixedHeight(30);
        // Stretch 4 for the gap against 2 for each button gives the gap about 4 of 10 parts and
        // pushes the buttons to the right.
        buttonRow->addWidget(button, 2);
    }
    column->addLayout(buttonRow);

    setWindowModality(Qt::ApplicationModal);
    // Connects by name, such as "spinBox" to on_spinBox_valueChanged, so it must come after the
    // children have their object names. Renaming a child or a slot breaks the link without a build
    // error.
    QMetaObject::connectSlotsByName(this);
}

LockSetting::~LockSetting() = default;

void LockSetting::initData()
{
    {
        // Both controls are set by hand below, so the mirroring slots are kept out while that
        // happens.
        const QSignalBlocker blockSpin(spinBox_), blockSlider(horizontalSlider);
        spinBox_->setValue(workingCopy->opacity());
        horizontalSlider->setValue(workingCopy->opacity());
    }
    pushButton->setText(lanStr("OK"));
    pushButton_2->setText(lanStr("Cancel"));
    pushButton_3->setText(lanStr("Lock"));
    label->setText(lanStr("Transparency"));
    // The shared name matches the QPushButton#ButtonText selector below. The click slots were
    // already connected under the old names, and a connection survives a rename.
    for (QPushButton *button : {pushButton, pushButton_2, pushButton_3})
        button->setObjectName(QStringLiteral("ButtonText"));
    widgetContainer->setObjectName(QStringLiteral("popWindow"));
    widgetContainer->setStyleSheet(
        styleSheetFor(currentTheme, QStringLiteral("WindowBorder"))
        + QStringLiteral("QPushButton#ButtonText{background-color:#2075DB !important;border:1px solid #2075DB "
                         "!important;color:white !important;border-radius:3px !important;font-size:17px "
                         "!important;font-weight:bold !important;}"));
}

// Mirrors the spin box into the slider. The slider's signals are blocked meanwhile, so the change
// does not echo back here.
void LockSetting::on_spinBox_valueChanged(int value)
{
    const QSignalBlocker block(horizontalSlider);
    horizontalSlider->setValue(value);
}

void LockSetting::on_horizontalSlider_valueChanged(int value)
{
    const QSignalBlocker block(spinBox_);
    spinBox_->setValue(value);
}

// Reading the slider alone is enough, since the two slots keep the spin box equal to it. The value
// passes through the copy into the live store, and only then is that store saved.
void LockSetting::commit()
{
    workingCopy->setOpacity(horizontalSlider->value());
    SettingsStore &live = settingsInstance();
    live.assign(*workingCopy);
    live.saveSettings();
}

void LockSetting::on_pushButton_clicked()
{
    commit();
    close();
}

void LockSetting::on_pushButton_2_clicked()
{
    close();
}

// Closing first takes this modal dialog off the screen before the prompt appears. The deletion it
// requests waits for the event loop, so the members are still valid for commit(). The commit must
// precede showLockScreen(), which reads the cover's opacity from the live settings.
void LockSetting::on_pushButton_3_clicked()
{
    close();
    commit();
    showLockScreen();
}
