/*
 * Pins the edge cases of the text, XML, digest, Base64, colour and GUID helpers. The XML file
 * tests go through real files in a temporary folder: a tree is written and its bytes or the tree
 * read back are compared, and a refused read or write must leave the caller's tree or the old file
 * unchanged. The attribute tests build nodes in memory and read them through typed getters that
 * fall back to a given default. The remaining tests compare results with known values or fixed
 * tables.
 */
#include "zvrender/foundation/base64.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/md5.h"
#include "zvrender/foundation/stringconversion.h"
#include "zvrender/foundation/texthelpers.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/foundation/xmlvalues.h"
#include "support/testenvironment.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>

#include <set>

namespace pt = boost::property_tree;

TEST(TextConversion, KeepsOrStopsAtNulAsDocumented)
{
    EXPECT_EQ(Unicode2Utf8(L""), "");
    // The explicit length keeps the NUL in the test string, which a plain literal would cut off.
    // The two directions differ: to UTF-8 all three characters survive, while the way back stops
    // at the NUL, so such text does not round-trip.
    EXPECT_EQ(Unicode2Utf8(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(Utf82Unicode(std::string("a\0b", 3)), L"a");
    EXPECT_EQ(Utf82Unicode(""), L"");
    EXPECT_EQ(Unicode2Utf8(L"映射ánh"), "映射ánh");
    EXPECT_EQ(Utf82Unicode("映射ánh"), L"映射ánh");
}

TEST(TextConversion, MalformedUtf8BecomesReplacementCharacters)
{
    // The literal is split because "\xffb" would be read as one hex escape. The byte 0xFF occurs
    // in no valid UTF-8 text.
    const std::wstring wide = utf8ToWide("a\xff" "b");
    EXPECT_EQ(wide.front(), L'a');
    EXPECT_EQ(wide.back(), L'b');
    EXPECT_NE(wide.find(L'\xFFFD'), std::wstring::npos);
    EXPECT_EQ(wideToUtf8(L""), "");
    EXPECT_EQ(utf8ToWide(""), L"");
}

TEST(XmlFile, RoundTripsWithTheFileForm)
{
    testenv::TempDir tmp;
    pt::wptree tree;
    pt::wptree &root = tree.add_child(L"settings", pt::wptree());
    xmlPutText(root, L"name", L"映射 \"quoted\" <&>");
    xmlPutInt(root, L"fps", 60);
    root.add(L"child", L"text ánh");

    const std::wstring path = tmp.widePath("a.xml");
    ASSERT_TRUE(writeXmlUtf8(path, tree));
    // The raw bytes are checked because reading the tree back would not show the line ends, the
    // tab indent or a byte order mark.
    const QByteArray bytes = testenv::readFile(tmp.filePath("a.xml"));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"));
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(bytes.contains("\n\t<child>"));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));

    pt::wptree back;
    ASSERT_TRUE(readXmlUtf8(path, back));
    EXPECT_EQ(xmlAttrText(back.get_child(L"settings"), L"name", L""), L"映射 \"quoted\" <&>");
    EXPECT_EQ(xmlAttrInt(back.get_child(L"settings"), L"fps", 0), 60);
    EXPECT_EQ(back.get<std::wstring>(L"settings.child"), L"text ánh");
}

TEST(XmlFile, RefusesMissingMalformedAndTooDeepFilesLeavingTheTree)
{
    testenv::TempDir tmp;
    pt::wptree tree;
    // A marker that every refused read below must leave in place; it is checked once after all
    // four.
    tree.put(L"kept", L"1");

    EXPECT_FALSE(readXmlUtf8(tmp.widePath("missing.xml"), tree));
    testenv::writeFile(tmp.filePath("cut.xml"), "<?xml version=\"1.0\"?><settings a=\"1\"><x>");
    EXPECT_FALSE(readXmlUtf8(tmp.widePath("cut.xml"), tree));

    // Gives depth start tags followed by as many end tags: 2 gives <n><n></n></n>.
    auto nested = [](int depth) {
        QByteArray s;
        for (int i = 0; i < depth; ++i) s += "<n>";
        for (int i = 0; i < depth; ++i) s += "</n>";
        return s;
    };
    testenv::writeFile(tmp.filePath("deep.xml"), nested(kMaxXmlDepth + 1));
    EXPECT_FALSE(readXmlUtf8(tmp.widePath("deep.xml"), tree));
    // A recursive parser can run out of stack at such a depth, so the refusal has to come before
    // the nesting is followed down.
    testenv::writeFile(tmp.filePath("hostile.xml"), nested(200000));
    EXPECT_FALSE(readXmlUtf8(tmp.widePath("hostile.xml"), tree));
    EXPECT_EQ(tree.get<std::wstring>(L"kept"), L"1");

    // The limit itself is still accepted; one level more was refused above.
    testenv::writeFile(tmp.filePath("ok.xml"), nested(kMaxXmlDepth));
    EXPECT_TRUE(readXmlUtf8(tmp.widePath("ok.xml"), tree));
}

