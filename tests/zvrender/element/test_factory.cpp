/*
 * Covers the ways an element comes into being: from a media file, from an XML node, from a type
 * code and as a clone of another element. In each case the type code selects the class, and the
 * kind table behind it can be extended by registration. Generated media files let the probes run
 * on real streams with known sizes and lengths. Several tests replace global state, such as the
 * elementTypeFromFile hook and engineLanguage, and put it back before they end. The naming tests
 * depend on what the element library holds at that moment.
 */
#include "elementtestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/elementfactory.h"
#include "zvrender/element/elementkind.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/elements/zvaudioelement.h"
#include "zvrender/elements/zvexcelelement.h"
#include "zvrender/elements/zvexternalaudioelement.h"
#include "zvrender/elements/zvexternvideoelement.h"
#include "zvrender/elements/zvimageelement.h"
#include "zvrender/elements/zvndielement.h"
#include "zvrender/elements/zvpdfelement.h"
#include "zvrender/elements/zvpptelement.h"
#include "zvrender/elements/zvstreamingmediaelement.h"
#include "zvrender/elements/zvsubtitleelement.h"
#include "zvrender/elements/zvtimeelement.h"
#include "zvrender/elements/zvvideoelement.h"
#include "zvrender/elements/zvwebelement.h"
#include "zvrender/elements/zvwordelement.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/media/mediaprobe.h"

#include <boost/property_tree/ptree.hpp>

#include <QDir>

#include <cstring>
#include <functional>
#include <string>

namespace pt = boost::property_tree;
using elementtest::ElementTest;
using elementtest::wide;

namespace {

// An empty type leaves the attribute out altogether, which lets a table row stand for a node
// without a type.
pt::wptree typedNode(const std::wstring &type)
{
    pt::wptree node;
    if (!type.empty()) node.put(L"<xmlattr>.type", type);
    return node;
}

// The cast gives null for a null pointer too, so a true result also proves that an element was
// made. Classes derived from T pass as well.
template <typename T> bool isA(const std::shared_ptr<ZvElement> &e)
{
    return std::dynamic_pointer_cast<T>(e) != nullptr;
}

} // namespace

class Factory : public ElementTest
{
};

TEST_F(Factory, ProbesReportTheGeneratedMedia)
{
    const QString mp4 = elementtest::makeMp4(tmp.path());
    const QString mp3 = elementtest::makeMp3(tmp.path());
    ASSERT_FALSE(mp4.isEmpty());
    ASSERT_FALSE(mp3.isEmpty());

    VideoProbeInfo info;
    ASSERT_EQ(probeVideoStream(mp4.toUtf8().constData(), &info), 0);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_EQ(info.videoStreamIndex, 0);
    EXPECT_DOUBLE_EQ(info.frameRate, 25.0);
    // The length is approximate because encoders write whole audio frames: 1024 AAC samples at
    // 44100 Hz last about 23 ms, so a stream rarely ends at exactly 1000 ms.
    EXPECT_NEAR(info.durationMs, 1000.0, 100.0);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_STREQ(info.videoCodec, "mpeg4");
    EXPECT_STREQ(info.audioCodec, "aac");
    EXPECT_STREQ(info.audioProfile, "LC");

    int64_t durationMs = 0;
    int channels = 0;
    // Success is reported differently by the two probes: this one returns true, while
    // probeVideoStream returns 0 and uses -1 for failure.
    ASSERT_TRUE(probeAudioChannels(mp3.toUtf8().constData(), &durationMs, &channels));
    EXPECT_NEAR(static_cast<double>(durationMs), 2000.0, 150.0);
    EXPECT_EQ(channels, 1);

    // Failures and their messages.
    testing::internal::CaptureStderr();
    EXPECT_EQ(probeVideoStream(mp3.toUtf8().constData(), &info), -1);
    std::string err = testing::internal::GetCapturedStderr();
    // Searches for the message instead of comparing the whole text, so other output on stderr does
    // not matter.
    EXPECT_NE(err.find("No video stream found in file: " + mp3.toStdString() + "\n"), std::string::npos) << err;
    // A failed probe resets the result: the width of 320 from the earlier call is gone, and
    // callers cannot mistake old values for new ones.
    EXPECT_EQ(info.width, 0);

    const std::string missing = tmp.filePath("missing.mp4").toStdString();
    // Reading the captured text ended the first capture, so a new one has to start before the next
    // call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(probeVideoStream(missing.c_str(), &info), -1);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Cannot open input file: " + missing + "\n"), std::string::npos) << err;
    EXPECT_FALSE(probeAudioChannels(missing.c_str(), &durationMs, &channels));
    // Null arguments are answered with the ordinary failure values.
    EXPECT_EQ(probeVideoStream(nullptr, &info), -1);
    EXPECT_FALSE(probeAudioChannels(mp3.toUtf8().constData(), nullptr, &channels));
}

