// The project copy handed to a peer.
#include "projecttestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer puts its own allocator in place of malloc, so the C library's statistics would
// miss these allocations. Its runtime exports this count instead, declared here by hand with C
// linkage.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace projecttest;
namespace pt = boost::property_tree;

namespace {

// What the allocator has handed out and not had back: what the process holds.
long long allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    // Large blocks are mapped on their own and counted in hblkhd, not in uordblks, so only the sum
    // covers both small and large allocations.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

// kA and kB share one thumbnail file, kInFolder uses the same file as the folder around it, kBare
// has an empty thumbnail, and kItem is the entry of the collection kList. Both scenes share a
// picture too.
constexpr const wchar_t *kA = L"5e1ec7d1-1111-4222-8333-0000000a00d1";
constexpr const wchar_t *kB = L"5e1ec7d2-1111-4222-8333-0000000a00d2";
constexpr const wchar_t *kInFolder = L"5e1ec7d3-1111-4222-8333-0000000a00d3";
constexpr const wchar_t *kBare = L"5e1ec7d4-1111-4222-8333-0000000a00d4";
constexpr const wchar_t *kList = L"5e1ec7d5-1111-4222-8333-0000000a00d5";
constexpr const wchar_t *kItem = L"5e1ec7d6-1111-4222-8333-0000000a00d6";
constexpr const wchar_t *kScene1 = L"5ce00000-0000-4000-8000-0000000000d1";
constexpr const wchar_t *kScene2 = L"5ce00000-0000-4000-8000-0000000000d2";

// Builds one small project whose elements, collection and programs reuse each other's pictures, so
// that the tests can tell which owner gives a shared picture its name in the peer's copy.
class PeerCopy : public ProjectTest
{
protected:
    std::wstring picture(const QString &name)
    {
        const QString path = tmp.filePath(name);
        writePicture(path);
        return wide(path);
    }

    // Assembles the project as XML text and reads it through the tree constructor, so the scheme
    // takes the same route as a project loaded from a file. Reading it also fills the process-wide
    // element library.
    std::shared_ptr<ZvScheme> project()
    {
        const std::wstring shared = picture("shared.png");
        const std::wstring own = picture("own.png");
        const std::wstring sceneThumb = picture("scene.jpg");
        auto image = [](const std::wstring &guid, const std::wstring &thumb) {
            return L"<element type=\"2\" name=\"i\" path=\"/m/i.png\" guid=\"" + guid + L"\" thumb=\"" + thumb +
                   L"\" width=\"64\" height=\"48\" frames=\"1\"/>";
        };
        // Document order matters here: a shared picture is named after its first owner, so kA must
        // stand before kB and kItem, and kInFolder before kList. The last program carries a guid
        // that is no guid, to see it replaced.
        const std::wstring text =
            L"<project name=\"Peer\" path=\"/home/show/\"><elements>" + image(kA, shared) + image(kB, shared) +
            L"<element type=\"0\" name=\"folder\" guid=\"5e1ec7d7-1111-4222-8333-0000000a00d7\" thumb=\"" + own +
            L"\">" + image(kInFolder, own) + L"</element>" + image(kBare, L"") +
            L"</elements><collections><collection type=\"1\" name=\"list\" guid=\"" + kList + L"\" thumb=\"" + own +
            L"\"><elements>" + image(kItem, shared) +
            L"</elements></collection></collections><ScenceGroups><ScenceGroup name=\"G\">"
            L"<scence name=\"one\" guid=\"" + kScene1 + L"\" thumbnail=\"" + sceneThumb +
            L"\"/><scence name=\"two\" guid=\"" + kScene2 + L"\" thumbnail=\"" + sceneThumb +
            L"\"/><scence name=\"none\" guid=\"5ce00000-0000-4000-8000-0000000000d3\"/>"
            L"<scence name=\"bad\" guid=\"../evil\" thumbnail=\"/x/bad.jpg\"/></ScenceGroup></ScenceGroups></project>";
        std::wistringstream in(text);
        pt::wptree tree;
        pt::read_xml(in, tree);
        return std::make_shared<ZvScheme>(tree);
    }