TEST(XmlFile, NestingDepthIgnoresCommentsTextAndSelfClosedTags)
{
    // Only a and b count, giving 2: the tags in the comment and in the CDATA section are text, and
    // the > in the quoted value does not end the tag. A self-closed tag still counts at its own
    // level, as <c/> does in the next line.
    EXPECT_EQ(xmlNestingDepth("<?xml version=\"1.0\"?><a><!-- <b><c> --><b x=\"a>b\"/><![CDATA[<d><e>]]></a>"), 2);
    EXPECT_EQ(xmlNestingDepth("<a><b><c/></b></a>"), 3);
    EXPECT_EQ(xmlNestingDepth(""), 0);
}

TEST(XmlFile, NestingDepthSkipsQuotedValuesWhole)
{
    // Builds one start tag with 200 attributes, each holding a > in its value, in alternating
    // quote kinds. If a single value were misread, the depth would no longer be 2.
    std::string many = "<a";
    for (int i = 0; i < 100; ++i) many += " k" + std::to_string(i) + "=\"v>\" q" + std::to_string(i) + "='>'";
    many += "><b/></a>";
    // The result is the deepest level reached, and a tag that is never finished counts as well, so
    // "<" alone gives 1. In the row expecting 1 for <a x=">/"/><b>, the value is skipped, the
    // slash after it closes a, and b is again at level 1. With the slash only inside the value, a
    // stays open and b is at level 2.
    const std::pair<const char *, int> cases[] = {
        {"<a x='>' y=\"'\"><b/></a>", 2},               // each quote kind inside the other
        {"<a x='\"' y=\"'\" z='>'><b></b></a>", 2},
        {"<a x=\"1>2\"><b y='\"'><c/></b></a>", 3},
        {"<a x=\"><b><c>\">", 1},                        // tags inside a value are text
        {"<a x='><b>' y=\"><c>\" z='<d>'>", 1},
        {"<a><b x=\"never closed><c><d>", 2},          // the rest is one value
        {"<a><b", 2},                                   // a start tag without its end
        {"<a x=\"/\"><b>", 2},                          // a slash in a value does not close
        {"<a x=\">/\"/><b>", 1},
        {"<a x=\"\"\"\"><b></b></a>", 2},                 // empty values side by side
        {"<a\n\tx\n=\n'1'\n>", 1},
        {"<a x='1'", 1},
        {"<", 1},
    };
    for (const auto &[text, depth] : cases) EXPECT_EQ(xmlNestingDepth(text), depth) << text;
    EXPECT_EQ(xmlNestingDepth(many), 2);
}

TEST(XmlFile, ReadsWindowsLineEndsLikeTextMode)
{
    testenv::TempDir tmp;
    testenv::writeFile(tmp.filePath("crlf.xml"), "<?xml version=\"1.0\"?>\r\n<a>\r\n\t<b>x</b>\r\n</a>\r\n");
    pt::wptree tree;
    ASSERT_TRUE(readXmlUtf8(tmp.widePath("crlf.xml"), tree));
    EXPECT_EQ(tree.get<std::wstring>(L"a.b"), L"x");
    // The line ends lie in the text of a, not of b, so this is where a carriage return could be
    // left over.
    EXPECT_EQ(tree.get_child(L"a").data().find(L'\r'), std::wstring::npos);
}

TEST(XmlFile, WriteIsAtomicAndReportsFailure)
{
    testenv::TempDir tmp;
    pt::wptree tree;
    tree.put(L"a", L"1");
    // Missing parent folders are not created; the write reports failure.
    EXPECT_FALSE(writeXmlUtf8(tmp.widePath("no/such/folder/a.xml"), tree));

    const std::wstring path = tmp.widePath("s.xml");
    // With the third argument true, the file must not be readable by group or others, nor writable
    // by others.
    ASSERT_TRUE(writeXmlUtf8(path, tree, true));
    EXPECT_EQ(QFile::permissions(tmp.filePath("s.xml")) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              0);
    // Only the renamed file remains in the folder: no temporary files left behind.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"s.xml"});
}