// The same call returns different classes, so each result is cast to the expected one, and the
// cast doubles as the check of the class.
TEST_F(Factory, MakesElementsFromMediaFiles)
{
    const QString png = elementtest::makePng(tmp.path());
    const QString gif = elementtest::makeGif(tmp.path());
    const QString mp4 = elementtest::makeMp4(tmp.path());
    const QString mp3 = elementtest::makeMp3(tmp.path());
    ASSERT_FALSE(png.isEmpty() || gif.isEmpty() || mp4.isEmpty() || mp3.isEmpty());

    const auto picture = std::dynamic_pointer_cast<ZvImageElement>(GetImageInfomation(wide(png)));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getType(), ZV_ELEMENT_IMAGE);
    EXPECT_EQ(picture->getWidth(), 320);
    EXPECT_EQ(picture->getHeight(), 240);
    EXPECT_EQ(picture->frames(), 1);
    EXPECT_EQ(picture->getName(), L"picture.png");
    EXPECT_EQ(picture->getPath(), wide(png));
    EXPECT_TRUE(isGuidText(picture->guid()));

    const auto animation = std::dynamic_pointer_cast<ZvImageElement>(GetImageInfomation(wide(gif)));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->getType(), ZV_ELEMENT_IMAGE); // type 2 whatever the frame count
    EXPECT_EQ(animation->frames(), 2);
    EXPECT_EQ(animation->getWidth(), 64);

    const auto video = std::dynamic_pointer_cast<ZvVideoElement>(GetImageInfomation(wide(mp4)));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->getType(), ZV_ELEMENT_VIDEO);
    EXPECT_EQ(video->getWidth(), 320);
    EXPECT_EQ(video->getHeight(), 240);
    EXPECT_NEAR(video->totalTime(), 1000, 100);
    EXPECT_DOUBLE_EQ(video->frameRate(), 25.0);
    EXPECT_EQ(video->getChannelCount(), 2);
    EXPECT_TRUE(video->containsVideo());

    const auto audio = std::dynamic_pointer_cast<ZvAudioElement>(GetImageInfomation(wide(mp3)));
    // Size and length come from the probe: the duration text shows the two seconds of the file and
    // not the one minute that a base element reports.
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->getType(), ZV_ELEMENT_AUDIO);
    EXPECT_NEAR(audio->totalTime(), 2000, 150);
    EXPECT_EQ(audio->getChannelCount(), 1);
    EXPECT_EQ(audio->getDurationText(), L"00:00:02");
}

TEST_F(Factory, FilesItCannotUseMakeNothing)
{
    // The name says audio but the content is 4096 equal bytes, so the type is recognised and the
    // failure comes from the probe.
    ASSERT_TRUE(testenv::writeFile(tmp.filePath("noise.mp3"), QByteArray(4096, 'x')));
    ASSERT_TRUE(testenv::writeFile(tmp.filePath("notes.txt"), "plain text"));
    EXPECT_FALSE(GetImageInfomation(tmp.widePath("noise.mp3"))); // the audio probe fails
    EXPECT_FALSE(GetImageInfomation(tmp.widePath("notes.txt")));
    EXPECT_FALSE(GetImageInfomation(tmp.widePath("missing.png")));

    // The hook is a std::function. Calling an empty one throws, which shows that the file route
    // asks it for the type and does not catch the exception. EXPECT_THROW carries on afterwards,
    // so the saved hook is put back.
    const auto saved = elementTypeFromFile;
    elementTypeFromFile = nullptr;
    EXPECT_THROW(GetImageInfomation(tmp.widePath("notes.txt")), std::bad_function_call);
    elementTypeFromFile = saved;
}

