#include "zvcommandpanels.h"

#include <QtDebug>

namespace {

std::shared_ptr<ZvCommandPanels> &installed()
{
    static std::shared_ptr<ZvCommandPanels> panels = std::make_shared<ZvCommandPanels>();
    return panels;
}

} // namespace

ZvCommandPanels::~ZvCommandPanels() = default;

ZvCommandPanels &ZvCommandPanels::instance()
{
    return *installed();
}

void ZvCommandPanels::install(std::shared_ptr<ZvCommandPanels> panels)
{
    installed() = panels ? std::move(panels) : std::make_shared<ZvCommandPanels>();
}

void ZvCommandPanels::showLockScreen()
{
    qInfo() << "Lock screen requested; no user interface to lock";
}

void ZvCommandPanels::hideLockScreen() {}

bool ZvCommandPanels::isOutputOpen() const
{
    return false;
}

void ZvCommandPanels::openOutputPort(bool) {}

void ZvCommandPanels::closeOutputPort(bool) {}

void ZvCommandPanels::stopDrawWindow(int) {}

void ZvCommandPanels::startDrawWindow(int) {}

bool ZvCommandPanels::loadReceivedProject(const QString &)
{
    qInfo() << "A received project was not loaded: no user interface to load it into";
    return false;
}

void ZvCommandPanels::applySceneVolume(int, bool, bool) {}

QString ZvCommandPanels::addProgram(const QString &, const QString &)
{
    return QString();
}

void ZvCommandPanels::updateProgram(const QString &) {}

void ZvCommandPanels::removePrograms(const QStringList &, const QString &) {}

void ZvCommandPanels::renameProgram(const QString &, const QString &) {}

void ZvCommandPanels::movePrograms(const QString &, const QString &, const QStringList &) {}

QImage ZvCommandPanels::programPicture(const QString &)
{
    return QImage();
}

void ZvCommandPanels::addMaterialItem(const std::shared_ptr<ZvElement> &, const std::shared_ptr<ZvFolderElement> &) {}

void ZvCommandPanels::removeMaterialItems(const QString &, const QStringList &) {}

void ZvCommandPanels::removeCollectionItems(const QString &, const QStringList &) {}

void ZvCommandPanels::addCollectionItem(const std::shared_ptr<ZvCollectionElement> &) {}
