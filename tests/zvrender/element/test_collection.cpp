/*
 * Checks lists of elements: how a list maps one timeline onto its children, passes playback calls
 * and settings down to them, and copies, saves and loads itself, and how the registry names,
 * orders and stores such lists. Many play-list tests use children whose duration, position and
 * finished flag the test sets, and then compare the calls those children recorded. A list keeps a
 * current child and play settings for each of the canvas indexes 0 and 1, so many checks look at
 * one index while the other must stay as it was. The engine language and the signal and image
 * hooks are globals that tests replace before they call the list.
 */
#include "elementtestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/elementxml.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/elements/zvimageelement.h"
#include "zvrender/elements/zvvideoelement.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/project/currentscenes.h"

#include <boost/property_tree/ptree.hpp>

#include <QFile>

#include <string>
#include <vector>

namespace pt = boost::property_tree;
using elementtest::ElementTest;

namespace {

// A child whose answers the test sets and whose calls it reads.
class Child : public ZvElement
{
public:
    // The path is a mere label here, since none of the overrides below opens it.
    Child(int durationMs, const std::wstring &name) : ZvElement(ZV_ELEMENT_VIDEO, L"/m/" + name), duration(durationMs) {}
    int getDuration(int) const override { return duration; }
    int getPosition(int) const override { return position; }
    // True means the child still plays; false tells the list that it is over and the next child is
    // due.
    bool beginPlay(int) override { return !finished; }
    bool supportsStopLastFrame() const override { return stopsOnLastFrame; }
    ModeOptions getModeOptions() const override { return modes; }
    void prepare(int i) override { calls.push_back("prepare " + std::to_string(i)); }
    void play(int i) override { calls.push_back("play " + std::to_string(i)); }
    void stop(int i, bool r, bool l) override
    {
        // The two flags print as digits side by side: stop(1, true, false) is recorded as "stop 1
        // 10".
        calls.push_back("stop " + std::to_string(i) + " " + std::to_string(r) + std::to_string(l));
    }
    void seek(int i, int ms) override { calls.push_back("seek " + std::to_string(i) + " " + std::to_string(ms)); }
    bool render(const std::shared_ptr<ZvD3DBuffer> &, const std::shared_ptr<ZvD3DData> &, int, int t, int b, int s,
                int c) override
    {
        // The canvas index is left out, so the record shows just the four values after it, as the
        // list passed them on.
        calls.push_back("render " + std::to_string(t) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                        std::to_string(c));
        return true;
    }

    int duration;
    int position = 0;
    // Stays as the test set it. play() does not reset it, so a list that comes round to this child
    // again finds it finished at once.
    bool finished = false;
    bool stopsOnLastFrame = true;
    ModeOptions modes;
    // In call order and without a lock, because these tests drive their lists directly on the
    // test's own thread.
    std::vector<std::string> calls;
};

std::shared_ptr<Child> child(int ms, const std::wstring &name = L"c")
{
    return std::make_shared<Child>(ms, name);
}

// Builds the list inside a shared pointer, because appendChild links each child to its parent and
// throws when no shared pointer owns the list yet.
std::shared_ptr<ZvCollectionElement> listOf(const std::vector<std::shared_ptr<ZvElement>> &children)
{
    auto list = std::make_shared<ZvCollectionElement>(std::wstring());
    for (const auto &c : children) list->appendChild(c);
    return list;
}

// Swaps the record out, so that the next check sees just the calls made after this one.
std::vector<std::string> takeCalls(const std::shared_ptr<Child> &c)
{
    std::vector<std::string> out;
    out.swap(c->calls);
    return out;
}

// Names come in registry order, so one comparison checks both which lists are there and how they
// are sorted.
std::vector<std::wstring> registryNames()
{
    std::vector<std::wstring> out;
    for (const auto &c : CollectionRegistry::instance().collections()) out.push_back(c->getName());
    return out;
}

} // namespace

class PlayList : public ElementTest
{
};