// Replaces the type hook, so that each kind can be requested without a real file. No file is
// created at these paths, which shows that these kinds are made without opening one.
TEST_F(Factory, DocumentsAndGeneratedKindsFromTheFileRoute)
{
    const auto saved = elementTypeFromFile;
    struct Case
    {
        int type;
        std::function<bool(const std::shared_ptr<ZvElement> &)> is;
    };
    const Case cases[] = {
        {18, isA<ZvWordElement>}, {19, isA<ZvExcelElement>}, {20, isA<ZvPPTElement>},
        {21, isA<ZvPDFElement>},  {6, isA<ZvSubtitleElement>}, {11, isA<ZvTimeElement>},
    };
    for (const Case &c : cases) {
        // Captures the loop variable by reference, which holds because the hook is called within
        // the same pass and replaced in the next one.
        elementTypeFromFile = [&](const std::wstring &) { return c.type; };
        const auto element = GetImageInfomation(L"/docs/report.file");
        ASSERT_TRUE(element) << c.type;
        EXPECT_TRUE(c.is(element)) << c.type;
        EXPECT_EQ(element->getType(), c.type);
    }
    // An Excel element from a file has the page size a project file's default gives, so
    // that a zone placed before its conversion has a size.
    elementTypeFromFile = [](const std::wstring &) { return 19; };
    const auto excel = std::dynamic_pointer_cast<ZvExcelElement>(GetImageInfomation(L"/docs/sheet.xlsx"));
    ASSERT_TRUE(excel);
    // The node carries nothing but its type, so the size read here is the default of the XML
    // route, against which the file route is compared.
    const auto fromXml = std::dynamic_pointer_cast<ZvExcelElement>(createElementFromXml(typedNode(L"19")));
    ASSERT_TRUE(fromXml);
    EXPECT_EQ(excel->getOutputWidth(), fromXml->getOutputWidth());
    EXPECT_EQ(excel->getOutputHeight(), fromXml->getOutputHeight());
    EXPECT_EQ(excel->getOutputWidth(), 2560);
    EXPECT_EQ(excel->getOutputHeight(), 1440);
    elementTypeFromFile = [](const std::wstring &) { return 11; };
    // A clock has a generated name; nothing of the path goes into it.
    EXPECT_EQ(GetImageInfomation(L"/x")->getName(), L"clock_1");
    // Type 22 can be made from XML or by its type code, but the file route gives nothing for it.
    elementTypeFromFile = [](const std::wstring &) { return 22; };
    EXPECT_FALSE(GetImageInfomation(L"/x"));
    elementTypeFromFile = saved;
}

TEST_F(Factory, FromXmlByTypeCode)
{
    struct Case
    {
        std::wstring type;
        std::function<bool(const std::shared_ptr<ZvElement> &)> is;
    };
    // Lets the rows that expect no element share the signature of the isA checks.
    const auto nothing = [](const std::shared_ptr<ZvElement> &e) { return !e; };
    // A missing or unreadable type must give nothing. It must not turn into 0, because 0 is a
    // valid code and would produce a folder.
    const Case cases[] = {
        {L"", nothing},
        {L"abc", nothing},
        {L"1", nothing},
        {L"7", nothing},
        {L"12", nothing},
        {L"27", nothing},
        {L"0", isA<ZvFolderElement>},
        {L"2", isA<ZvImageElement>},
        {L"3", isA<ZvImageElement>},
        {L"4", isA<ZvAudioElement>},
        {L"5", isA<ZvVideoElement>},
        {L"6", isA<ZvSubtitleElement>},
        {L"11", isA<ZvTimeElement>},
        {L"18", isA<ZvWordElement>},
        {L"19", isA<ZvExcelElement>},
        {L"20", isA<ZvPPTElement>},
        {L"21", isA<ZvPDFElement>},
        {L"22", isA<ZvExternVideoElement>},
        {L"23", isA<ZvExternalAudioElement>},
        {L"24", isA<ZvWebElement>},
        {L"25", isA<ZvStreamingMediaElement>},
        {L"26", isA<ZvNDIElement>},
    };
    for (const Case &c : cases) {
        const auto element = createElementFromXml(typedNode(c.type));
        EXPECT_TRUE(c.is(element)) << std::string(c.type.begin(), c.type.end());
        if (element) {
            // The element keeps the code it was read with. This matters for 2 and 3, which share
            // the image class: a 3 must not come back as 2.
            EXPECT_EQ(std::to_wstring(element->getType()), c.type);
        }
    }
}