    // exThumb of the node with that guid anywhere in the tree ("-" without one).
    static std::wstring exThumbOf(const pt::wptree &node, const std::wstring &guid)
    {
        // Depth first, parent before children. The result has three forms: the exThumb value, "-"
        // for a node found without that attribute, and an empty string when no node has the guid.
        // Never search for an empty guid, since it would match the first node that has none.
        for (const auto &child : node) {
            if (child.second.get<std::wstring>(L"<xmlattr>.guid", L"") == guid)
                return child.second.get<std::wstring>(L"<xmlattr>.exThumb", L"-");
            const std::wstring inner = exThumbOf(child.second, guid);
            // An empty result means this branch did not hold the guid, so the search goes on with
            // the next sibling; "-" is not empty and ends it.
            if (!inner.empty()) return inner;
        }
        return std::wstring();
    }
};

TEST_F(PeerCopy, ThumbnailsGoUnderTheNameOfTheirFirstOwner)
{
    const auto scheme = project();
    // The map starts with an entry that belongs to no project, so the test can see that the call
    // replaces the contents instead of adding to them.
    ZvScheme::PeerFiles files{{L"/stale", L"entry"}};
    const std::wstring text = scheme->toPtreeForPeer(files);
    std::wistringstream in(text);
    pt::wptree tree;
    pt::read_xml(in, tree);

    // kA is the first element that names shared.png, so kB and the collection's kItem must point
    // to this name as well and the picture travels once.
    const std::wstring first = std::wstring(kA) + L".webp";
    EXPECT_EQ(exThumbOf(tree, kA), first);
    EXPECT_EQ(exThumbOf(tree, kB), first); // the same file
    EXPECT_EQ(exThumbOf(tree, kInFolder), std::wstring(kInFolder) + L".webp");
    // The folder names own.png before its child does, yet it gets no exThumb and does not count as
    // an owner. That is why the picture is called after kInFolder.
    EXPECT_EQ(exThumbOf(tree, L"5e1ec7d7-1111-4222-8333-0000000a00d7"), L"-"); // the folder itself
    EXPECT_EQ(exThumbOf(tree, kBare), L"-");
    EXPECT_EQ(exThumbOf(tree, kList), std::wstring(kInFolder) + L".webp"); // own.png was named first
    EXPECT_EQ(exThumbOf(tree, kItem), first);
    EXPECT_EQ(exThumbOf(tree, kScene1), std::wstring(kScene1) + L".webp");
    EXPECT_EQ(exThumbOf(tree, kScene2), std::wstring(kScene1) + L".webp");
    EXPECT_EQ(exThumbOf(tree, L"5ce00000-0000-4000-8000-0000000000d3"), L"-");
    // Empty, not "-": no node with the old guid is left in the text at all, whereas the program
    // without a thumbnail above is there and merely lacks the attribute.
    EXPECT_EQ(exThumbOf(tree, L"../evil"), L"") << "a malformed program guid is replaced when read";

    // The project picture is named after the project's own guid and lies in the thumbnail folder
    // of the data root, so it can be worked out without asking the call for it.
    const std::wstring projectPicture = root() + L"thumbnail/" + scheme->getGuid() + L".webp";
    // shared, own, the scene picture, the project picture, and the picture of the program
    // whose malformed guid was replaced (it is named after the new one)
    EXPECT_EQ(files.size(), 5u);
    EXPECT_EQ(files.count(L"/stale"), 0u);
    // The key is the path of the picture on this side, the value the bare file name the peer is to
    // store it under. The same name appears as exThumb in the text.
    EXPECT_EQ(files.at(projectPicture), scheme->getGuid() + L".webp");
    EXPECT_EQ(files.at(wide(tmp.filePath("shared.png"))), first);
    EXPECT_EQ(tree.get<std::wstring>(L"project.<xmlattr>.exThumb"), scheme->getGuid() + L".webp");
    EXPECT_EQ(tree.get<std::wstring>(L"project.<xmlattr>.thumbnailPath"), projectPicture);
    // Making the copy also changes the scheme itself: its thumbnail path now points to the picture
    // just made.
    EXPECT_EQ(scheme->getThumbnailPath(), projectPicture);
    // Media paths go as they are.
    EXPECT_EQ(tree.get<std::wstring>(L"project.elements.element.<xmlattr>.path"), L"/m/i.png");

    // The project picture is a WebP composed of the library's pictures.
    EXPECT_EQ(QImageReader(QString::fromStdWString(projectPicture)).format(), "webp");
    EXPECT_EQ(QImage(QString::fromStdWString(projectPicture)).size(), QSize(800, 600));
}

TEST_F(PeerCopy, TextIsCompactAfterTheDeclaration)
{
    const auto scheme = project();
    ZvScheme::PeerFiles files;
    const QString text = QString::fromStdWString(scheme->toPtreeForPeer(files));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project "));
    // The declaration ends with a newline of its own, so the text is cut at the root element
    // before looking for line breaks and tabs.
    const QString document = text.mid(text.indexOf("<project"));
    EXPECT_FALSE(document.contains('\n'));
    EXPECT_FALSE(document.contains('\t'));
}

TEST_F(PeerCopy, EmptyLibraryStillListsTheProjectPicture)
{
    // With no pictures to send, the project picture is still made and is the single entry.
    ZvScheme scheme;
    ZvScheme::PeerFiles files;
    scheme.toPtreeForPeer(files);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->first, root() + L"thumbnail/" + scheme.getGuid() + L".webp");
    EXPECT_EQ(files.begin()->second, scheme.getGuid() + L".webp");
}

