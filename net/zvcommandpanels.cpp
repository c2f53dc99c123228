/*
 * Keeps the installed panels object and supplies the default behaviour used until a user interface
 * installs its own. Pure display calls do nothing or return an empty value, while the volume and
 * program calls work on the current scheme directly. Those look the scheme up anew at each call
 * and do nothing when no project is open.
 */
#include "zvcommandpanels.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QtDebug>

namespace {

// Built at the first call and returned by reference, so that install can swap the pointer that
// instance reads.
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
    // The earlier panels object goes here unless someone else holds it, so a reference from
    // instance must not be kept across an install.
    installed() = panels ? std::move(panels) : std::make_shared<ZvCommandPanels>();
}

void ZvCommandPanels::showLockScreen()
{
    qInfo() << "Lock screen requested; no user interface to lock";
}

void ZvCommandPanels::hideLockScreen() {}

void ZvCommandPanels::refuseUnlock() {}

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

// Without panels the project itself still follows: volume, programs, names and order.

void ZvCommandPanels::applySceneVolume(int volume, bool mute, bool)
{
    if (const std::shared_ptr<ZvScheme> scheme = getCurScheme()) {
        // A volume of 140 becomes 100 and -3 becomes 0.
        scheme->setVolume(std::clamp(volume, 0, 100));
        scheme->setSoundOff(mute);
    }
}

QString ZvCommandPanels::addProgram(const QString &groupName, const QString &guid)
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    // A guid already in the project makes no second program; the empty name reports it.
    if (!scheme || scheme->findScence(guid.toStdWString())) return QString();
    // The number comes from the group's size before the insertion: with three programs in it, the
    // new one is called Program 4.
    const QString name = QStringLiteral("Program %1").arg(scheme->getScenceGroup(groupName.toStdWString()).size() + 1);
    const auto program = scheme->newProgramFromCanvas(groupName.toStdWString(), name.toStdWString(), guid.toStdWString());
    return program ? name : QString();
}

void ZvCommandPanels::updateProgram(const QString &) {}

void ZvCommandPanels::removePrograms(const QStringList &guids, const QString &)
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    if (!scheme) return;
    for (const QString &guid : guids)
        if (const auto program = scheme->findScence(guid.toStdWString())) scheme->removeProgram(program);
}

void ZvCommandPanels::renameProgram(const QString &guid, const QString &name)
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    if (const auto program = scheme ? scheme->findScence(guid.toStdWString()) : nullptr)
        program->setName(name.toStdWString());
}

void ZvCommandPanels::movePrograms(const QString &, const QString &targetGuid, const QStringList &guids)
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    if (!scheme) return;
    // Both an empty and an unknown target give null. The target itself may be among the moved
    // programs and is then skipped, as it cannot go before itself.
    const auto before = targetGuid.isEmpty() ? nullptr : scheme->findScence(targetGuid.toStdWString());
    for (const QString &guid : guids)
        if (const auto program = scheme->findScence(guid.toStdWString()))
            if (program != before) scheme->moveProgram(program, before);
}

QImage ZvCommandPanels::programPicture(const QString &)
{
    return QImage();
}

void ZvCommandPanels::addMaterialItem(const std::shared_ptr<ZvElement> &, const std::shared_ptr<ZvFolderElement> &) {}

void ZvCommandPanels::removeMaterialItems(const QString &, const QStringList &) {}

void ZvCommandPanels::removeCollectionItems(const QString &, const QStringList &) {}

void ZvCommandPanels::addCollectionItem(const std::shared_ptr<ZvCollectionElement> &) {}
