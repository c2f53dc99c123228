/*
 * Lets the user pick a capture device, one of its formats and a name. loadDeviceList() makes a
 * tile per device and selects the first; a change of tile refills the name and quality fields from
 * the device info that the tile carries. getSelection() reads the choice back from the widgets and
 * parses size and rate out of the quality text, so the format written in onCurrentTileChanged()
 * and that parsing must change together.
 */
#include "app/library/videocapturewidget.h"

#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/library/videocaptureitem.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

VideoCaptureWidget::VideoCaptureWidget(QWidget *parent)
    : QDialog(parent), m_nameEdit(new QLineEdit), m_quality(new QComboBox), m_list(new QListWidget),
      m_confirm(new QPushButton), m_cancel(new QPushButton)
{
    setObjectName(QStringLiteral("VideoCaptureWidget"));
    // The dialog must be made with new, as it deletes itself on closing. With exec() that happens
    // before the call returns, so getSelection() has to be called from a slot of accepted() or
    // finished(), not afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(700, 450);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // A frameless window gets no title bar from the system, so the dialog brings its own.
    auto *titleBar = new ZvCustomTitleBar;
    titleBar->setTitle(lanStr("Video Capture"));
    titleBar->setTargetWindow(this);
    outer->addWidget(titleBar);
    auto *container = new QWidget;
    container->setObjectName(QStringLiteral("widget"));
    outer->addWidget(container, 1);
    auto *column = new QVBoxLayout(container);
    auto *form = new QFormLayout;
    form->setVerticalSpacing(6);
    form->setContentsMargins(9, 9, 9, 9);
    m_nameEdit->setObjectName(QStringLiteral("materialNameEdit"));
    m_nameEdit->setFixedHeight(32);
    m_quality->setObjectName(QStringLiteral("qualityComboBox"));
    m_quality->setFixedHeight(32);
    form->addRow(lanStr("Material Name"), m_nameEdit);
    form->addRow(lanStr("Quality"), m_quality);
    // The fields had no parent so far; joining a layout installed on the container makes them its
    // children. The button row below works the same way.
    column->addLayout(form);
    m_list->setObjectName(QStringLiteral("cameraListWidget"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setSpacing(6);
    m_list->setMinimumHeight(200);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setProperty("wrapping", true);
    column->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_confirm->setText(lanStr("Confirm"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setText(lanStr("Cancel"));
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    column->addLayout(buttons);

    m_list->setStyleSheet(styleSheetFor(currentStyleName(), QStringLiteral("listWidget_VedioCaptureWidget")));
    if (currentStyleName() == QLatin1String("Dark")) {
        // The new name is what the border's selector matches. Selecting by name keeps the border
        // off the child widgets, which a plain QWidget rule would also frame. In this style the
        // container can no longer be found as "widget".
        container->setObjectName(QStringLiteral("borderContainer"));
        container->setStyleSheet(QStringLiteral("QWidget#borderContainer{ border: 1px solid #3B69A1 !important; }"));
    }
    connect(m_confirm, &QPushButton::clicked, this, &VideoCaptureWidget::onConfirmButtonClicked);
    connect(m_cancel, &QPushButton::clicked, this, &VideoCaptureWidget::onCancelButtonClicked);
    connect(m_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current, QListWidgetItem *) { onCurrentTileChanged(current); });
}

VideoCaptureWidget::~VideoCaptureWidget()
{
    qDebug() << "VideoCaptureWidget destructor start";
    disconnect(m_confirm, nullptr, this, nullptr);
    disconnect(m_cancel, nullptr, this, nullptr);
    // Clearing the list can change its current item; still connected, the lambda would then refill
    // fields in the middle of destruction. It is cut here because it was connected with this
    // object as its context.
    disconnect(m_list, nullptr, this, nullptr);
    qDebug() << "Clearing camera list";
    m_list->clear();
    qDebug() << "VideoCaptureWidget destructor end";
}

void VideoCaptureWidget::loadDeviceList(const std::vector<CaptureDeviceEntry> &devices)
{
    {
        // Keeps onCurrentTileChanged() from running while the list is half built, when an item may
        // not have its tile yet.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (const CaptureDeviceEntry &entry : devices) {
            auto *item = new QListWidgetItem;
            // The list takes an item's room from this hint, not from the widget laid on it; it
            // matches the tile's initial size.
            item->setSizeHint(QSize(160, 120));
            item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
            auto *tile = new VideoCaptureItem(m_list);
            tile->setDeviceName(QString::fromStdString(entry.info.name));
            tile->setInUse(entry.inUse);
            tile->setDeviceInfo(entry.info);
            m_list->addItem(item);
            // The item must be in the list already, or the tile would not be attached. The list
            // owns the tile from here on.
            m_list->setItemWidget(item, tile);
        }
    }
    // The blocker has ended, so this selection does signal and fills the fields from the first
    // device.
    if (m_list->count() > 0) m_list->setCurrentRow(0);
}

void VideoCaptureWidget::onCurrentTileChanged(QListWidgetItem *current)
{
    // Null when nothing is current or the item has no tile; the fields are then emptied.
    auto *tile = current ? qobject_cast<VideoCaptureItem *>(m_list->itemWidget(current)) : nullptr;
    if (!tile) {
        m_nameEdit->clear();
        m_quality->clear();
        return;
    }
    const CaptureDeviceInfo info = tile->deviceInfo();
    // Choosing another device overwrites a name the user has typed.
    m_nameEdit->setText(QString::fromStdString(info.name));
    const QSignalBlocker blocker(m_quality);
    // A format of 1920, 1080 and 30 becomes "1920x1080 @30fps". A device without formats leaves
    // the box empty.
    m_quality->clear();
    for (const CaptureFormat &f : info.formats)
        m_quality->addItem(QStringLiteral("%1x%2 @%3fps").arg(f.width).arg(f.height).arg(f.framesPerSecond));
    m_quality->setCurrentIndex(0);
}

bool VideoCaptureWidget::getSelection(int &width, int &height, int &fps, QString &materialName,
                                      QString &deviceName) const
{
    // False means there are no devices, and no argument has been touched.
    if (m_list->count() == 0) return false;
    // "1920x1080 @30fps" splits into "1920x1080 " and "30fps"; trimming and the second split give
    // 1920 and 1080. If the text does not split so, as with an empty box, width, height and fps
    // keep the caller's values while the result is still true, so they should be initialised
    // before the call.
    const QStringList parts = m_quality->currentText().split(QLatin1Char('@'));
    if (parts.size() == 2) {
        const QStringList size = parts.at(0).trimmed().split(QLatin1Char('x'));
        if (size.size() == 2) {
            width = size.at(0).toInt();
            height = size.at(1).toInt();
        }
        QString rate = parts.at(1);
        rate.remove(QStringLiteral("fps"));
        // Read as a double because a rate may have a fraction: "29.97" gives 29, whereas toInt()
        // would fail on it and give 0.
        fps = int(rate.trimmed().toDouble());
    }
    // The device name comes from the tile, so editing the material name does not affect which
    // device is reported.
    if (QListWidgetItem *current = m_list->currentItem())
        if (auto *tile = qobject_cast<VideoCaptureItem *>(m_list->itemWidget(current))) deviceName = tile->deviceName();
    materialName = m_nameEdit->text();
    return true;
}

void VideoCaptureWidget::onConfirmButtonClicked()
{
    accept();
}

void VideoCaptureWidget::onCancelButtonClicked()
{
    // Escape ends here too in effect, as QDialog answers that key with reject().
    reject();
}

void VideoCaptureWidget::onCameraListItemDoubleClicked(QListWidgetItem *) {}

void VideoCaptureWidget::onQualityComboBoxCurrentIndexChanged(int) {}