TEST_F(PeerCopy, ReceivingSideFindsThePicturesInItsDataRoot)
{
    const auto sender = project();
    ZvScheme::PeerFiles files;
    const std::wstring text = sender->toPtreeForPeer(files);
    // The library and the collections live in singletons that building the sender has filled.
    // Emptying them ensures that what is found below came out of the received text.
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();

    const auto received = ZvScheme::LoadProjectByName(text);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->getName(), L"Peer");
    // The sender's path was /home/show/; on the receiving side the data root takes its place.
    EXPECT_EQ(received->getPath(), root());
    EXPECT_EQ(received->getThumbnailPath(), root() + L"thumbnail/" + sender->getGuid() + L".webp");
    const auto &library = ZvElementManager::GetInstance().m_Collections;
    // Four top-level entries: kA, kB, the folder and kBare. kInFolder is a child of the folder and
    // is not counted here.
    ASSERT_EQ(library.size(), 4u);
    // The receiver joins its own data root, "thumbnail/" and the exThumb name; the media path
    // below stays as the sender wrote it.
    EXPECT_EQ(library.front()->thumb(), root() + L"thumbnail/" + kA + L".webp");
    EXPECT_EQ(library.front()->getPath(), L"/m/i.png");
    const auto programs = received->getScenceGroup(L"G");
    ASSERT_EQ(programs.size(), 4u);
    EXPECT_EQ(programs.front()->getThumbnail(), root() + L"thumbnail/" + kScene1 + L".webp");
    // The malformed guid was replaced while the sender's project was read, so the new one can only
    // be learnt from the sender's scheme. That program is the last of its group.
    const std::wstring replaced = sender->getScenceGroup(L"G").back()->getGuid();
    EXPECT_EQ(programs.back()->getThumbnail(), root() + L"thumbnail/" + replaced + L".webp");
}

// Every controller that logs in gets the copy: its project picture is made again only when
// the library's pictures changed, or the picture went.
TEST_F(PeerCopy, TheProjectPictureIsMadeAgainWhenALibraryPictureChanged)
{
    const auto scheme = project();
    ZvScheme::PeerFiles files;
    scheme->toPtreeForPeer(files);
    const QString made = QString::fromStdWString(root() + L"thumbnail/" + scheme->getGuid() + L".webp");
    // Pairs the file's change time with its bytes. A rewrite with identical bytes would still move
    // the time, so comparing the pairs shows whether the file was touched at all. A missing file
    // gives -1 and no bytes.
    const auto state = [&] {
        const QFileInfo info(made);
        return std::make_pair(info.exists() ? info.metadataChangeTime().toMSecsSinceEpoch() : -1,
                              QFile::exists(made) ? testenv::readFile(made) : QByteArray());
    };
    const auto first = state();
    ASSERT_FALSE(first.second.isEmpty());

    scheme->toPtreeForPeer(files);
    EXPECT_EQ(state(), first) << "nothing changed: the same file";

    // Overwrites a picture that the library already uses, at the same path; the project text does
    // not change, only the file behind it.
    ASSERT_TRUE(writePicture(tmp.filePath(QStringLiteral("shared.png")), 0xffff0000u));
    scheme->toPtreeForPeer(files);
    const auto changed = state();
    EXPECT_NE(changed.second, first.second) << "a library picture changed: the project picture shows it";
    const QImage red = QImage::fromData(changed.second, "WEBP");
    ASSERT_FALSE(red.isNull());

    ASSERT_TRUE(QFile::remove(made));
    scheme->toPtreeForPeer(files);
    // Only the bytes are compared, because a file made anew has a new change time even when the
    // picture is the same.
    EXPECT_EQ(state().second, changed.second) << "the picture that went is made again";
}

TEST_F(PeerCopy, EveryPeersCopyLeavesNothingBehindInMemoryOrInTheThumbnailFolder)
{
    // Each copy composes the library's pictures on a sheet: once under a name of its own,
    // which the picture writer remembered, some 600 bytes a copy that a login with its
    // "syncproject" never gave back.
    // A library picture changes before every copy, so that every copy makes its sheet.
    const auto scheme = project();
    const QString changing = tmp.filePath(QStringLiteral("shared.png"));
    ZvScheme::PeerFiles files;
    // Warm-up: whatever is allocated once and then kept, such as caches, should be in place before
    // the first measurement, or it would count as growth.
    for (int i = 0; i < 20; ++i) {
        // The loop counter goes into the low bits of the colour, so two copies in a row never see
        // the same picture: i = 5 gives 0xff000005, i = 6 gives 0xff000006.
        writePicture(changing, 0xff000000u | unsigned(i));
        scheme->toPtreeForPeer(files);
    }
    const long long before = allocatedBytes();
    constexpr int kCopies = 300;
    for (int i = 0; i < kCopies; ++i) {
        writePicture(changing, 0xff000000u | unsigned(i));
        scheme->toPtreeForPeer(files);
    }
    // The limit is 16384 bytes for 300 copies, about 54 a copy. That leaves room for noise, while
    // 600 bytes kept per copy would add up to 180000 and fail.
    EXPECT_LT(allocatedBytes() - before, 16 * 1024) << "bytes held after " << kCopies << " copies";
    // Hidden files are listed too, so a temporary file with a leading dot would show up beside the
    // one picture that may remain.
    EXPECT_EQ(QDir(QString::fromStdWString(root() + L"thumbnail/")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QString::fromStdWString(scheme->getGuid() + L".webp")});
}

} // namespace
