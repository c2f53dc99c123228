/*
 * Shows one capture device as a small vertical tile: a fixed icon, the device's name and whether
 * it is in use. Each setter stores its value as well as updating a label, so the getters return
 * what was set and not the displayed, translated text.
 */
#include "app/editors/capturedevicetile.h"

#include "app/common/lanstr.h"

#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

CaptureDeviceTile::CaptureDeviceTile(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/resource/zvicon/audiocapture.png")).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon, 1);
    nameLabel = new QLabel(this);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setTextFormat(Qt::PlainText); // device names come from the system
    nameLabel->setAlignment(Qt::AlignCenter);
    nameLabel->setWordWrap(true);
    layout->addWidget(nameLabel);
    stateLabel = new QLabel(this);
    stateLabel->setObjectName(QStringLiteral("stateLabel"));
    stateLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(stateLabel);
    // Fills the state label, so a new tile already reads as unused.
    setInUse(false);
}

void CaptureDeviceTile::setDeviceName(const QString &name)
{
    m_name = name;
    nameLabel->setText(name);
    nameLabel->setToolTip(name);
}

void CaptureDeviceTile::setInUse(bool used)
{
    m_inUse = used;
    stateLabel->setText(lanStr(used ? "In Use" : "Unused"));
}
