/*
 * Checks the play settings record ZvElementBase: what it holds when new, how it is read from and
 * written to a property tree, what a copy takes over, and how its sound matrix is bounded. The
 * helpers build input nodes and matrix text and recognise the identity matrix, which stands when
 * no usable text is given. The last two tests cover the rules that tie playMode to modeEnd, first
 * as plain functions on integers and then through the elements.
 */
#include "elementtestsupport.h"

#include "zvrender/element/playmoderules.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelementbase.h"
#include "zvrender/elements/zvaudioelement.h"
#include "zvrender/elements/zvimageelement.h"
#include "zvrender/elements/zvvideoelement.h"
#include "zvrender/elements/zvwebelement.h"
#include "zvrender/foundation/settingsstore.h"

#include <boost/property_tree/ptree.hpp>

#include <string>

namespace pt = boost::property_tree;
using elementtest::ElementTest;

namespace {

// Takes values as text rather than numbers, so a test can hand the reader malformed input.
pt::wptree baseNode(std::initializer_list<std::pair<const wchar_t *, std::wstring>> attributes)
{
    pt::wptree node;
    for (const auto &a : attributes) node.put(std::wstring(L"<xmlattr>.") + a.first, a.second);
    return node;
}

// matrixText(3, 5) gives "5,6,7", and a count of 0 gives an empty string. There is no comma at
// either end, so callers add the stray separators they want.
std::wstring matrixText(int count, int first)
{
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        if (i) text += L",";
        text += std::to_wstring(first + i);
    }
    return text;
}

bool isIdentity(const ZvElementBase &record)
{
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (record.channel(r, c) != (r == c ? 1 : 0)) return false;
    return true;
}

} // namespace

class PlaySettings : public ElementTest
{
};

TEST_F(PlaySettings, EmptyBaseNodeReadsTheFileDefaults)
{
    // The braces matter: with pt::wptree() in their place the line would declare a function
    // instead of an object.
    const ZvElementBase record(pt::wptree{});
    EXPECT_TRUE(record.switchingFromTheBegining);
    EXPECT_EQ(record.playMode, 0);
    EXPECT_EQ(record.modeEnd, 0);   // not the constructor's 4
    EXPECT_EQ(record.playTimes, 0); // not 1
    EXPECT_EQ(record.playDuration, 60000);
    EXPECT_EQ(record.volume, 0);    // not 100
    EXPECT_EQ(record.transparency, 100);
    EXPECT_FALSE(record.soundOff);
    EXPECT_FALSE(record.keepProportion);
    EXPECT_EQ(record.entryDurtion, 0);
    EXPECT_EQ(record.exitDuration, 0);
    EXPECT_FALSE(record.lock);
    EXPECT_EQ(record.playState, 10);
    EXPECT_EQ(record.openState, 20);
    EXPECT_TRUE(isIdentity(record));
    ASSERT_TRUE(record.soundMap());
    EXPECT_EQ(record.soundMap()->guid(), elementtest::kSoundMapGuid);
}

TEST_F(PlaySettings, NewRecordHasTheConstructorDefaults)
{
    // A default-constructed record differs from one read from an empty node: here modeEnd is 4,
    // playTimes 1 and volume 100, where the reader gives 0 for all three.
    const ZvElementBase record;
    EXPECT_EQ(record.playMode, 0);
    EXPECT_EQ(record.modeEnd, 4);
    EXPECT_EQ(record.playTimes, 1);
    EXPECT_EQ(record.volume, 100);
    EXPECT_TRUE(isIdentity(record));
    ASSERT_TRUE(record.soundMap());
    EXPECT_EQ(record.soundMap()->guid(), elementtest::kSoundMapGuid);
}

