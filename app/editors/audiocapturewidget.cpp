/*
 * Lets the user pick one audio input from a grid of tiles and give the material a name. The caller
 * fills the grid with loadDeviceList, which selects the first tile; each change of the current
 * tile copies its device name into the name field, where the user may edit it. Confirm and Cancel
 * just end the dialog, and getSelection reads the choice from the widgets, so it has to be called
 * while the dialog still exists.
 */
#include "app/editors/audiocapturewidget.h"

#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

AudioCaptureWidget::AudioCaptureWidget(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AudioCaptureWidget"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    outer->addWidget(widget);
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    titleBar = new ZvCustomTitleBar(this);
    titleBar->setTitle(lanStr("Audio Capture"));
    titleBar->setTargetWindow(this);
    top->addWidget(titleBar);
    column->addLayout(top);
    auto *form = new QFormLayout;
    form->setObjectName(QStringLiteral("formLayout"));
    form->setContentsMargins(9, 9, 9, 9);
    label = new QLabel(widget);
    label->setObjectName(QStringLiteral("label"));
    materialNameEdit = new QLineEdit(widget);
    materialNameEdit->setObjectName(QStringLiteral("materialNameEdit"));
    materialNameEdit->setFixedHeight(32);
    form->addRow(label, materialNameEdit);
    column->addLayout(form);
    audioListWidget = new QListWidget(widget);
    audioListWidget->setObjectName(QStringLiteral("audioListWidget"));
    audioListWidget->setMinimumHeight(200);
    audioListWidget->setFlow(QListView::LeftToRight);
    audioListWidget->setViewMode(QListView::IconMode);
    audioListWidget->setSpacing(6);
    // Has to follow setViewMode, since switching to icon mode turns dragging on again.
    audioListWidget->setDragEnabled(false);
    column->addWidget(audioListWidget, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->addStretch();
    confirmButton = new QPushButton(widget);
    confirmButton->setObjectName(QStringLiteral("confirmButton"));
    cancelButton = new QPushButton(widget);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    column->addLayout(buttons);

    // The dialog deletes itself once it is closed, so it must be created with new, and the choice
    // must be read no later than in the handler of its accepted signal.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(700, 420);
    const QString theme = currentStyleName();
    audioListWidget->setStyleSheet(styleSheetFor(theme, QStringLiteral("listWidget_VedioCaptureWidget")));
    if (theme == QLatin1String("Dark")) {
        // The rule below selects by this name, so the border goes round the container and not
        // round the widgets inside it. The name has to be set before the sheet.
        widget->setObjectName(QStringLiteral("borderContainer"));
        widget->setStyleSheet(QStringLiteral("QWidget#borderContainer{border: 1px solid #3B69A1 !important;}"));
    }
    label->setText(lanStr("Material Name"));
    confirmButton->setText(lanStr("Confirm"));
    cancelButton->setText(lanStr("Cancel"));
    connect(confirmButton, &QPushButton::clicked, this, &AudioCaptureWidget::onConfirmButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &AudioCaptureWidget::onCancelButtonClicked);
    connect(audioListWidget, &QListWidget::currentItemChanged, this, &AudioCaptureWidget::fillName);
}

// The children are destroyed after this class's own part, in the QWidget destructor. Cutting the
// connections first keeps the clear below, and any later signal of theirs, from calling fillName
// on a dialog that is going away.
AudioCaptureWidget::~AudioCaptureWidget()
{
    disconnect(confirmButton, nullptr, this, nullptr);
    disconnect(cancelButton, nullptr, this, nullptr);
    disconnect(audioListWidget, nullptr, this, nullptr);
    audioListWidget->clear();
}

void AudioCaptureWidget::loadDeviceList(const std::vector<AudioCaptureEntry> &entries)
{
    {
        // Clearing a filled list changes the current item, which would run fillName in the middle
        // of the refill. The block ends with this scope, so the selection made after it does
        // signal.
        const QSignalBlocker blocker(audioListWidget);
        audioListWidget->clear();
        for (const AudioCaptureEntry &entry : entries) {
            // A nameless input cannot be opened again by name: it would make an element
            // that never plays.
            if (entry.device.name.empty()) continue;
            auto *item = new QListWidgetItem;
            // The cell takes its size from the item's hint, not from the tile placed on it.
            item->setSizeHint(QSize(160, 120));
            item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
            auto *tile = new CaptureDeviceTile(audioListWidget);
            tile->setDeviceName(QString::fromStdString(entry.device.name));
            tile->setInUse(entry.inUse);
            tile->setDeviceInfo(entry.device);
            // The item must be in the list before setItemWidget, which finds the place of the tile
            // through it.
            audioListWidget->addItem(item);
            audioListWidget->setItemWidget(item, tile);
        }
    }
    // The signals are live again here, so this selection also fills in the material name.
    if (audioListWidget->count() > 0) audioListWidget->setCurrentRow(0);
}

CaptureDeviceTile *AudioCaptureWidget::currentTile() const
{
    QListWidgetItem *item = audioListWidget->currentItem();
    // Null when nothing is current, or when the item's widget is not a tile; both callers test for
    // it.
    return item ? qobject_cast<CaptureDeviceTile *>(audioListWidget->itemWidget(item)) : nullptr;
}

// Replaces whatever the user has typed, since it runs on each change of the current tile.
void AudioCaptureWidget::fillName()
{
    if (!audioListWidget->currentItem()) {
        materialNameEdit->clear();
        return;
    }
    if (CaptureDeviceTile *tile = currentTile()) materialNameEdit->setText(tile->deviceName());
}

bool AudioCaptureWidget::getSelection(QString &materialName, QString &deviceName) const
{
    if (audioListWidget->count() == 0) return false;
    // With tiles present but none current, deviceName keeps the caller's value while the result is
    // still true. The material name is passed on as typed, even if empty.
    if (CaptureDeviceTile *tile = currentTile()) deviceName = tile->deviceName();
    materialName = materialNameEdit->text();
    return true;
}

void AudioCaptureWidget::onConfirmButtonClicked()
{
    accept();
}

void AudioCaptureWidget::onCancelButtonClicked()
{
    reject();
}