TEST_F(PlayList, TimelineSumsTheChildren)
{
    const auto list = listOf({child(10000), child(20000), child(30000)});
    for (int i : {0, 1}) {
        EXPECT_EQ(list->getDuration(i), 60000);
        // Each end is the running sum: 10000, then 10000 + 20000 = 30000, then 30000 + 30000 =
        // 60000.
        EXPECT_EQ(list->childEnds(i), (std::vector<int>{10000, 30000, 60000}));
    }
    EXPECT_EQ(list->getDurationText(), L"00:01:00");
    // 100 hours show as three digits; the hours neither wrap nor get cut to two places.
    EXPECT_EQ(durationText(100LL * 3600000), L"100:00:00");
    // 3723 seconds are 3600 + 2 * 60 + 3.
    EXPECT_EQ(durationText(3723000), L"01:02:03");
}

TEST_F(PlayList, SeeksByTimeAcrossChildren)
{
    auto a = child(10000, L"a"), b = child(20000, L"b"), c = child(30000, L"c");
    const auto list = listOf({a, b, c});
    // A change of child can call this hook; an empty one keeps the signal out of the test.
    zoneSignalHook = [](int) {};
    struct Case
    {
        int position;
        int child;
        int offset;
    };
    // Positions wrap around the total of 60000. 65000 becomes 5000 in a, and 120000 becomes 0.
    // -1000 becomes 59000, which is 29000 into c after the 30000 that a and b take up. 30000
    // itself is the last moment of b, 20000 into it, and not the start of c.
    const Case cases[] = {
        {65000, 0, 5000}, {30000, 1, 20000}, // the end of a child stays on that child
        {0, 0, 0},        {10001, 1, 1},     {59999, 2, 29999}, {-1000, 2, 29000}, {120000, 0, 0},
    };
    const std::shared_ptr<Child> children[] = {a, b, c};
    for (const Case &k : cases) {
        // Every child is cleared, so that a seek recorded in the case before cannot satisfy this
        // one.
        for (const auto &x : children) x->calls.clear();
        list->seek(0, k.position);
        EXPECT_EQ(list->currentElementIndex(0), k.child) << k.position;
        const auto &calls = children[k.child]->calls;
        ASSERT_FALSE(calls.empty()) << k.position;
        // Compares the last call alone, because a change of child may record other calls ahead of
        // the seek.
        EXPECT_EQ(calls.back(), "seek 0 " + std::to_string(k.offset)) << k.position;
    }
}

TEST_F(PlayList, PositionCountsTheChildrenBefore)
{
    auto a = child(10000), b = child(20000);
    const auto list = listOf({a, b});
    zoneSignalHook = [](int) {};
    b->position = 4000;
    list->switchToChild(0, 1);
    // The whole of a, 10000, plus the 4000 that b reports for itself.
    EXPECT_EQ(list->getPosition(0), 14000);
    EXPECT_EQ(list->getPosition(1), 0 + a->position); // index 1 is still on the first child
}

TEST_F(PlayList, AdvancesAndFinishesByPlayCount)
{
    auto a = child(1000, L"a"), b = child(1000, L"b");
    const auto list = listOf({a, b});
    zoneSignalHook = [](int) {};
    list->setModeEnd(0, 1);       // any end mode but loop: play mode 2
    // Two passes through the children are allowed before the list counts as finished.
    list->playSettings(1)->playTimes = 2;
    ASSERT_EQ(list->playSettings(1)->playMode, 2);
    list->play(1);
    // Drops what play() recorded, so that the comparisons below begin with the advance itself.
    takeCalls(a);

    EXPECT_TRUE(list->beginPlay(1)); // a plays on
    a->finished = true;
    EXPECT_TRUE(list->beginPlay(1)); // a finished: b
    EXPECT_EQ(list->currentElementIndex(1), 1);
    // The child being left is stopped with the first flag set and the second clear, unlike the
    // stop of the whole list, which passes on the flags it was given.
    EXPECT_EQ(takeCalls(a), (std::vector<std::string>{"stop 1 10"}));
    // The next child must be prepared before it is played.
    EXPECT_EQ(takeCalls(b), (std::vector<std::string>{"prepare 1", "play 1"}));
    b->finished = true;
    EXPECT_TRUE(list->beginPlay(1)); // the first pass ends: back to a
    EXPECT_EQ(list->currentElementIndex(1), 0);
    // The count rises when the last child ends, not when the first one starts again. One of two
    // passes is done, so the list is not finished yet.
    EXPECT_EQ(list->playCount(1), 1);
    EXPECT_FALSE(list->isFinished(1));
    EXPECT_TRUE(list->beginPlay(1)); // a is still finished: b
    // b is still marked finished too, so this call ends the pass at once: the count reaches 2,
    // equal to playTimes, and the answer turns false.
    EXPECT_FALSE(list->beginPlay(1)); // the second pass ends the list
    EXPECT_EQ(list->playCount(1), 2);
    EXPECT_EQ(list->currentElementIndex(1), 1); // it stays on its last child
    EXPECT_TRUE(list->isFinished(1));

    // Play mode 0 never finishes.
    list->setModeEnd(4, 1);
    ASSERT_EQ(list->playSettings(1)->playMode, 0);
    EXPECT_FALSE(list->isFinished(1));
    // The list stands on its finished last child with its passes used up; in play mode 0 it still
    // goes round to a.
    EXPECT_TRUE(list->beginPlay(1));
    EXPECT_EQ(list->currentElementIndex(1), 0);
}