TEST_F(PlaySettings, SoundChannelsTakeOnlyAWholeConvertibleMatrix)
{
    struct Case
    {
        const char *what;
        std::wstring text;
        bool replaced;
    };
    std::wstring withLetters = matrixText(64, 0);
    // The commas in the search text make it match the whole value 5, not a digit inside 15 or 50.
    // The count of values stays at 64.
    withLetters.replace(withLetters.find(L",5,"), 3, L",x,");
    // With 63 good values after the bad one the count is right, so only the conversion can cause
    // the refusal.
    std::wstring outOfRange = L"99999999999," + matrixText(63, 1);
    std::wstring justBeyond = L"2147483648," + matrixText(63, 1);
    std::wstring signAlone = matrixText(63, 0) + L",-";
    std::wstring blankAfterSign = L"- 1," + matrixText(63, 1);
    std::wstring blankPiece = matrixText(32, 0) + L", ," + matrixText(31, 33);
    const Case cases[] = {
        {"63 values", matrixText(63, 0), false},
        {"65 values", matrixText(65, 0), false},
        {"64 values", matrixText(64, 0), true},
        {"64 values, one not a number", withLetters, false},
        {"64 values, one beyond int", outOfRange, false},
        {"64 values, one just beyond int", justBeyond, false},
        {"64 values, the last a sign alone", signAlone, false},
        {"64 values, a blank after a sign", blankAfterSign, false},
        {"64 places, one blank", blankPiece, false},
        {"64 values and a comma", matrixText(64, 0) + L",", false},
        {"a comma and 64 values", L"," + matrixText(64, 0), false},
        {"empty", L"", false},
    };
    for (const Case &c : cases) {
        const ZvElementBase record(baseNode({{L"soundChannels", c.text}}));
        // Row r, column c takes the value 8 * r + c: (1, 0) is the ninth value, 8, and (7, 7) is
        // the last, 63. A refused text must leave the whole identity matrix, not a partly filled
        // one.
        if (c.replaced) {
            EXPECT_EQ(record.channel(0, 0), 0) << c.what;
            EXPECT_EQ(record.channel(0, 7), 7) << c.what;
            EXPECT_EQ(record.channel(1, 0), 8) << c.what; // row by row
            EXPECT_EQ(record.channel(7, 7), 63) << c.what;
        } else {
            EXPECT_TRUE(isIdentity(record)) << c.what;
        }
    }
    // The standard integer conversion: blanks before, a sign, trailing characters ignored.
    std::wstring loose = L" -3,+4,5abc";
    // Three values are given above, and the loop adds 61 zeros to reach the 64 the reader demands.
    for (int i = 3; i < 64; ++i) loose += L",0";
    const ZvElementBase record(baseNode({{L"soundChannels", loose}}));
    EXPECT_EQ(record.channel(0, 0), -3);
    EXPECT_EQ(record.channel(0, 1), 4);
    EXPECT_EQ(record.channel(0, 2), 5);

    // The ends of int are values like any other.
    std::wstring ends = L"-2147483648,\t2147483647";
    for (int i = 2; i < 64; ++i) ends += L",0";
    const ZvElementBase extremes(baseNode({{L"soundChannels", ends}}));
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
    // literal would give a wider type.
    EXPECT_EQ(extremes.channel(0, 0), -2147483647 - 1);
    EXPECT_EQ(extremes.channel(0, 1), 2147483647);
    EXPECT_EQ(extremes.channel(7, 7), 0);
}

TEST_F(PlaySettings, MalformedNumbersTakeTheirDefaults)
{
    // These attributes must convert as a whole: "8O" ends in a letter and gives the default 0, not
    // 8, unlike the matrix pieces, where trailing characters are ignored. 70000 does convert and
    // is then cut to 16 bits: 70000 - 65536 = 4464.
    const ZvElementBase record(baseNode({{L"playMode", L"two"}, {L"volume", L"8O"}, {L"transparency", L"70000"},
                                         {L"playDuration", L""}, {L"soundOff", L"1"}, {L"lock", L"-5"}}));
    EXPECT_EQ(record.playMode, 0);
    EXPECT_EQ(record.volume, 0);
    EXPECT_EQ(record.transparency, 4464); // the low 16 bits of 70000
    EXPECT_EQ(record.playDuration, 60000);
    EXPECT_TRUE(record.soundOff);
    EXPECT_TRUE(record.lock); // any non-zero number
}