// A new kind is one registration away; a code keeps its first kind.
TEST_F(Factory, KindsComeFromTheirRegistration)
{
    // fromXml serves createElementFromXml and generated serves createElementByType. The two folder
    // names tell which of the functions ran. Code 7 is free at first, as FromXmlByTypeCode
    // expects, and this test does not take its registration back.
    ElementKind seven;
    seven.typeCodes = {7};
    seven.fromXml = [](const pt::wptree &, int) -> std::shared_ptr<ZvElement> { return makeFolderElement(L"read"); };
    seven.generated = [](int) -> std::shared_ptr<ZvElement> { return makeFolderElement(L"made"); };
    ASSERT_TRUE(ElementKinds::add(seven));

    const auto read = createElementFromXml(typedNode(L"7"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getName(), L"read");
    const auto made = createElementByType(7);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getName(), L"made");
    EXPECT_EQ(cloneElement(made), nullptr); // no way to copy given

    // A row with one taken code is refused whole.
    ElementKind clash;
    // 12 is free and 2 belongs to images. Had the row been taken in part, the node of type 12
    // below would produce a folder.
    clash.typeCodes = {12, 2};
    clash.fromXml = seven.fromXml;
    EXPECT_FALSE(ElementKinds::add(clash));
    EXPECT_EQ(createElementFromXml(typedNode(L"12")), nullptr);
    EXPECT_TRUE(isA<ZvImageElement>(createElementFromXml(typedNode(L"2"))));
}

TEST_F(Factory, NewGeneratedElements)
{
    // Images and folders exist as kinds but cannot be generated from a bare code; 27 has no kind
    // at all. The caller gets null in each case.
    EXPECT_FALSE(createElementByType(2));
    EXPECT_FALSE(createElementByType(0));
    EXPECT_FALSE(createElementByType(27));

    const auto caption = createElementByType(6);
    ASSERT_TRUE(isA<ZvSubtitleElement>(caption));
    EXPECT_EQ(caption->getName(), L"Subtitle_1");
    const auto clock = createElementByType(11);
    ASSERT_TRUE(isA<ZvTimeElement>(clock));
    EXPECT_EQ(clock->getName(), L"clock_1");
    EXPECT_EQ(clock->getWidth(), 400);

    const auto web = createElementByType(24);
    ASSERT_TRUE(isA<ZvWebElement>(web));
    // A new web element already points at the default page, while its name stays empty.
    EXPECT_EQ(web->getPath(), defaultWebPageAddress);
    EXPECT_EQ(web->getName(), L"");

    const auto camera = createElementByType(22);
    ASSERT_TRUE(isA<ZvExternVideoElement>(camera));
    EXPECT_EQ(camera->getName(), L"");
    EXPECT_EQ(camera->getWidth(), 400);
    EXPECT_FALSE(camera->isFileMedia());
    EXPECT_TRUE(isA<ZvExternalAudioElement>(createElementByType(23)));
    const auto ndi = createElementByType(26);
    ASSERT_TRUE(isA<ZvNDIElement>(ndi));
    EXPECT_EQ(ndi->getHeight(), 400);

    // A stream's name is made before the stream exists.
    const auto first = createElementByType(25);
    // Stream names count from 0, unlike captions and clocks, which begin at 1.
    EXPECT_EQ(first->getName(), L"StreamingMedia0");
    const auto second = createElementByType(25);
    EXPECT_EQ(second->getName(), L"StreamingMedia1");
}