TEST(XmlFile, CharactersXmlCannotHoldAreWrittenAsReplacementsAndTheFileReadsBack)
{
    testenv::TempDir tmp;
    const std::wstring path = tmp.widePath("project.vlprj");
    // A name a controller could once send: NUL, other controls, a non-character and a
    // lone surrogate, beside the tab and line end XML keeps.
    std::wstring name = L"evil";
    // Appended one by one, since a NUL inside a literal would end the string there. Six characters
    // go in, so six replacements are expected.
    for (wchar_t c : {L'\0', L'\x01', L'\x1f', L'\xfffe', L'\xffff', wchar_t(0xD800)}) name += c;
    name += L"name\tand\nmore";
    pt::wptree tree;
    tree.put(L"project.<xmlattr>.name", name);
    tree.put(L"project.scence", name);
    ASSERT_TRUE(writeXmlUtf8(path, tree));

    pt::wptree back;
    ASSERT_TRUE(readXmlUtf8(path, back)) << "a save must always read back";
    EXPECT_EQ(back.get<std::wstring>(L"project.scence"),
              std::wstring(L"evil") + std::wstring(6, L'\xFFFD') + L"name\tand\nmore");
    // Compares only the four letters and six replacements: XML lets a parser turn a tab or line
    // end in an attribute into a space.
    EXPECT_EQ(back.get<std::wstring>(L"project.<xmlattr>.name").substr(0, 10),
              std::wstring(L"evil") + std::wstring(6, L'\xFFFD'));
}

TEST(XmlFile, ATreeThatWouldNotReadBackLeavesTheOldFile)
{
    testenv::TempDir tmp;
    const std::wstring path = tmp.widePath("project.vlprj");
    pt::wptree good;
    good.put(L"project.name", L"old");
    ASSERT_TRUE(writeXmlUtf8(path, good));

    // An element name XML does not allow: written out, it could never be read again.
    pt::wptree bad;
    // The property tree accepts any text as a key, so the bad name can only be caught when
    // writing.
    bad.put(L"project.not a name", L"new");
    EXPECT_FALSE(writeXmlUtf8(path, bad));
    pt::wptree back;
    ASSERT_TRUE(readXmlUtf8(path, back));
    EXPECT_EQ(back.get<std::wstring>(L"project.name"), L"old");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"project.vlprj"});
}

TEST(XmlValues, AttributesTakeTheirDefaultWhenMissingOrNotWholeNumbers)
{
    // Blanks around a number are accepted, but a fraction, trailing letters, empty text or a value
    // beyond int give the default 7.
    pt::wptree node;
    xmlPutText(node, L"padded", L" 42 ");
    xmlPutText(node, L"fraction", L"12.5");
    xmlPutText(node, L"letters", L"60fps");
    xmlPutText(node, L"word", L"true");
    xmlPutText(node, L"two", L"2");
    xmlPutText(node, L"empty", L"");
    xmlPutText(node, L"huge", L"99999999999");
    EXPECT_EQ(xmlAttrInt(node, L"padded", 7), 42);
    EXPECT_EQ(xmlAttrInt(node, L"fraction", 7), 7);
    EXPECT_EQ(xmlAttrInt(node, L"letters", 7), 7);
    EXPECT_EQ(xmlAttrInt(node, L"missing", 7), 7);
    EXPECT_EQ(xmlAttrInt(node, L"empty", 7), 7);
    EXPECT_EQ(xmlAttrInt(node, L"huge", 7), 7);
    // The text "true" is not a number, so the result follows the default both ways; 2 is a number
    // other than zero and gives true whatever the default.
    EXPECT_TRUE(xmlAttrBool(node, L"word", true));
    EXPECT_FALSE(xmlAttrBool(node, L"word", false));
    EXPECT_TRUE(xmlAttrBool(node, L"two", false));
    // An empty attribute is present, so as text it is returned as it is; only a missing one takes
    // the default.
    EXPECT_EQ(xmlAttrText(node, L"empty", L"x"), L"");
    EXPECT_EQ(xmlAttrText(node, L"missing", L"x"), L"x");
    EXPECT_DOUBLE_EQ(xmlAttrDouble(node, L"fraction", 0), 12.5);
    EXPECT_DOUBLE_EQ(xmlAttrDouble(node, L"letters", 3), 3);
}