TEST_F(PlayList, ModeRules)
{
    auto still = std::make_shared<ZvImageElement>(L"/m/p.png", 10, 10, 1);
    auto video = std::make_shared<ZvVideoElement>(L"/m/v.mp4", 10, 10, 5);
    // The lists hold the same two elements and differ in which comes last, because the last child
    // decides which end modes a list takes.
    const auto pictures = listOf({video, still});
    const auto videos = listOf({still, video});

    pictures->setPlayMode(1, 0);
    EXPECT_EQ(pictures->playSettings(0)->playMode, 0); // by duration: refused
    pictures->setPlayMode(2, 0);
    EXPECT_EQ(pictures->playSettings(0)->playMode, 2);
    // The two settings move together: play mode 2 goes with end mode 0 here, and setting end mode
    // 4 below brings play mode 0 back.
    EXPECT_EQ(pictures->playSettings(0)->modeEnd, 0);
    pictures->setModeEnd(4, 0);
    EXPECT_EQ(pictures->playSettings(0)->playMode, 0);
    EXPECT_EQ(pictures->playSettings(0)->modeEnd, 4);

    pictures->setModeEnd(1, 1); // the last child is a still picture
    // End mode 1 is not taken over when a still picture comes last; the setting reads 4, the
    // looping mode. The same request works below, where the video is last.
    EXPECT_EQ(pictures->playSettings(1)->modeEnd, 4);
    videos->setModeEnd(1, 1);
    EXPECT_EQ(videos->playSettings(1)->modeEnd, 1);
    EXPECT_EQ(videos->playSettings(1)->playMode, 2);
    videos->setModeEnd(3, 1);
    EXPECT_EQ(videos->playSettings(1)->modeEnd, 3);
    EXPECT_EQ(videos->playSettings(1)->playMode, 2);
}

TEST_F(PlayList, ModeOptionsMergeByPosition)
{
    auto a = child(1), b = child(1), c = child(1);
    a->modes = {{0, true}, {1, false}, {2, false}, {3, false}};
    b->modes = {{0, false}, {1, true}};
    c->modes = {{0, false}, {1, false}, {2, false}, {3, true}, {4, true}};
    // A flag is on when it is on in at least one child at that position: position 1 is true
    // through b alone, position 3 through c alone, and position 2 is false throughout. The result
    // has four entries, as many as the first child has, so the fifth entry of c is dropped.
    EXPECT_EQ(listOf({a, b, c})->getModeOptions(),
              (ZvElement::ModeOptions{{0, true}, {1, true}, {2, false}, {3, true}}));
    EXPECT_TRUE(listOf({})->getModeOptions().empty());
}