// A default name is a prefix and a number that is not yet in use in the library.
// createElementByType does not add its result to the library, so asking again without adding gives
// the same name.
TEST_F(Factory, DefaultNamesSkipNamesInTheLibrary)
{
    ZvElementManager &library = ZvElementManager::GetInstance();
    std::shared_ptr<ZvElement> a, b;
    // addNewElement reports success as 0 and hands the new element back through its second
    // argument.
    ASSERT_EQ(library.addNewElement(6, a, nullptr), 0);
    ASSERT_EQ(library.addNewElement(6, b, nullptr), 0);
    EXPECT_EQ(a->getName(), L"Subtitle_1");
    EXPECT_EQ(b->getName(), L"Subtitle_2");
    EXPECT_EQ(createElementByType(6)->getName(), L"Subtitle_3");
    // Renaming frees the number 1, and it is used again although Subtitle_2 is still there.
    a->setName(L"Intro");
    EXPECT_EQ(createElementByType(6)->getName(), L"Subtitle_1");

    // Names inside folders count, at any depth; play lists do not.
    ZvElementManager::FolderPtr outer, inner;
    library.addLibraryFolder(L"Subtitle_1", outer, nullptr);
    library.addLibraryFolder(L"inner", inner, outer);
    // Two folders deep, and still found: clock_1 is taken, so the next clock becomes clock_2.
    auto deep = createElementByType(11);
    deep->setName(L"clock_1");
    library.addLibraryElement(deep, inner);
    EXPECT_EQ(createElementByType(11)->getName(), L"clock_2");
    auto listed = std::make_shared<ZvElement>(ZV_ELEMENT_CAPTION);
    ASSERT_TRUE(CollectionRegistry::instance().createCollection({listed}, L"Subtitle_1", L""));
    listed->setName(L"Subtitle_1");
    // Three things now carry this name: the outer folder, the play list and the element in the
    // list. None of them blocks it, because the search looks at elements of the library and not at
    // folder names or lists.
    EXPECT_EQ(createElementByType(6)->getName(), L"Subtitle_1");

    // The language selects the prefix. For an unknown language the prefix and its underscore are
    // both left out, so "Subtitle_1" shrinks to "1". Type 2 has no default name and gives "0".
    engineLanguage = 0;
    EXPECT_EQ(defaultElementName(11), L"数字时钟_1");
    engineLanguage = 9; // no prefix
    EXPECT_EQ(defaultElementName(6), L"1");
    EXPECT_EQ(defaultElementName(2), L"0");
    // Back to the language the other naming tests expect.
    engineLanguage = 1;
}

// The order of the elements matters. With Subtitle_1 added before Subtitle_2 the answer in the
// test above is Subtitle_3; here the first element holds number 2 and the second holds 1, and the
// answer is the fallback 0.
TEST_F(Factory, DefaultNameFallsBackToZeroWhenEveryCandidateIsTaken)
{
    ZvElementManager &library = ZvElementManager::GetInstance();
    std::shared_ptr<ZvElement> a, b;
    library.addNewElement(6, a, nullptr);
    library.addNewElement(6, b, nullptr);
    a->setName(L"Subtitle_2");
    b->setName(L"Subtitle_1");
    EXPECT_EQ(defaultElementName(6), L"Subtitle_0");
}

