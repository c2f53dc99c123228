// The calling side of the office converter: its reply, its arguments, the page cache and
// the reuse rule, and what a converter that misbehaves leaves behind.
#include "officetestsupport.h"

#include "zvrender/elements/officereply.h"
#include "zvrender/elements/zvpdfelement.h"
#include "zvrender/elements/zvpptelement.h"
#include "zvrender/elements/zvwordelement.h"
#include "zvrender/elements/zvwordthread.h"
#include "zvrender/foundation/md5.h"

#include <QDirIterator>

#include <boost/property_tree/ptree.hpp>

using namespace officetest;

namespace {

// Checks the calling side in two layers. Tables and fixed strings try the reply parser and the
// argument list without starting a process; the fixture's tests then run elements against the fake
// converter and judge them by its run log, the thumbnail, the page count and the page worker's
// readiness. The log grows through a whole test, so its expected sizes are running totals. The
// converter's mode and time limit are set before the makeThumbnail() they are meant for, since
// that call runs it.
struct ReplyCase
{
    const char *text;
    bool parses;
    int count, width, height;
    // Looked at only when the text parses: parse() reads the numbers, plausible() then judges
    // their range.
    bool plausible;
};

TEST(OfficeReplyTest, OnlyThreeWholeNumbersParse)
{
    // 20000 pages pass and 20001 do not; 1048577 is one over 2 to the power of 20. Zero pages
    // count as plausible, yet a conversion without pages still fails, as the "empty" mode below
    // shows.
    const ReplyCase cases[] = {
        {"12,1920,1080", true, 12, 1920, 1080, true},
        {"0,0,0", true, 0, 0, 0, true},
        {"3,,64,,,48", true, 3, 64, 48, true}, // a run of commas is one separator
        {"+3,64,48", true, 3, 64, 48, true},
        {"-3,64,48", true, -3, 64, 48, false}, // a number, but no page count
        {"3,-64,48", true, 3, -64, 48, false},
        {"20000,1,1", true, 20000, 1, 1, true},
        {"20001,1,1", true, 20001, 1, 1, false},
        {"1,1048577,1", true, 1, 1048577, 1, false},
        {"3,64,48\n", false, 0, 0, 0, false},
        {"3,64,48\r\n", false, 0, 0, 0, false},
        {"3,64", false, 0, 0, 0, false},
        {"1,2,3,4", false, 0, 0, 0, false},
        {"", false, 0, 0, 0, false},
        {",3,64,48", false, 0, 0, 0, false},
        {"3,64,48,", false, 0, 0, 0, false},
        {" 3,64,48", false, 0, 0, 0, false},
        {"3, 64,48", false, 0, 0, 0, false},
        {"3,64,4x8", false, 0, 0, 0, false},
        {"3,64,+", false, 0, 0, 0, false},
        {"3,0x40,48", false, 0, 0, 0, false},
        {"99999999999,1,1", false, 0, 0, 0, false}, // beyond an int: no wrap-around
        {"Warning: fontconfig\n3,64,48", false, 0, 0, 0, false},
    };
    for (const ReplyCase &c : cases) {
        OfficeReply reply;
        // No case expects a count of 7, so finding it again shows that parse() left it alone.
        reply.count = 7;
        EXPECT_EQ(OfficeReply::parse(c.text, reply), c.parses) << '"' << c.text << '"';
        if (!c.parses) {
            EXPECT_EQ(reply.count, 7) << "a reply that does not parse leaves the numbers alone: " << c.text;
            continue;
        }
        EXPECT_EQ(reply.count, c.count) << c.text;
        EXPECT_EQ(reply.width, c.width) << c.text;
        EXPECT_EQ(reply.height, c.height) << c.text;
        EXPECT_EQ(reply.plausible(), c.plausible) << c.text;
    }
}

TEST(OfficeArgumentsTest, PathsTravelAsBase64OfTheirUtf8)
{
    const std::wstring source = L"/tmp/Bericht über Käse 報告.docx";
    const std::wstring folder = L"/data/image/0123456789abcdef0123456789abcdef/";
    const QStringList args =
        OfficeConversion::arguments(source, folder, "zvppt", "wps", {QString::number(-1), QString::number(720)});
    // Two encoded paths, the job, the office word and the two extra words, which travel as plain
    // text.
    ASSERT_EQ(args.size(), 6);
    EXPECT_EQ(QByteArray::fromBase64(args[0].toLatin1()), QString::fromStdWString(source).toUtf8());
    EXPECT_EQ(args[1], QString::fromLatin1(QString::fromStdWString(folder).toUtf8().toBase64()));
    // The two bytes of "/a" need padding, hence L2E=. With ">" added the last six bits are 62,
    // which the standard alphabet writes as "+" and the URL-safe one as "-".
    EXPECT_EQ(OfficeConversion::arguments(L"/a", L"/a>", "zvword", "ms", {}).mid(0, 2), (QStringList{"L2E=", "L2E+"}))
        << "the standard alphabet, padded";
    EXPECT_EQ(args.mid(2), (QStringList{"zvppt", "wps", "-1", "720"}));
    for (const QString &arg : args)
        for (QChar c : arg) EXPECT_LT(c.unicode(), 128) << "only ASCII reaches the command line";
}

class OfficeConversionTest : public OfficeFixture
{
protected:
    // Takes the path as it is and creates no file, so a test can also pass a missing document or
    // an empty path.
    std::shared_ptr<ZvWordElement> word(const std::wstring &path)
    {
        auto element = std::make_shared<ZvWordElement>(path, ZV_ELEMENT_WORD);
        element->init();
        return element;
    }
    // The files below the test folder, without the converter's run log.
    QStringList filesBelow() const
    {
        QStringList files;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next().mid(dir.path().size() + 1);
        files.removeAll(QStringLiteral("runs.txt"));
        files.sort();
        return files;
    }
};

TEST_F(OfficeConversionTest, ConvertsOnceAndReusesThePagesItFinds)
{
    const std::wstring path = document("docs/letter.docx");
    const auto element = word(path);
    element->makeThumbnail();

    const std::string digest = fileMd5(path);
    EXPECT_EQ(element->settings().md5(), std::wstring(digest.begin(), digest.end()));
    EXPECT_EQ(element->getPageCount(), 3);
    EXPECT_EQ(element->getWidth(), 64);
    EXPECT_EQ(element->getHeight(), 48);
    EXPECT_EQ(element->thumb(), programDir() + L"../source/word.png");
    const std::wstring folder = element->pageFolder();
    EXPECT_EQ(folder, dataRoot() + L"image/" + element->settings().md5() + L"/");
    EXPECT_TRUE(OfficeConversion::pagesPresent(folder, 3));
    EXPECT_TRUE(element->thread(0)->isReady() && element->thread(1)->isReady());
    ASSERT_EQ(runs().size(), 1);
    const QStringList args = runs()[0].split(QLatin1Char(' '));
    ASSERT_EQ(args.size(), 4);
    EXPECT_EQ(QByteArray::fromBase64(args[0].toLatin1()), QString::fromStdWString(path).toUtf8());
    EXPECT_EQ(QByteArray::fromBase64(args[1].toLatin1()), QString::fromStdWString(folder).toUtf8());
    EXPECT_EQ(args.mid(2), (QStringList{"zvword", "ms"}));

    // Listed again, and after the project is saved and opened again: nothing runs.
    element->makeThumbnail();
    boost::property_tree::wptree node;
    element->save(node);
    // The digest and the page count travel in the saved node. With them the reopened element can
    // check the folder for its pages and needs no converter.
    auto reopened = std::make_shared<ZvWordElement>(node, ZV_ELEMENT_WORD);
    reopened->init();
    reopened->makeThumbnail();
    EXPECT_EQ(runs().size(), 1);
    EXPECT_EQ(reopened->thumb(), programDir() + L"../source/word.png");
    EXPECT_TRUE(reopened->thread(0)->isReady());

    // One page gone: the converter runs again, into the same folder.
    ASSERT_TRUE(QFile::remove(QString::fromStdWString(OfficeConversion::pageFile(folder, 1))));
    // The element still expects three pages, so the gap at page 1 is noticed and the whole set is
    // converted again.
    reopened->makeThumbnail();
    EXPECT_EQ(runs().size(), 2);
    EXPECT_EQ(reopened->pageFolder(), folder);
    EXPECT_TRUE(OfficeConversion::pagesPresent(folder, 3));

    // A copy of the file elsewhere shares the folder; a copy of the element its pages.
    const auto twin = word(document("other/place/copy.docx"));
    // The same bytes give the same digest and folder, whatever the file's name. A new element
    // knows no page count, though, and cannot tell whether the folder is complete, so this is the
    // third run. The copied element below takes the count along and adds none.
    twin->makeThumbnail();
    EXPECT_EQ(twin->pageFolder(), folder);
    const auto copied = std::make_shared<ZvWordElement>(reopened);
    copied->makeThumbnail();
    EXPECT_EQ(runs().size(), 3) << "only the twin, whose page count was unknown, ran the converter";
    EXPECT_EQ(copied->getPageCount(), 3);

    // A document edited in place keeps its old pages while they are all there.
    ASSERT_TRUE(testenv::writeFile(QString::fromStdWString(path), "edited"));
    // The digest is not taken again here, unlike in the Excel element, so the edited file still
    // leads to the folder of its old content.
    reopened->makeThumbnail();
    EXPECT_EQ(reopened->pageFolder(), folder);
    EXPECT_EQ(runs().size(), 3);

    const QString md5 = QString::fromStdWString(element->settings().md5());
    // Besides the documents themselves, the page folder is the one place where files may appear.
    for (const QString &file : filesBelow())
        EXPECT_TRUE(file.startsWith("docs/") || file.startsWith("other/") || file.startsWith("data/image/" + md5 + "/"))
            << file.toStdString() << " was written outside the page folder";
}

TEST_F(OfficeConversionTest, KindsPassTheirJobAndOfficeWords)
{
    settingsInstance().setOfficeSoftWare(1);
    const auto doc = word(document("a.docx", "word"));
    doc->makeThumbnail();
    auto pdf = std::make_shared<ZvPDFElement>(document("b.pdf", "pdf"));
    pdf->init();
    pdf->makeThumbnail();
    // With the default size off, the width and height set here follow the office word in the
    // slides' run.
    settingsInstance().setOfficeLoadSizeDefault(false);
    settingsInstance().setOfficeLoadWidth(1280);
    settingsInstance().setOfficeLoadHeight(720);
    auto ppt = std::make_shared<ZvPPTElement>(document("c.pptx", "slides"));
    ppt->init();
    ppt->makeThumbnail();

    const QStringList lines = runs();
    // The log follows the order of the makeThumbnail() calls, so the index tells the kind: Word,
    // PDF, slides.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].section(' ', 2), "zvword wps");
    EXPECT_EQ(lines[1].section(' ', 2), "zvpdf ms") << "a PDF always goes to the PDF renderer";
    EXPECT_EQ(lines[2].section(' ', 2), "zvppt wps 1280 720");
    EXPECT_EQ(pdf->thumb(), programDir() + L"../source/pdf.png");
    EXPECT_EQ(ppt->thumb(), programDir() + L"../source/ppt.png");
    EXPECT_EQ(ppt->getWidth(), 1280);
    EXPECT_EQ(ppt->getHeight(), 720);
}

struct BadConverter
{
    // Chooses how the fake converter behaves, and also names and fills the case's document. Each
    // case so has a digest and folder of its own and cannot find another's pages.
    const char *mode;
    const char *why;
};

TEST_F(OfficeConversionTest, AConverterThatMisbehavesFailsOnlyItsElement)
{
    const BadConverter cases[] = {
        {"garbage", "chatter before the numbers"},
        {"newline", "a line break after the numbers"},
        {"silent", "no reply at all"},
        {"crash", "the converter crashed"},
        {"empty", "no pages"},
        {"absurd", "a page count no document has"},
        {"hang", "the converter never ends: stopped at its time limit"},
    };
    for (const BadConverter &c : cases) {
        // Only the hanging converter meets the short limit: under load a converter that
        // answers could be slower than it and the case would pass for the wrong reason.
        const bool hangs = std::string(c.mode) == "hang";
        OfficeConversion::setTimeLimitMs(hangs ? 1500 : OfficeConversion::kDefaultTimeLimitMs);
        setMode(c.mode);
        const auto element = word(document(QStringLiteral("bad-%1.docx").arg(c.mode), c.mode));
        element->makeThumbnail();
        EXPECT_TRUE(element->thumb().empty()) << c.why;
        EXPECT_EQ(element->getPageCount(), 0) << c.why;
        EXPECT_FALSE(element->thread(0)->isReady()) << c.why;
    }
    // One run for each case: the converter really started every time, and a failed conversion was
    // not tried a second time.
    EXPECT_EQ(runs().size(), int(std::size(cases)));

    // The same document with a working converter converts.
    OfficeConversion::setTimeLimitMs(OfficeConversion::kDefaultTimeLimitMs);
    setMode("chatter");
    // Same name and bytes as in the "garbage" case, hence the same digest and folder. The earlier
    // failure must leave nothing there that hinders this conversion.
    const auto element = word(document(QStringLiteral("bad-garbage.docx"), "garbage"));
    element->makeThumbnail();
    EXPECT_EQ(element->getPageCount(), 3) << "what the converter writes to standard error is only logged";
    EXPECT_FALSE(element->thumb().empty());
}

TEST_F(OfficeConversionTest, NoDocumentNoConverter)
{
    const auto missing = word(dir.widePath(QStringLiteral("nowhere.docx")));
    missing->makeThumbnail();
    const auto unnamed = word(std::wstring());
    unnamed->makeThumbnail();
    // This document exists, unlike the two above, so the missing program is the only reason left
    // for the conversion to fail.
    OfficeConversion::setProgram(dir.filePath(QStringLiteral("bin/no-such-converter")));
    const auto orphan = word(document("orphan.docx"));
    orphan->makeThumbnail();
    EXPECT_TRUE(missing->thumb().empty() && unnamed->thumb().empty() && orphan->thumb().empty());
    EXPECT_TRUE(runs().isEmpty());
}

TEST_F(OfficeConversionTest, AForeignDigestNeverNamesAFolder)
{
    boost::property_tree::wptree node;
    // Put below data/image/, this value would lead two levels up and name "escape" in the test
    // folder itself, the path checked at the end.
    node.put(L"<xmlattr>.md5", L"../../escape");
    node.put(L"<xmlattr>.frames", 2);
    document("x.docx");
    auto element = std::make_shared<ZvWordElement>(node, ZV_ELEMENT_WORD);
    element->init();
    // The value is dropped as the element is read, before it has a document, so no folder can be
    // formed from it.
    EXPECT_TRUE(element->settings().md5().empty());
    EXPECT_TRUE(element->pageFolder().empty());
    // Now there is a file to take a digest from, and the folder is named after that instead of the
    // saved value.
    element->setPath(dir.widePath(QStringLiteral("x.docx")));
    element->makeThumbnail();
    EXPECT_EQ(element->pageFolder().find(L".."), std::wstring::npos);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape"))));
}

} // namespace