TEST_F(PlayList, CopiesAreNamedByLanguageWithNewChildren)
{
    auto video = std::make_shared<ZvVideoElement>(L"/m/v.mp4", 10, 10, 5);
    video->setTotalTime(5000);
    const auto list = listOf({video, std::make_shared<ZvImageElement>(L"/m/p.png", 10, 10, 1)});
    list->setName(L"Morning");
    list->playSettings(0)->volume = 40;

    const auto copy = std::make_shared<ZvCollectionElement>(list);
    // A separate step after construction, because linking the children to their parent needs the
    // shared pointer that make_shared has just finished.
    copy->init();
    EXPECT_EQ(copy->getName(), L"Morning_Copy");
    EXPECT_NE(copy->guid(), list->guid());
    EXPECT_EQ(copy->playSettings(0)->volume, 40);
    ASSERT_EQ(copy->elements().size(), 2u);
    EXPECT_NE(copy->elements()[0], video);
    // The copy holds new elements with guids of their own, so changing a child of the copy leaves
    // the original list alone.
    EXPECT_NE(copy->elements()[0]->guid(), video->guid());
    EXPECT_EQ(copy->elements()[0]->parent(), copy);
    EXPECT_EQ(copy->elements()[0]->playSettings(0)->playMode, 1); // copies end by duration

    engineLanguage = 4;
    // Language 4 adds no suffix. The name is already set by the constructor, so these copies need
    // no init() for this check.
    EXPECT_EQ(std::make_shared<ZvCollectionElement>(list)->getName(), L"Morning");
    engineLanguage = 0;
    EXPECT_EQ(std::make_shared<ZvCollectionElement>(list)->getName(), L"Morning_副本");
}

TEST_F(PlayList, VolumeAndMuteReachTheChildren)
{
    auto a = child(1), b = child(1);
    a->playSettings(0)->volume = 70;
    b->playSettings(0)->volume = 20;
    const auto list = listOf({a, b});
    list->setVolume(0, 50, 999);
    EXPECT_EQ(list->playSettings(0)->volume, 50);
    EXPECT_EQ(a->playSettings(0)->volume, 70); // each child keeps its own volume
    EXPECT_EQ(b->playSettings(0)->volume, 20);
    // A negative volume is ignored and the former 50 stays.
    list->setVolume(0, -1, 0);
    EXPECT_EQ(list->playSettings(0)->volume, 50);

    // Unlike the volume, mute is passed down to every child, but just for the index given.
    list->setSoundOff(1, true);
    EXPECT_TRUE(a->playSettings(1)->soundOff);
    EXPECT_TRUE(b->playSettings(1)->soundOff);
    auto late = child(1);
    list->appendChild(late); // takes the list's mute flag
    EXPECT_TRUE(late->playSettings(1)->soundOff);
    // Index 0 of the list was not muted, so the late child is muted on index 1 alone.
    EXPECT_FALSE(late->playSettings(0)->soundOff);
    EXPECT_EQ(late->parent(), list);
}

TEST_F(PlayList, SwitchingSignalsAndForwarding)
{
    auto a = child(1000, L"a"), b = child(1000, L"b");
    const auto list = listOf({a, b});
    std::vector<int> emitted;
    zoneSignalHook = [&](int code) { emitted.push_back(code); };
    list->switchChild(1, 1);
    list->switchChild(1, 1); // already current: only the signal
    // Both calls signal, the second one too although the child did not change. The records below
    // show a single stop and a single prepare.
    EXPECT_EQ(emitted, (std::vector<int>{1, 1}));
    EXPECT_EQ(takeCalls(a), (std::vector<std::string>{"stop 1 10"}));
    // switchChild prepares the new child without playing it; starting it is left to a play call.
    EXPECT_EQ(takeCalls(b), (std::vector<std::string>{"prepare 1"}));

    EXPECT_TRUE(list->render(nullptr, nullptr, 1, 80, 10, 20, 30));
    // The list passes on its first value, 80, and puts 50 in place of the 10, 20 and 30 it was
    // given.
    EXPECT_EQ(takeCalls(b), (std::vector<std::string>{"render 80 50 50 50"}));

    list->stop(1, true, true);
    // Stopping the list sends it back to its first child, after the child that was current, b, got
    // the stop.
    EXPECT_EQ(list->currentElementIndex(1), 0);
    EXPECT_EQ(takeCalls(b), (std::vector<std::string>{"stop 1 11"}));

    // The real-time canvas takes over the pre-compilation canvas's child and settings.
    list->switchToChild(1, 1);
    list->playSettings(1)->soundOff = true;
    list->syncPlaySettings();
    EXPECT_EQ(list->currentElementIndex(0), 1);
    // The flag was written straight into the list's settings for index 1, past setSoundOff, yet
    // the sync must still carry it to index 0 of the children.
    EXPECT_TRUE(a->playSettings(0)->soundOff);
}

