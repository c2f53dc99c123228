/*
 * Stacks an icon over two lines of text. The name label is itself the store of the device name,
 * and setInUse() changes icon and status together so that they agree; until its first call the
 * tile shows neither.
 */
#include "app/library/videocaptureitem.h"

#include "app/common/lanstr.h"
#include "app/library/libraryresources.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

VideoCaptureItem::VideoCaptureItem(QWidget *parent)
    : QWidget(parent), m_icon(new QLabel), m_name(new QLabel), m_status(new QLabel)
{
    initLibraryResources();
    setObjectName(QStringLiteral("VideoCaptureItem"));
    resize(160, 120);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(6, 6, 6, 6);
    m_icon->setObjectName(QStringLiteral("iconLabel"));
    m_icon->setAlignment(Qt::AlignCenter);
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_status->setObjectName(QStringLiteral("statusLabel"));
    for (QLabel *l : {m_name, m_status}) {
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        l->setFixedHeight(17);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Device names come from outside, so they are not read as markup.
        l->setTextFormat(Qt::PlainText);
    }
    // The labels were made without a parent; adding them makes this widget their owner. The icon
    // gets the height left over: 120 less 12 of margins and 34 of text is 74 pixels.
    column->addWidget(m_icon, 1);
    column->addWidget(m_name);
    column->addWidget(m_status);
}

QString VideoCaptureItem::deviceName() const
{
    return m_name->text();
}

void VideoCaptureItem::setDeviceName(const QString &name)
{
    m_name->setText(name);
}

void VideoCaptureItem::setInUse(bool inUse)
{
    m_icon->setScaledContents(false);
    m_icon->setAlignment(Qt::AlignCenter);
    m_status->setText(inUse ? lanStr("In Use") : lanStr("Unused"));
    // The empty sheet takes the blue away again when the device is released.
    m_status->setStyleSheet(inUse ? QStringLiteral("color:#2075DB;") : QString());
    const QPixmap picture(inUse ? QStringLiteral(":/resource/zvicon/video_capture2x.png")
                                : QStringLiteral(":/resource/zvicon/video_capture_white2x.png"));
    // If the new picture cannot be loaded, the icon is left empty instead of showing the former
    // state.
    m_icon->clear();
    if (!picture.isNull()) m_icon->setPixmap(picture);
}