TEST_F(Factory, ClonesByTypeWithNewGuids)
{
    // Folders and play lists cannot be cloned, and a null pointer is accepted; callers have to
    // expect null from cloneElement.
    auto folder = makeFolderElement(L"f");
    EXPECT_FALSE(cloneElement(folder));
    auto list = std::make_shared<ZvCollectionElement>(std::wstring());
    EXPECT_FALSE(cloneElement(list));
    EXPECT_FALSE(cloneElement(nullptr));

    auto image = std::make_shared<ZvImageElement>(L"/m/a.png", 10, 20, 1);
    image->init();
    // The source must start with mode 0, otherwise the 1 found in the copy below would not prove
    // that cloning sets it.
    ASSERT_EQ(image->playSettings(0)->playMode, 0);
    const auto copy = std::dynamic_pointer_cast<ZvImageElement>(cloneElement(image));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->guid(), image->guid());
    for (int i : {0, 1}) {
        EXPECT_EQ(copy->playSettings(i)->playMode, 1);
        EXPECT_EQ(copy->playSettings(i)->modeEnd, 0);
    }
    EXPECT_EQ(copy->getWidth(), 10);

    // Type 3 with four frames shows that the clone takes over the code and the frame count and
    // does not fall back to an ordinary image of type 2.
    pt::wptree node = typedNode(L"3");
    node.put(L"<xmlattr>.frames", 4);
    const auto animated = createElementFromXml(node);
    const auto animatedCopy = std::dynamic_pointer_cast<ZvImageElement>(cloneElement(animated));
    ASSERT_TRUE(animatedCopy);
    EXPECT_EQ(animatedCopy->getType(), 3);
    EXPECT_EQ(animatedCopy->frames(), 4);
    EXPECT_NE(animatedCopy->guid(), animated->guid());

    // A video already ending by play count keeps its modes.
    auto video = std::make_shared<ZvVideoElement>(L"/m/v.mp4", 1920, 1080, 5);
    video->setTotalTime(5000);
    video->setFrameRate(29.97);
    // Unlike the image above, whose play mode changed from 0 to 1, this source already has modeEnd
    // 1, and both of its values must reach the copy.
    for (int i : {0, 1}) {
        video->playSettings(i)->playMode = 2;
        video->playSettings(i)->modeEnd = 1;
    }
    const auto videoCopy = std::dynamic_pointer_cast<ZvVideoElement>(cloneElement(video));
    ASSERT_TRUE(videoCopy);
    EXPECT_EQ(videoCopy->playSettings(0)->playMode, 2);
    EXPECT_EQ(videoCopy->playSettings(1)->modeEnd, 1);
    EXPECT_EQ(videoCopy->totalTime(), 5000);
    EXPECT_EQ(videoCopy->frameRate(), 60.0); // not copied

    // Measured against the count at the start, since other captions may be alive already.
    const int captions = liveCaptionCount;
    {
        auto caption = createElementByType(6);
        auto captionCopy = cloneElement(caption);
        EXPECT_TRUE(isA<ZvSubtitleElement>(captionCopy));
        // The caption and its copy are counted once each. Copying has to raise the count just as
        // creating does, because both elements lower it when they are destroyed at the end of this
        // block.
        EXPECT_EQ(liveCaptionCount, captions + 2);
    }
    EXPECT_EQ(liveCaptionCount, captions);
}

TEST_F(Factory, EveryKindClones)
{
    // Folders are left out because they cannot be cloned, and image types 2 and 3 because
    // ClonesByTypeWithNewGuids covers the image class.
    for (int type : {4, 5, 6, 11, 18, 19, 20, 21, 22, 23, 24, 25, 26}) {
        pt::wptree node = typedNode(std::to_wstring(type));
        node.put(L"<xmlattr>.name", L"source");
        const auto element = createElementFromXml(node);
        ASSERT_TRUE(element) << type;
        const auto copy = cloneElement(element);
        ASSERT_TRUE(copy) << type;
        // Dereferencing gives the dynamic type, so this demands exactly the same class. A copy
        // made as a base class would fail here, while a cast to that base would let it pass.
        EXPECT_EQ(typeid(*copy), typeid(*element)) << type;
        EXPECT_EQ(copy->getType(), type);
        // The name is taken from the source even for kinds with generated names, so a cloned
        // caption is not renumbered.
        EXPECT_EQ(copy->getName(), L"source");
        EXPECT_NE(copy->guid(), element->guid());
    }
}