TEST_F(PlayList, EmptyAndZeroLengthListsAreSafe)
{
    zoneSignalHook = [](int) {};
    const auto empty = listOf({});
    empty->prepare(0);
    empty->play(0);
    empty->seek(0, 5000);
    empty->seekChild(0, 3, 10);
    empty->switchToChild(0, 7);
    empty->stop(0, true, true);
    EXPECT_FALSE(empty->render(nullptr, nullptr, 0, 100, 50, 50, 50));
    // An empty list answers that it is still playing, so it does not report an end to its caller.
    EXPECT_TRUE(empty->beginPlay(0));
    EXPECT_EQ(empty->getPosition(0), 0);
    EXPECT_EQ(empty->getDuration(0), 0);
    EXPECT_FALSE(empty->currentElement(0));
    EXPECT_FALSE(empty->supportsStopLastFrame());

    auto a = child(0), b = child(0);
    // A different case from the empty list: there are children to call, but no length to wrap a
    // position around.
    const auto zero = listOf({a, b});
    zero->seek(1, 12345); // a total of 0 seeks nowhere
    EXPECT_TRUE(a->calls.empty());
    EXPECT_TRUE(b->calls.empty());
}

TEST_F(PlayList, ChildrenAreLinkedOnlyThroughASharedPointer)
{
    ZvCollectionElement unshared{std::wstring()};
    EXPECT_THROW(unshared.appendChild(child(1)), std::bad_weak_ptr);
    // The failed append must leave nothing behind, or the list would hold a child that has no
    // parent.
    EXPECT_TRUE(unshared.elements().empty());
    EXPECT_THROW(unshared.init(), std::bad_weak_ptr);
}

TEST_F(PlayList, XmlFormAndLoading)
{
    auto video = std::make_shared<ZvVideoElement>(L"/m/v.mp4", 640, 480, 5);
    video->setTotalTime(8000);
    const auto list = listOf({video, std::make_shared<ZvImageElement>(L"/m/p.png", 10, 10, 1)});
    list->switchToChild(1, 1);
    pt::wptree node;
    list->save(node);
    std::vector<std::wstring> order;
    // The tree keeps its attributes in the order they were added, so this checks the order in
    // which they are written out.
    for (const auto &a : node.get_child(L"<xmlattr>")) order.push_back(a.first);
    EXPECT_EQ(std::vector<std::wstring>(order.end() - 4, order.end()),
              (std::vector<std::wstring>{L"currentElement0", L"currentElement1", L"playCount0", L"playCount1"}));
    EXPECT_EQ(node.get_child(L"elements").count(L"element"), 2u);

    auto back = std::make_shared<ZvCollectionElement>(node);
    back->init();
    // Loading keeps the guid, while copying makes a new one.
    EXPECT_EQ(back->guid(), list->guid());
    EXPECT_EQ(back->currentElementIndex(1), 1);
    ASSERT_EQ(back->elements().size(), 2u);
    EXPECT_EQ(back->elements()[0]->getWidth(), 640);
    EXPECT_EQ(back->elements()[0]->parent(), back);
    // The video brings its 8000; the picture, which was given no time of its own, counts for 6000.
    EXPECT_EQ(back->getDuration(0), 8000 + 6000);

    pt::wptree bare;
    bare.put(L"<xmlattr>.currentElement0", 5); // beyond the (missing) children
    const auto none = std::make_shared<ZvCollectionElement>(bare);
    EXPECT_TRUE(none->elements().empty());
    EXPECT_EQ(none->getDuration(0), 0);
    // With no children to point at, the stored 5 falls back to 0.
    EXPECT_EQ(none->currentElementIndex(0), 0);
}

