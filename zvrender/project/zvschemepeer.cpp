// The project copy handed to a peer on the command channel.
#include "project/zvscheme.h"

#include "element/zvelementmanager.h"
#include "foundation/debuglog.h"
#include "foundation/guid.h"
#include "foundation/stringconversion.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlfile.h"
#include "foundation/xmlvalues.h"
#include "project/webpimage.h"

#include <boost/property_tree/xml_parser.hpp>

#include <QFile>
#include <QImage>
#include <QString>

#include <sstream>

namespace {

constexpr float kPeerPictureQuality = 90.0f;

// The name under which a picture goes to the peer: the one it was first given, else the
// owner's guid + ".webp" (empty when that guid cannot name a file).
std::wstring peerName(ZvScheme::PeerFiles &peerFiles, const std::wstring &picture, const std::wstring &ownerGuid)
{
    const auto known = peerFiles.find(picture);
    if (known != peerFiles.end()) return known->second;
    if (!isGuidText(ownerGuid)) {
        WriteDebugLog("peer copy: picture of the malformed guid " + wideToUtf8(ownerGuid) + " left out");
        return std::wstring();
    }
    const std::wstring name = ownerGuid + L".webp";
    peerFiles.emplace(picture, name);
    return name;
}

void nameThumbnail(ZvScheme::PeerFiles &peerFiles, tptree &node, const wchar_t *attribute)
{
    const std::wstring picture = xmlAttrText(node, attribute, std::wstring());
    if (picture.empty()) return;
    const std::wstring name = peerName(peerFiles, picture, xmlAttrText(node, L"guid", std::wstring()));
    if (!name.empty()) xmlPutText(node, L"exThumb", name);
}

} // namespace

void ZvScheme::collectPeerThumbnails(PeerFiles &peerFiles, tptree &node)
{
    for (auto &child : node) {
        if (child.first == L"element") {
            if (xmlAttrInt(child.second, L"type", 2) == 0)
                collectPeerThumbnails(peerFiles, child.second); // a folder: its members
            else
                nameThumbnail(peerFiles, child.second, L"thumb");
        } else if (child.first == L"collection") {
            nameThumbnail(peerFiles, child.second, L"thumb");
            if (auto items = child.second.get_child_optional(L"elements")) collectPeerThumbnails(peerFiles, *items);
        }
    }
}

std::wstring ZvScheme::toPtreeForPeer(PeerFiles &peerFiles)
{
    peerFiles.clear();
    const std::wstring id = getGuid();
    const std::wstring picture = dataRoot() + L"thumbnail/" + id + L".webp";
    const ZvElementManager &library = ZvElementManager::GetInstance();
    const bool shown = m_peerPicture.update(library.projectThumbnailSources(), picture, [&](const std::wstring &target) {
        // The library pictures are composed into a JPEG first, then made WebP. The sheet
        // has one name per project: the picture writer remembers every name it saved to,
        // and a name of its own for each copy grew that memory with every peer's copy.
        const std::wstring sheetPath = dataRoot() + L"thumbnail/" + id + L".sheet.jpg";
        const QString sheet = QString::fromStdWString(sheetPath);
        QFile::remove(sheet);
        library.makeProjectThumbnail(sheetPath);
        const QImage image(sheet);
        QFile::remove(sheet);
        return !image.isNull() && writeWebpFile(image, target, kPeerPictureQuality);
    });
    // Nothing to show: no stale picture of an older library goes out.
    if (!shown) QFile::remove(QString::fromStdWString(picture));
    setThumbnailPath(picture);

    tptree tree;
    toPtree(tree);
    if (auto elements = tree.get_child_optional(L"project.elements")) collectPeerThumbnails(peerFiles, *elements);
    if (auto collections = tree.get_child_optional(L"project.collections"))
        collectPeerThumbnails(peerFiles, *collections);

    const std::wstring pictureName = id + L".webp";
    peerFiles[picture] = pictureName;
    tree.put(L"project.<xmlattr>.exThumb", pictureName);

    if (auto groups = tree.get_child_optional(L"project.ScenceGroups")) {
        for (auto &group : *groups) {
            if (group.first != L"ScenceGroup") continue;
            for (auto &scene : group.second)
                if (scene.first == L"scence") nameThumbnail(peerFiles, scene.second, L"thumbnail");
        }
    }

    return xmlText(tree, L' ', 0);
}