TEST(XmlValues, AttributesAreFoundAmongFewAndMany)
{
    for (const int count : {1, 32, 33, 200}) {
        pt::wptree node;
        node.add_child(L"child", pt::wptree(L"not an attribute"));
        // The values are distinct and never -1, so a hit on the wrong attribute and a miss both
        // show.
        for (int i = 0; i < count; ++i) xmlPutInt(node, (L"a" + std::to_wstring(i)).c_str(), i * 3);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(xmlAttrInt(node, (L"a" + std::to_wstring(i)).c_str(), -1), i * 3) << count;
        EXPECT_EQ(xmlAttrInt(node, L"a", -1), -1) << count;  // a prefix of a name
        EXPECT_EQ(xmlAttrInt(node, L"a00", -1), -1) << count; // a longer name
        // An element of that name beside the attributes must not be taken for one.
        EXPECT_EQ(xmlAttrFind(node, L"child"), nullptr) << count;
        // Two of one name, as a file can hold them: the first counts.
        node.get_child(L"<xmlattr>").add(L"twice", L"1");
        // add() appends a second entry where put() would overwrite the first.
        node.get_child(L"<xmlattr>").add(L"twice", L"2");
        EXPECT_EQ(xmlAttrText(node, L"twice", L""), L"1") << count;
    }
    // This node has no attribute list at all, which must give null as well.
    EXPECT_EQ(xmlAttrFind(pt::wptree(), L"a0"), nullptr);
}

TEST(XmlValues, WholeDecimalNumbersWithinIntConvert)
{
    struct Case
    {
        const wchar_t *text;
        bool converts;
        int value;
    };
    // The limits of int are accepted and one step beyond either is refused. Leading zeros do not
    // count towards the size, so a text of 24 digits can still give 42. A vertical tab is skipped
    // before the number but refused after it, unlike a space or line end.
    const Case cases[] = {
        {L"0", true, 0},
        {L"-0", true, 0},
        {L"+7", true, 7},
        {L"\t\r\n 12 \n", true, 12},
        {L"\v5", true, 5}, // the standard conversion's own blanks before the number
        {L"2147483647", true, 2147483647},
        {L"-2147483648", true, -2147483647 - 1},
        {L"2147483648", false, 0},
        {L"-2147483649", false, 0},
        {L"000000000000000000000042", true, 42},
        {L"99999999999999999999999", false, 0},
        {L"-", false, 0},
        {L"+", false, 0},
        {L"- 5", false, 0},
        {L"1 2", false, 0},
        {L"5\v", false, 0},
        {L"0x10", false, 0},
        {L"--5", false, 0},
        {L"\x0664", false, 0}, // a digit of another script
    };
    for (const Case &c : cases) {
        // No row expects -99, so finding it afterwards proves that a refused text left the output
        // untouched.
        int value = -99;
        EXPECT_EQ(parseDecimalInt(c.text, value), c.converts) << wideToUtf8(c.text);
        EXPECT_EQ(value, c.converts ? c.value : -99) << wideToUtf8(c.text);
    }
    // The length of 3 keeps the NUL and the 2 behind it, and the split literal stops "\02" from
    // being read as one octal escape. The text is refused as a whole rather than read as 4.
    int value = -99;
    EXPECT_FALSE(parseDecimalInt(std::wstring(L"4\0" L"2", 3), value)); // stops at the nul
    EXPECT_EQ(value, -99);
}