TEST_F(PlaySettings, SoundMapGuidFindsItsMapOrFallsBackToTheFirst)
{
    // A second map is needed so that finding a map by guid can be told from falling back to the
    // first one.
    SoundChannelMapPtr second = settingsInstance().addSoundMap();
    const ZvElementBase named(baseNode({{L"soundMapGuid", second->guid()}}));
    EXPECT_EQ(named.soundMap(), second);
    const ZvElementBase unknown(baseNode({{L"soundMapGuid", L"no such map"}}));
    EXPECT_EQ(unknown.soundMap()->guid(), elementtest::kSoundMapGuid);
}

TEST_F(PlaySettings, WrittenRecordReadsBackWithItsStoredFields)
{
    // The stored fields get values that differ from those the reader uses for an absent attribute,
    // so a field that save left out would show up as a mismatch.
    ZvElementBase record;
    record.switchingFromTheBegining = false;
    record.playMode = 2;
    record.modeEnd = 3;
    record.playTimes = 7;
    record.playDuration = 12345;
    record.volume = 80;
    record.transparency = 55;
    record.soundOff = true;
    record.keepProportion = true;
    record.entryDurtion = 300;
    record.exitDuration = 700;
    record.lock = true;
    record.setChannel(2, 5, -4);
    record.started = true;
    record.endHandled = true;
    record.playState = 12;
    record.openState = 22;

    pt::wptree node;
    record.save(node);
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.soundMapGuid"), elementtest::kSoundMapGuid);
    const ZvElementBase back(node);
    EXPECT_FALSE(back.switchingFromTheBegining);
    EXPECT_EQ(back.playMode, 2);
    EXPECT_EQ(back.modeEnd, 3);
    EXPECT_EQ(back.playTimes, 7);
    EXPECT_EQ(back.playDuration, 12345);
    EXPECT_EQ(back.volume, 80);
    EXPECT_EQ(back.transparency, 55);
    EXPECT_TRUE(back.soundOff);
    EXPECT_TRUE(back.keepProportion);
    EXPECT_EQ(back.entryDurtion, 300);
    EXPECT_EQ(back.exitDuration, 700);
    EXPECT_TRUE(back.lock);
    EXPECT_EQ(back.channel(2, 5), -4);
    EXPECT_EQ(back.channel(2, 2), 1);
    EXPECT_EQ(back.soundMap(), record.soundMap());
    // Run-time fields are not stored.
    EXPECT_FALSE(back.started);
    EXPECT_FALSE(back.endHandled);
    EXPECT_EQ(back.playState, 10);
    EXPECT_EQ(back.openState, 20);
}

TEST_F(PlaySettings, FieldCopyKeepsTransparencyAndRunStates)
{
    auto source = std::make_shared<ZvElementBase>();
    source->playMode = 1;
    source->volume = 30;
    source->transparency = 40;
    source->playState = 12;
    source->openState = 22;
    source->started = true;
    source->setChannel(0, 1, 9);
    ZvElementBase target;
    target.transparency = 90;
    target.playState = 13;
    // Set here and left false in the source: the false expected below shows that copying
    // overwrites this field too, and does not merely add what the source has set.
    target.endHandled = true;
    target.copyFrom(source);
    EXPECT_EQ(target.playMode, 1);
    EXPECT_EQ(target.volume, 30);
    EXPECT_TRUE(target.started);
    EXPECT_EQ(target.channel(0, 1), 9);
    EXPECT_EQ(target.transparency, 90);
    EXPECT_EQ(target.playState, 13);
    EXPECT_FALSE(target.endHandled);

    // Constructing from a pointer ends with the defaults plus the field copy, so transparency is
    // 100 rather than the source's 40 and playState 10 rather than 12.
    const ZvElementBase copy(source);
    EXPECT_EQ(copy.volume, 30);
    EXPECT_EQ(copy.transparency, 100); // left out of the field copy: the default
    EXPECT_EQ(copy.playState, 10);
}