TEST_F(PlayList, ThumbnailIsComposedOnceAndDeletedOnlyWhereTheListNamesIt)
{
    auto a = child(1), b = child(1);
    a->setThumb(L"/t/a.jpg");
    b->setThumb(L"/t/b.jpg");
    const auto list = listOf({a, b});
    std::vector<std::list<std::wstring>> calls;
    composeImages = [&](const std::list<std::wstring> &paths, int w, int h, const std::wstring &target) {
        calls.push_back(paths);
        EXPECT_EQ(w, 85);
        EXPECT_EQ(h, 65);
        // Writes a real file, because the second makeThumbnail() finds the picture on disk and
        // composes nothing.
        testenv::writeFile(QString::fromStdWString(target), "jpg");
    };
    list->makeThumbnail();
    // The list's own picture is named after its guid inside the data root. That name marks the one
    // file the list may delete.
    const std::wstring own = dataRoot() + L"thumbnail/" + list->guid() + L".jpg";
    EXPECT_EQ(list->thumb(), own);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::list<std::wstring>{L"/t/a.jpg", L"/t/b.jpg"}));
    list->makeThumbnail();
    EXPECT_EQ(calls.size(), 1u); // an existing picture is kept

    EXPECT_TRUE(list->setElements({b}));
    // New children make the composed picture out of date, so it is removed.
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(own)));
    EXPECT_EQ(list->getDuration(0), 1);

    // A thumbnail path from a file never leads to a deletion.
    const QString outside = tmp.filePath("precious.jpg");
    testenv::writeFile(outside, "keep me");
    list->setThumb(outside.toStdWString());
    // The same kind of change that deleted the list's own picture above.
    list->setElements({a, b});
    EXPECT_TRUE(QFile::exists(outside));
}

class Registry : public ElementTest
{
protected:
    CollectionRegistry &registry = CollectionRegistry::instance();
    // Makes new videos at each call, since a child knows one parent and lists must not share them.
    // Their 1000 and 2000 add up to lists of 3000.
    std::vector<std::shared_ptr<ZvElement>> some()
    {
        std::vector<std::shared_ptr<ZvElement>> videos;
        for (int ms : {1000, 2000}) {
            auto video = std::make_shared<ZvVideoElement>(L"/m/v" + std::to_wstring(ms) + L".mp4", 10, 10, 5);
            video->setTotalTime(ms);
            videos.push_back(video);
        }
        return videos;
    }
};

TEST_F(Registry, DefaultNamesTakeTheFirstFreeNumber)
{
    EXPECT_EQ(defaultPlaylistName(), L"playlist1");
    registry.createCollection(some(), L"playlist1", L"");
    registry.createCollection(some(), L"playlist3", L"");
    // 1 and 3 are taken, so the gap at 2 is filled before 4 is tried.
    EXPECT_EQ(defaultPlaylistName(), L"playlist2");
    engineLanguage = 4;
    // An empty name asks for the default one. Numbers are counted per word, so the English lists
    // above do not push this one past 1.
    EXPECT_EQ(registry.createCollection(some(), L"", L"")->getName(), L"danh sách phát1");
    engineLanguage = 7;
    EXPECT_EQ(defaultPlaylistName(), L"재생 목록1");
    engineLanguage = 0;
    EXPECT_EQ(defaultPlaylistName(), L"播放列表1");
    engineLanguage = 3;
    // Language 3 has no word in front, which leaves the bare number.
    EXPECT_EQ(defaultPlaylistName(), L"1");
}