TEST(Md5, FileDigestMatchesOneShotAcrossBlockBoundaries)
{
    testenv::TempDir tmp;
    testenv::writeFile(tmp.filePath("empty"), QByteArray());
    // An empty file has a real digest, while a missing one gives empty text, so callers can tell
    // them apart.
    EXPECT_EQ(fileMd5(tmp.widePath("empty")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(fileMd5(tmp.widePath("missing")), "");

    Md5 abc;
    abc.update("abc", 3);
    EXPECT_EQ(abc.hexDigest(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(abc.hexDigest(), "900150983cd24fb0d6963f7d28e17f72"); // final stays final

    // Sizes just below, at and just above 65536, then 200000 = 3 * 65536 + 3392, which takes
    // several full blocks of that size and a partial one.
    for (int size : {65535, 65536, 65537, 200000}) {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        testenv::writeFile(tmp.filePath("f"), bytes);
        Md5 whole;
        whole.update(bytes.constData(), static_cast<size_t>(bytes.size()));
        EXPECT_EQ(fileMd5(tmp.widePath("f")), whole.hexDigest()) << size;
    }
}

TEST(Base64, EncodesBothAlphabets)
{
    const struct { const char *in; const char *standard; } rfc[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto &c : rfc) {
        EXPECT_EQ(base64Encode(c.in, 0), c.standard) << c.in;
        std::string back;
        EXPECT_TRUE(base64Decode(c.standard, back));
        EXPECT_EQ(back, c.in);
    }
    // The bits 11111011 11111111 split into 62, 63 and, padded with two zeros, 60. The first two
    // are the values whose characters differ between the alphabets: + and / or - and _. The
    // padding differs too, = or a dot.
    const unsigned char fbff[] = {0xfb, 0xff};
    EXPECT_EQ(base64Encode(fbff, 2, 0), "+/8=");
    EXPECT_EQ(base64Encode(fbff, 2, 1), "-_8.");
    EXPECT_EQ(base64Encode("", 1), "");
    std::string out;
    // Three characters are not a whole group of four, and "!" is outside the alphabet. The digits
    // below are all in the alphabet, so there it is the length of six that is refused.
    EXPECT_FALSE(base64Decode("abc", out));
    EXPECT_FALSE(base64Decode("ab!d", out));
    EXPECT_FALSE(base64Decode("907318", out)); // a clear-text password from an older file
}

TEST(TextHelpers, HexColoursExtensionsAndSolidBuffers)
{
    // With a # only the six-digit form gives a colour; without it, "ff" is read as a plain hex
    // number. Refused text gives 0, the same value as black.
    const struct { const wchar_t *text; int value; } colours[] = {
        {L"#ff0000", 0xff0000}, {L"ff", 255}, {L"#fff", 0}, {L"#00ff00", 0xff00},
        {L"#12345", 0}, {L"", 0}, {L"#zz", 0}, {L"#FFFFFF", 0xffffff}};
    for (const auto &c : colours) EXPECT_EQ(parseHexColor(c.text), c.value) << wideToUtf8(c.text);

    EXPECT_EQ(fileExtension(L"clip.final.mp4"), L"mp4");
    EXPECT_EQ(fileExtension(L"README"), L"README");
    EXPECT_EQ(fileExtension(L"/my.folder/README"), L"folder/README");

    // Each pixel takes four bytes in the order blue, green, red, alpha, so 0xAA112233 becomes 33
    // 22 11 AA, twice for a width of 2. The caller owns the buffer and frees it with delete[].
    unsigned char *buffer = makeSolidArgbBuffer(2, 1, 0xAA112233u);
    const unsigned char expected[] = {0x33, 0x22, 0x11, 0xAA, 0x33, 0x22, 0x11, 0xAA};
    EXPECT_EQ(std::memcmp(buffer, expected, 8), 0);
    delete[] buffer;
}

TEST(Guid, NewGuidsAreVersion4AndUnique)
{
    std::set<std::wstring> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::wstring g = newGuidString();
        ASSERT_EQ(g.size(), 36u);
        // Index 14 starts the third group and holds the version. Index 19 starts the fourth, whose
        // top two bits are 10, leaving 8, 9, a or b.
        EXPECT_EQ(g[14], L'4');
        EXPECT_NE(std::wstring(L"89ab").find(g[19]), std::wstring::npos);
        EXPECT_TRUE(isGuidText(g));
        EXPECT_EQ(g, QString::fromStdWString(g).toLower().toStdWString());
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Guid, RecognisesOnlyTheUuidForm)
{
    // Braces and capitals are accepted. A last group one digit short, or another character in
    // place of a hyphen, is refused.
    const struct { const wchar_t *text; bool ok; } cases[] = {
        {L"0f8fad5b-d9cb-469f-a165-70867728950e", true},
        {L"{0F8FAD5B-D9CB-469F-A165-70867728950E}", true},
        {L"../../etc/passwd", false},
        {L"0f8fad5b-d9cb-469f-a165-70867728950", false},
        {L"0f8fad5b/d9cb-469f-a165-70867728950e", false},
        {L"0f8fad5bxd9cb-469f-a165-70867728950e", false},
        {L"", false}};
    for (const auto &c : cases) EXPECT_EQ(isGuidText(c.text), c.ok) << wideToUtf8(c.text);
}