TEST_F(PlaySettings, EffectiveVolumeAndMatrixBounds)
{
    ZvElementBase record;
    record.volume = 80;
    EXPECT_EQ(record.effectiveVolume(), 80);
    record.soundOff = true;
    EXPECT_EQ(record.effectiveVolume(), 0);

    // A 16-channel medium or a map with more outputs than the matrix must stay inside it.
    record.setChannel(8, 0, 5);
    // Writes outside 0 to 7 are ignored and reads there give 0, in either index.
    record.setChannel(0, -1, 5);
    EXPECT_EQ(record.channel(8, 0), 0);
    EXPECT_EQ(record.channel(-1, 3), 0);
    EXPECT_TRUE(isIdentity(record));
    EXPECT_EQ(ZvElementBase::clampChannelCount(16), 8);
    EXPECT_EQ(ZvElementBase::clampChannelCount(-2), 0);
    EXPECT_EQ(ZvElementBase::clampChannelCount(6), 6);
}

TEST_F(PlaySettings, RuleTables)
{
    struct Case
    {
        const char *rule;
        bool endRule;
        int value, playMode, modeEnd;
        int expectPlayMode, expectModeEnd;
    };
    // The values that belong together are playMode 0 with modeEnd 4, 1 with 3, and 2 with 0;
    // setting one pulls the other along. For media, asking for mode 2 at 0/4 gives 2/0. The still
    // rows use only the first two pairs, and a refused value leaves both numbers alone.
    const Case cases[] = {
        {"media", false, 0, 2, 0, 0, 4},
        {"media", false, 2, 0, 4, 2, 0},
        {"media", false, 1, 2, 3, 1, 3},
        {"media", false, 2, 2, 4, 2, 4}, // same mode: nothing
        {"media", true, 0, 0, 4, 2, 0},
        {"media", true, 4, 2, 0, 0, 4},
        {"media", true, 3, 1, 0, 1, 3},
        {"still", false, 2, 0, 4, 0, 4}, // refused
        {"still", false, 1, 0, 4, 1, 0},
        {"still", true, 1, 0, 4, 0, 4}, // refused
        {"still", true, 3, 0, 4, 1, 3},
        {"still", true, 4, 1, 0, 0, 4},
    };
    for (const Case &c : cases) {
        // The rules change both arguments in place, so each row works on copies.
        int playMode = c.playMode, modeEnd = c.modeEnd;
        const bool media = std::string(c.rule) == "media";
        if (c.endRule) (media ? applyMediaModeEndRule : applyStillModeEndRule)(c.value, playMode, modeEnd);
        else (media ? applyMediaPlayModeRule : applyStillPlayModeRule)(c.value, playMode, modeEnd);
        EXPECT_EQ(playMode, c.expectPlayMode) << c.rule << (c.endRule ? " end " : " mode ") << c.value;
        EXPECT_EQ(modeEnd, c.expectModeEnd) << c.rule << (c.endRule ? " end " : " mode ") << c.value;
    }
}

TEST_F(PlaySettings, ElementsApplyTheirClassRule)
{
    auto video = std::make_shared<ZvVideoElement>(L"/m/v.mp4", 10, 10, 5);
    // The second argument selects the settings record that playSettings reads back: the video uses
    // record 0, the image record 1.
    video->setPlayMode(0, 0);
    EXPECT_EQ(video->playSettings(0)->modeEnd, 4);
    video->setModeEnd(0, 0);
    EXPECT_EQ(video->playSettings(0)->playMode, 2);

    auto image = std::make_shared<ZvImageElement>(L"/m/a.png", 10, 10, 1);
    image->setPlayMode(2, 1);
    EXPECT_EQ(image->playSettings(1)->playMode, 0);
    image->setModeEnd(1, 1);
    EXPECT_EQ(image->playSettings(1)->modeEnd, 4);

    auto web = std::make_shared<ZvWebElement>(L"https://example.org/");
    web->setModeEnd(3, 0);
    EXPECT_EQ(web->playSettings(0)->playMode, 1);

    // The folder and the base class apply no rule.
    auto plain = std::make_shared<ZvElement>(ZV_ELEMENT_FOLDER);
    // The request for mode 2 has no effect at all here, rather than being stored without adjusting
    // modeEnd.
    plain->setPlayMode(2, 0);
    EXPECT_EQ(plain->playSettings(0)->playMode, 0);
}