TEST_F(Registry, CreatesListsWithTheirGuids)
{
    // A list without children is refused with a null pointer.
    EXPECT_FALSE(registry.createCollection({}, L"x", L""));
    const std::wstring given = L"4b8e2a60-1f3d-4c59-9a7e-0d2c6b1e8f34";
    const auto kept = registry.createCollection(some(), L"a", given);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->guid(), given);
    EXPECT_EQ(kept->getDuration(0), 3000);
    // New lists loop: play mode 0 with end mode 4.
    EXPECT_EQ(kept->playSettings(0)->playMode, 0);
    EXPECT_EQ(kept->playSettings(0)->modeEnd, 4);
    const auto fresh = registry.createCollection(some(), L"b", L"");
    EXPECT_TRUE(isGuidText(fresh->guid()));
    EXPECT_NE(fresh->guid(), given);
    // A guid from a peer names a thumbnail file: only the UUID form is accepted.
    EXPECT_FALSE(registry.createCollection(some(), L"c", L"../../etc/x"));
    // Neither refused call left an entry behind.
    EXPECT_EQ(registry.collections().size(), 2u);
    EXPECT_EQ(registry.findByGuid(given), kept);
    EXPECT_FALSE(registry.findByGuid(L"absent"));
}

TEST_F(Registry, CopiesMovesAndRemovals)
{
    const auto one = registry.createCollection(some(), L"one", L"");
    const auto two = registry.createCollection(some(), L"two", L"");
    const auto three = registry.createCollection(some(), L"three", L"");
    const auto copy = registry.copyCollection(two);
    ASSERT_TRUE(copy);
    // The copy goes to the end, not next to its original.
    EXPECT_EQ(registryNames(), (std::vector<std::wstring>{L"one", L"two", L"three", L"two_Copy"}));
    EXPECT_EQ(copy->elements()[0]->parent(), copy);
    // An element that is not a collection yields null.
    EXPECT_FALSE(registry.copyCollection(child(1)));

    struct Case
    {
        std::shared_ptr<ZvElement> list, anchor;
        int result;
        std::vector<std::wstring> order;
    };
    // A list moves to just before its anchor, and a null anchor means the end. The cases build on
    // each other: each order starts from the one before, and a result of -1 must leave it as it
    // was.
    const Case cases[] = {
        {three, one, 0, {L"three", L"one", L"two", L"two_Copy"}},
        {three, three, -1, {L"three", L"one", L"two", L"two_Copy"}},
        {one, nullptr, 0, {L"three", L"two", L"two_Copy", L"one"}},
        {nullptr, nullptr, -1, {L"three", L"two", L"two_Copy", L"one"}},
        {two, listOf({child(1)}), -1, {L"three", L"two", L"two_Copy", L"one"}}, // anchor not registered
    };
    for (const Case &c : cases) {
        EXPECT_EQ(registry.moveCollection(c.list, c.anchor), c.result);
        EXPECT_EQ(registryNames(), c.order);
    }

    // Removing a null list counts as done and returns 0, whereas an unknown guid below returns -1.
    EXPECT_EQ(registry.removeCollection(nullptr), 0);
    EXPECT_EQ(registry.removeByGuid(L"absent"), -1);
    EXPECT_EQ(registry.removeByGuid(two->guid()), 0);
    EXPECT_EQ(registry.removeCollection(copy), 0);
    EXPECT_EQ(registryNames(), (std::vector<std::wstring>{L"three", L"one"}));
    EXPECT_TRUE(isElementFreeInCurrentScenes(one));
}

TEST_F(Registry, LoadsAndSavesTheCollectionsNode)
{
    auto video = std::make_shared<ZvVideoElement>(L"/m/v.mp4", 10, 10, 5);
    registry.createCollection({video}, L"saved", L"");
    pt::wptree node;
    registry.saveToXml(node);
    ASSERT_EQ(node.count(L"collection"), 1u);
    // A node of another name must be skipped when loading; otherwise a third list would turn up
    // below.
    node.add_child(L"other", pt::wptree());

    registry.clear();
    // Present before the load, to show that loading adds to the registry and does not replace what
    // it holds.
    registry.createCollection(some(), L"present", L"");
    registry.loadFromXml(node);
    EXPECT_EQ(registryNames(), (std::vector<std::wstring>{L"present", L"saved"}));
    const auto loaded = registry.collections().back();
    ASSERT_EQ(loaded->elements().size(), 1u);
    EXPECT_EQ(loaded->elements()[0]->parent(), loaded);
}
