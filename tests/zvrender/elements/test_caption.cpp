// Captions: the attribute record and its file form, the worker that renders the record
// in force, the play clock, and scrolling through a real scene under Mesa.
#include "support/manualclock.h"
#include "support/testenvironment.h"
#include "liveelementtest.h"
#include "textproportions.h"
#include "support/scene/drawtestsupport.h"

#include "zvrender/elements/zveffect.h"
#include "zvrender/elements/zvsinglevbomoveeffect.h"
#include "zvrender/elements/zvstaticeffect.h"
#include "zvrender/elements/zvsubtitleelement.h"
#include "zvrender/elements/zvsubtitlethread.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"

#include <boost/property_tree/ptree.hpp>

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <pthread.h>
#include <time.h>

#include <functional>
#include <thread>

namespace pt = boost::property_tree;
using namespace drawtest;

namespace {

using testenv::threadCpuMs;
using testenv::waitUntil;

// Follows a caption from its attribute record to pixels on the screen. A test copies the record in
// force, changes it, hands it back with pushAttri and calls applyAttri, after which the box, the
// effect and the worker's next picture follow it. The worker draws on its own thread and the
// texture thread publishes the result, so tests wait on counters or on the front texture before
// they look. The play clock and the effect advance once per scene pass in beginPlay, so a test
// that makes passes by hand clears the started flag before each.
std::shared_ptr<ZvSubtitleElement> newCaption()
{
    auto caption = std::make_shared<ZvSubtitleElement>(std::wstring(), 400, 400, 1);
    caption->init();
    return caption;
}

// A caption of the given code whose box is measured from its text.
std::shared_ptr<ZvSubtitleElement> measuredCaption(const std::wstring &text, int code, int interval = 0)
{
    auto caption = newCaption();
    SubtitleElementAttri record;
    // Starting from the current record keeps the default font and the other fields not set here.
    record.copyFrom(caption->currentAttri());
    record.setText(text);
    record.effect = code;
    record.Interval = interval;
    // Red text on an opaque blue ground lets the pixel checks tell glyphs from background by two
    // colour channels.
    record.FontColor = L"#FF0000";
    record.BgColor = L"#0000FF";
    record.m_nBgColorAlpha = 255;
    // Measuring comes after the text is set and before the push, because the pushed record carries
    // the measured width and height.
    record.measureText();
    caption->pushAttri(record);
    caption->applyAttri(0);
    return caption;
}

using CaptionTest = LiveElementTest<liveCaptionCount>;

} // namespace

TEST(CaptionRecord, NewCaptionAndBareNodeDefaults)
{
    const struct
    {
        int language;
        const wchar_t *text;
    } languages[] = {{0, L"请输入内容"}, {1, L"Please enter content"}, {4, L"Vui lòng nhập nội dung"},
                     {7, L"내용을 입력하세요"}, {9, L"Please enter content"}};
    for (const auto &row : languages) {
        // The language has to be in force before the caption is made, since the default text is
        // chosen then. Code 9 gets the same English text as code 1.
        LanguageScope scope(row.language);
        auto caption = newCaption();
        const SubtitleElementAttri &a = caption->currentAttri();
        EXPECT_EQ(a.getText(), row.text) << row.language;
        EXPECT_EQ(a.FontFamily, L"宋体");
        EXPECT_EQ(a.FontSize, 40);
        EXPECT_EQ(a.FontColor, L"#FFFFFF");
        EXPECT_EQ(a.m_nFontColorAlpha, 255);
        EXPECT_EQ(a.m_nBgColorAlpha, 0);
        EXPECT_EQ(a.effect, 0);
        EXPECT_EQ(a.StayTimes, 100);
        EXPECT_EQ(a.Speed, 1);
        // -1 marks a size not known yet; it changes once a worker has rendered.
        EXPECT_EQ(caption->textWidth.load(), -1);
        EXPECT_EQ(caption->CustomWidth.load(), -1);
    }

    // A node with only the common attributes takes the file defaults.
    pt::wptree node;
    node.put(L"<xmlattr>.name", L"bare");
    // Defaults differ by origin: a caption read from a bare node has a stay time of 0, while a
    // newly made one has 100.
    auto bare = std::make_shared<ZvSubtitleElement>(node);
    bare->init();
    const SubtitleElementAttri &a = bare->currentAttri();
    EXPECT_EQ(a.effect, 0);
    EXPECT_EQ(a.StayTimes, 0);
    EXPECT_EQ(a.width, -1);
    EXPECT_EQ(a.height, -1);
    EXPECT_EQ(a.getText(), L"请输入内容");
    EXPECT_EQ(a.m_nFontColorAlpha, 255);
    EXPECT_EQ(a.m_nBgColorAlpha, 0);
    EXPECT_EQ(bare->pendingAttri().getText(), L"请输入内容") << "both records read";
}

TEST(CaptionRecord, SaveAndReadKeepEveryAttribute)
{
    auto caption = newCaption();
    // Values differ from the defaults seen above, such as size 33 against 40 and alpha 200 against
    // 255, so an attribute lost on the way cannot pass by falling back to its default.
    SubtitleElementAttri r;
    r.FontFamily = L"Noto Sans";
    r.FontSize = 33;
    r.IsBold = true;
    r.IsItalic = false;
    r.Underline = true;
    r.HAlign = 2;
    r.VAlign = 1;
    r.DisplayMode = 1;
    r.Speed = 4;
    r.Interval = 100;
    r.StayTimes = 2000;
    r.FontColor = L"#123456";
    r.BgColor = L"#ABCDEF";
    r.setText(L"Tin mới <&> \"quoted\"");
    r.effect = 7;
    r.width = 800;
    r.height = 60;
    r.m_nTextWidth = 300;
    r.m_nTextHeight = 45;
    r.m_nFontColorAlpha = 200;
    r.m_nBgColorAlpha = 17;
    // There is no applyAttri here; the push alone is enough for save to write the new values.
    caption->pushAttri(r);
    caption->textWidth.store(400);
    caption->textHeight.store(60);
    caption->CustomWidth.store(640);
    caption->CustomHeight.store(90);

    pt::wptree node;
    caption->save(node);
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.IsBold"), L"true");
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.IsItalic"), L"false");
    const std::vector<std::wstring> order = {
        L"Interval", L"StayTimes", L"Speed", L"effect", L"width", L"height", L"FontSize", L"HAlign", L"VAlign",
        L"DisplayMode", L"IsBold", L"IsItalic", L"Underline", L"FontFamily", L"FontColor", L"BgColor", L"Text",
        L"m_nTextWidth", L"m_nTextHeight", L"m_nFontColorAlpha", L"m_nBgColorAlpha", L"textWidth", L"textHeight",
        L"CustomWidth", L"CustomHeight"};
    // Collects the listed names in the order the node holds them. A missing, doubled or moved
    // attribute makes the lists differ, while attributes common to other elements are passed over.
    std::vector<std::wstring> written;
    for (const auto &attribute : node.get_child(L"<xmlattr>"))
        if (std::find(order.begin(), order.end(), attribute.first) != order.end()) written.push_back(attribute.first);
    EXPECT_EQ(written, order);

    // "1" and "0" read as booleans too.
    node.put(L"<xmlattr>.IsItalic", L"1");
    // init is not called, so the record must already be complete after construction.
    auto back = std::make_shared<ZvSubtitleElement>(node);
    const SubtitleElementAttri &b = back->currentAttri();
    EXPECT_EQ(b.FontFamily, r.FontFamily);
    EXPECT_EQ(b.FontSize, 33);
    EXPECT_TRUE(b.IsBold);
    // Saved as false and then overwritten with "1" in the node, so true here comes from reading
    // the digit form.
    EXPECT_TRUE(b.IsItalic);
    EXPECT_TRUE(b.Underline);
    EXPECT_EQ(b.HAlign, 2);
    EXPECT_EQ(b.VAlign, 1);
    EXPECT_EQ(b.DisplayMode, 1);
    EXPECT_EQ(b.Speed, 4);
    EXPECT_EQ(b.Interval, 100);
    EXPECT_EQ(b.StayTimes, 2000);
    EXPECT_EQ(b.FontColor, L"#123456");
    EXPECT_EQ(b.BgColor, L"#ABCDEF");
    EXPECT_EQ(b.getText(), r.getText());
    EXPECT_EQ(b.effect, 7);
    EXPECT_EQ(b.width, 800);
    EXPECT_EQ(b.height, 60);
    EXPECT_EQ(b.m_nTextWidth, 300);
    EXPECT_EQ(b.m_nTextHeight, 45);
    EXPECT_EQ(b.m_nFontColorAlpha, 200);
    EXPECT_EQ(b.m_nBgColorAlpha, 17);
    EXPECT_EQ(back->textWidth.load(), 400);
    EXPECT_EQ(back->textHeight.load(), 60);
    EXPECT_EQ(back->CustomWidth.load(), 640);
    EXPECT_EQ(back->CustomHeight.load(), 90);
}

TEST(CaptionRecord, MeasuringSetsTheBoxOnlyInAutoMode)
{
    SubtitleElementAttri r;
    r.setText(L"Hello captions");
    r.FontFamily = L"DejaVu Sans";
    r.FontSize = 40;
    // The checks use lower bounds instead of exact sizes, because glyph sizes depend on the fonts
    // installed.
    const int line = r.measureText();
    EXPECT_GE(line, 40);
    EXPECT_GT(r.m_nTextWidth, 100);
    EXPECT_GE(r.m_nTextHeight, 40);
    EXPECT_EQ(r.width, r.m_nTextWidth);
    EXPECT_EQ(r.height, r.m_nTextHeight);

    SubtitleElementAttri fixed;
    fixed.setText(L"Hello captions");
    // Display mode 1 fixes the box: the text is still measured, but 800 x 90 stays as it was set.
    fixed.DisplayMode = 1;
    fixed.width = 800;
    fixed.height = 90;
    fixed.measureText();
    EXPECT_GT(fixed.m_nTextWidth, 100);
    EXPECT_EQ(fixed.width, 800);
    EXPECT_EQ(fixed.height, 90);
}

// The effect's step arithmetic as the caption sets it: one pass is eight picture periods
// along the moving axis, Speed per step, so the text moves Speed / 8 pixels a step.
TEST(CaptionRecord, EffectDistanceStepsAndStay)
{
    // Codes 3 and 7 move sideways, 8 x 400 = 3200; codes 4, 5 and 9 move vertically, 8 x 60 = 480.
    // The remaining codes get 1000 whatever the picture size.
    const struct
    {
        int code, pictureWidth, pictureHeight;
        uint32_t distance;
    } distances[] = {{3, 400, 60, 3200}, {7, 400, 60, 3200}, {4, 400, 60, 480}, {5, 400, 60, 480},
                     {9, 400, 60, 480}, {0, 400, 60, 1000}, {1, 400, 60, 1000}, {12, 400, 60, 1000}};
    for (const auto &row : distances)
        EXPECT_EQ(ZvSubtitleElement::effectDistance(row.code, row.pictureWidth, row.pictureHeight), row.distance)
            << row.code;

    // Text 300 wide with an interval of 100 in a box of 800 repeats twice across the zone.
    float u = 0, v = 0;
    ZvSubtitleElement::repeatCoordinates(7, 800, 60, 400, 60, u, v);
    EXPECT_FLOAT_EQ(u, 2.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    ZvSubtitleElement::repeatCoordinates(4, 800, 60, 400, 60, u, v);
    EXPECT_FLOAT_EQ(u, 1.0f) << "a page effect does not repeat";

    // Speed 4 over D 3200: a whole period every 800 steps; wrapping keeps the remainder.
    ZvSingleVboMoveEffect scroll(7);
    scroll.setStep(4);
    scroll.setSpan(3200, false);
    scroll.setTravel(3200, false);
    int ends = 0;
    // One step more than a full pass: 800 x 4 reaches 3200 and ends it, and the 801st step leaves
    // the position at 4.
    for (int i = 0; i < 801; ++i) {
        scroll.step();
        ends += scroll.passEnded();
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scroll.position(), 4u);

    // Effect 4 with StayTimes 2000 rests 120 steps after each pass of 8 x 60 / Speed steps.
    const struct
    {
        // Moving steps are 480 divided by the speed, so speed 3 gives 160. Resting steps run at 60
        // a second: 2000 ms make 120 and 100 ms make 6.
        int speed, stayMs, moving, resting;
    } pages[] = {{1, 2000, 480, 120}, {4, 2000, 120, 120}, {3, 100, 160, 6}, {1, 0, 480, 0}};
    for (const auto &row : pages) {
        ZvSingleVboMoveEffect page(4);
        page.setStep(row.speed);
        page.setSpan(480, false);
        page.setTravel(480, false);
        page.setStayTime(uint32_t(row.stayMs));
        int steps = 0;
        // The limit of 10000 turns an effect that does not come to rest into a failed check
        // instead of an endless loop.
        while (!page.staying() && steps < 10000) {
            page.step();
            ++steps;
        }
        // Even with no stay time staying() must become true at the end of the pass, or the loop
        // above would run on to its limit; there is just no rest to count afterwards.
        if (row.resting == 0) {
            EXPECT_EQ(steps, row.moving) << row.speed;
            continue;
        }
        EXPECT_EQ(steps, row.moving) << row.speed;
        int rest = 0;
        // Enters with the effect already at rest, so the step that leaves the rest is counted too.
        // It is at this step that passEnded has to report the end.
        do {
            page.step();
            ++rest;
        } while (page.staying() && rest < 10000);
        EXPECT_EQ(rest, row.resting) << row.stayMs;
        EXPECT_TRUE(page.passEnded());
    }
}

TEST(CaptionRecord, EffectFollowsTheCodeAndAnUnknownCodeKeepsIt)
{
    auto caption = newCaption();
    ASSERT_TRUE(std::dynamic_pointer_cast<ZvStaticEffect>(caption->currentEffect(0)));
    const struct
    {
        int code;
        bool moves;
    } codes[] = {{3, true}, {4, true}, {5, true}, {7, true}, {9, true}, {0, false}};
    for (const auto &row : codes) {
        SubtitleElementAttri r;
        r.copyFrom(caption->currentAttri());
        r.effect = row.code;
        caption->pushAttri(r);
        caption->applyAttri(0);
        // applyAttri was called for canvas 0, yet the effects of both canvases must follow the new
        // code.
        for (int index : {0, 1}) {
            const auto moving = std::dynamic_pointer_cast<ZvSingleVboMoveEffect>(caption->currentEffect(index));
            EXPECT_EQ(bool(moving), row.moves) << row.code;
            if (moving) {
                EXPECT_EQ(moving->direction(), row.code);
            }
        }
    }
    // Static now; two known codes, then an unknown one: the last made stays current.
    for (int code : {7, 3, 6}) {
        SubtitleElementAttri r;
        r.copyFrom(caption->currentAttri());
        r.effect = code;
        caption->pushAttri(r);
        // Calls createEffect directly, so that the unknown code 6 meets the effect just made for
        // code 3.
        caption->createEffect(0);
    }
    const auto kept = std::dynamic_pointer_cast<ZvSingleVboMoveEffect>(caption->currentEffect(0));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->direction(), 3);
}

TEST_F(CaptionTest, UnmeasuredCaptionWaitsWithoutSpinning)
{
    pt::wptree node;
    node.put(L"<xmlattr>.name", L"unmeasured");
    auto caption = std::make_shared<ZvSubtitleElement>(node);
    caption->init();
    caption->prepare(0);
    EXPECT_EQ(caption->getPlayState(0), 11);
    const auto thread = caption->thread(0);
    ASSERT_TRUE(waitUntil([&] { return caption->textWidth.load() == -1 && thread->isRunning(); }));
    // The handle is set by the worker itself once it runs; reading its processor time before that
    // would ask about no thread.
    ASSERT_TRUE(waitUntil([&] { return thread->nativeHandle() != pthread_t(); }));
    const double before = threadCpuMs(thread->nativeHandle());
    QThread::msleep(500);
    const double after = threadCpuMs(thread->nativeHandle());
    // 20 ms of processor time in 500 ms is 4 percent, whereas a worker polling without sleep would
    // use nearly the whole half second.
    EXPECT_LT(after - before, 20.0) << "an idle worker sleeps";
    EXPECT_EQ(thread->renderedCount(), 0);
    EXPECT_EQ(thread->postedCount(), 0);
}

TEST_F(CaptionTest, RendersOncePerRequestAndAgainAfterAStop)
{
    auto caption = measuredCaption(L"Breaking news", 0);
    const auto thread = caption->thread(0);
    caption->prepare(0);
    ASSERT_TRUE(waitUntil([&] { return thread->renderedCount() == 1; }));
    EXPECT_EQ(caption->getPlayState(0), 11);
    // After a render the element publishes the picture's width, which for a still caption is the
    // width of the box.
    EXPECT_EQ(caption->textWidth.load(), caption->currentAttri().width);
    ASSERT_TRUE(waitUntil([&] { return thread->frontTexture() != nullptr; })) << "the texture thread publishes";

    for (int i = 0; i < 3; ++i) thread->requestRender();
    // Requests are not merged: the first picture and three requests make four, even when the
    // requests come faster than the worker draws.
    ASSERT_TRUE(waitUntil([&] { return thread->renderedCount() == 4; }));
    // A picture is counted when drawn and handed on just after.
    ASSERT_TRUE(waitUntil([&] { return thread->postedCount() == 4; }));
    // Waiting for a further idle look proves that the worker woke up and had its chance to draw.
    // Without it the unchanged count of 4 might just mean that it had not looked yet.
    const int looks = thread->idleLookCount();
    thread->wake();
    ASSERT_TRUE(waitUntil([&] { return thread->idleLookCount() > looks; })) << "the worker answers a wake-up";
    EXPECT_EQ(thread->renderedCount(), 4) << "no picture without a request";

    // Pausing renders nothing; a stop frees the pictures; a resume renders anew.
    caption->play(0);
    caption->pause(0);
    EXPECT_EQ(caption->getPlayState(0), 13);
    // The second argument decides the open state after the stop: 22 with false here, 20 with true
    // at the end of the test.
    caption->stop(0, false, false);
    EXPECT_EQ(caption->getPlayState(0), 10);
    EXPECT_EQ(caption->getOpenState(0), 22);
    caption->play(0);
    EXPECT_EQ(caption->getPlayState(0), 12);
    ASSERT_TRUE(waitUntil([&] { return thread->renderedCount() == 5; }));
    caption->stop(0, true, false);
    EXPECT_EQ(caption->getOpenState(0), 20);
}

TEST_F(CaptionTest, ScrollingPictureHoldsTheTextThenTheGap)
{
    auto caption = measuredCaption(L"WWWW", 7, 50);
    const int textWidth = caption->currentAttri().m_nTextWidth;
    ASSERT_GT(textWidth, 20);
    const int height = caption->currentAttri().height;
    // Four bytes a pixel, with room for the text and the interval of 50 that separates its
    // repeats.
    std::vector<uint8_t> pixels(size_t(textWidth + 50) * height * 4);
    SubtitleElementAttri record;
    // A copy, because the end of the test alters the record without touching the caption.
    caption->copyCurrentAttri(record);
    int w = 0, h = 0;
    // For a scrolling code the picture is as wide as text plus interval, not as wide as the box;
    // for code 0 below it is the box itself.
    ZvSubtitleThread::pictureSize(record, w, h);
    ASSERT_EQ(w, textWidth + 50);
    ASSERT_EQ(h, height);
    ZvSubtitleThread::drawPicture(record, record.getText(), w, h, pixels.data());
    int redInText = 0, redInGap = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Bytes lie in the order blue, green, red, alpha, so p[2] is red and p[0] is blue.
            const uint8_t *p = &pixels[(size_t(y) * w + x) * 4];
            const bool red = p[2] > 128 && p[0] < 128;
            (x < textWidth ? redInText : redInGap) += red;
            EXPECT_EQ(p[3], 255) << "opaque background everywhere";
        }
    EXPECT_GT(redInText, 50);
    EXPECT_EQ(redInGap, 0);

    // A box switched from 400 x 100 to 100 x 400 gives a picture of the new size.
    record.effect = 0;
    record.width = 100;
    record.height = 400;
    ZvSubtitleThread::pictureSize(record, w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 400);
}

TEST_F(CaptionTest, PlayClockFinishesAndWraps)
{
    auto caption = measuredCaption(L"clock", 0);
    auto manual = std::make_shared<ManualClock>();
    // The clock is replaced before play, so that the start time is taken from it.
    caption->thread(0)->setClock(manual);
    caption->playSettings(0)->playMode.store(1);
    caption->playSettings(0)->playDuration.store(5000);
    caption->play(0);
    EXPECT_TRUE(caption->isPlaying(0));
    EXPECT_EQ(caption->getDuration(0), 5000);
    caption->seek(0, 4000);
    EXPECT_FALSE(caption->isFinished(0));
    EXPECT_EQ(caption->getPosition(0), 4000);
    caption->seek(0, 5000);
    EXPECT_TRUE(caption->isFinished(0));
    // Needed before a beginPlay that should count as a new pass; with the flag still set the call
    // would belong to the pass before.
    caption->setStarted(false, 0);
    EXPECT_FALSE(caption->beginPlay(0));

    // Play mode 0 starts the count again every minute.
    caption->playSettings(0)->playMode.store(0);
    EXPECT_EQ(caption->getDuration(0), 60000);
    // The passes below are expected to return true, so the first picture has to be there before
    // them.
    ASSERT_TRUE(waitUntil([&] { return caption->thread(0)->frontTexture() != nullptr; }));
    caption->seek(0, 59000);
    manual->advance(std::chrono::milliseconds(400));
    caption->setStarted(false, 0);
    EXPECT_TRUE(caption->beginPlay(0));
    // 59000 from the seek and 400 from the clock; this is the value that the pause below must
    // hold.
    EXPECT_EQ(caption->getPosition(0), 59400);
    caption->pause(0);
    manual->advance(std::chrono::milliseconds(5000));
    caption->setStarted(false, 0);
    caption->beginPlay(0);
    EXPECT_EQ(caption->getPosition(0), 59400) << "paused: the time stays";
    caption->play(0);
    // 59400 + 600 is exactly 60000, where the count starts over.
    manual->advance(std::chrono::milliseconds(600));
    caption->setStarted(false, 0);
    EXPECT_TRUE(caption->beginPlay(0));
    EXPECT_EQ(caption->getPosition(0), 0) << "a minute in play mode 0 starts again";

    // Two zones in one pass: the clock and the effect advance once.
    manual->advance(std::chrono::milliseconds(20));
    caption->setStarted(false, 0);
    caption->beginPlay(0);
    const auto effect = caption->currentEffect(0);
    const uint32_t position = effect->position();
    manual->advance(std::chrono::milliseconds(20));
    caption->beginPlay(0);
    // A second advance in the same pass would have given 40.
    EXPECT_EQ(caption->getPosition(0), 20);
    EXPECT_EQ(effect->position(), position);
}

TEST_F(CaptionTest, DestroyingEndsBothWorkers)
{
    auto caption = measuredCaption(L"bye", 0);
    caption->prepare(0);
    caption->prepare(1);
    // Weak pointers watch the workers without keeping them alive; shared ones would make the waits
    // below run out.
    std::weak_ptr<ZvSubtitleThread> first = caption->thread(0), second = caption->thread(1);
    // The element holds its workers until it goes.
    ASSERT_TRUE(
        waitUntil([&] { return caption->thread(0)->renderedCount() == 1 && caption->thread(1)->renderedCount() == 1; }));
    // Read while the caption still lives, so its end must lower the count by exactly one.
    const int before = liveCaptionCount.load();
    // A texture upload still queued holds the element until the texture thread is done.
    caption.reset();
    EXPECT_TRUE(waitUntil([&] { return first.expired() && second.expired(); }));
    // The count drops as the element's destructor ends, just after its workers go.
    EXPECT_TRUE(waitUntil([&] { return liveCaptionCount.load() == before - 1; }));
}

// The editor pushes new records while the worker renders the record in force: every
// picture comes from one whole record, and the last push is what shows.
TEST_F(CaptionTest, EditorPushDuringRendersNeverTears)
{
    auto caption = measuredCaption(L"start", 0);
    caption->prepare(0);
    const auto thread = caption->thread(0);
    ASSERT_TRUE(waitUntil([&] { return thread->renderedCount() >= 1; }));
    std::atomic<bool> done{false};
    // Reads sizes without pause during the pushes, so that reader, editor and worker meet on the
    // same records.
    std::thread reader([&] {
        while (!done.load()) {
            caption->getWidth();
            caption->textWidth.load();
        }
    });
    SubtitleElementAttri r;
    for (int i = 0; i < 200; ++i) {
        r.copyFrom(caption->currentAttri());
        r.setText(std::wstring(size_t(1 + i % 7), L'x'));
        // A fixed box ties the width to the loop index; the last record has 100 + 199 = 299, the
        // value awaited at the end.
        r.DisplayMode = 1;
        r.width = 100 + i;
        r.height = 40;
        caption->pushAttri(r);
        caption->applyAttri(0);
        // Two swaps cancel out, so the record just pushed must still be in force. The last index,
        // 199, is odd, so the final result passes through this as well.
        if (i % 2) caption->swapAttri(), caption->swapAttri();
    }
    done.store(true);
    // Joined before the next ASSERT, since leaving the test with a running std::thread would end
    // the whole program.
    reader.join();
    ASSERT_TRUE(waitUntil([&] { return caption->textWidth.load() == 299; }));
    EXPECT_EQ(caption->textHeight.load(), 40);
}

namespace {

bool isRed(Bgra p) { return p.r > 128 && p.b < 128; }

// Columns of a row band where the text colour shows.
std::vector<bool> redColumns(const Picture &picture, int y0, int y1)
{
    // The row y1 is excluded. One red pixel marks a column, and the search in that column stops
    // there.
    std::vector<bool> columns(size_t(picture.width), false);
    for (int x = 0; x < picture.width; ++x)
        for (int y = y0; y < y1 && !columns[size_t(x)]; ++y) columns[size_t(x)] = isRed(picture.at(x, y));
    return columns;
}

} // namespace

// A scrolling caption in a zone, drawn by real scene passes: at three chosen passes the
// text lies where the effect's position says (Speed / 8 pixels per step, rightwards for
// code 7), with only background in the gap after each copy.
TEST_F(CaptionTest, ScrollingCaptionLandsWhereTheArithmeticSays)
{
    resetLibrary();
    const int zoneWidth = 400, zoneHeight = 60;
    auto caption = measuredCaption(L"WWW", 7, 80);
    {
        SubtitleElementAttri r;
        r.copyFrom(caption->currentAttri());
        r.DisplayMode = 1;
        r.width = zoneWidth;
        r.height = zoneHeight;
        // Speed counts eighths of a pixel per step, so 24 moves the text by 3 pixels a pass.
        r.Speed = 8 * 3; // 3 pixels per step
        caption->pushAttri(r);
        caption->applyAttri(0);
    }
    const int textWidth = caption->currentAttri().m_nTextWidth;
    // The pattern repeats after the text and its interval of 80, and not after the width of the
    // zone.
    const int period = textWidth + 80;
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    auto zone = scene->addZone(caption, ZvAreaRect(0, 0, uint32_t(zoneWidth), uint32_t(zoneHeight), 1), 1, 0, false,
                               false, L"");
    // Lets the picture fill the zone whatever its proportions, so that one picture pixel falls on
    // one target pixel and columns can be compared directly.
    zone->setKeepProportion(false);
    Target target = makeTarget(zoneWidth, zoneHeight);
    std::shared_ptr<ZvCanvas> canvas = pixelCanvas(zoneWidth, zoneHeight);
    const auto pass = [&] {
        target.begin();
        scene->renderFrame(canvas, target.data, {}, false);
        target.end();
        return readPicture(target);
    };
    caption->play(0);
    // These first passes may already move the effect by an unknown amount, which is why the loop
    // below reads its position instead of counting from zero.
    ASSERT_TRUE(waitUntil([&] {
        const auto columns = redColumns(pass(), 0, zoneHeight);
        return std::count(columns.begin(), columns.end(), true) > 0;
    }));
    EXPECT_EQ(caption->textWidth.load(), period);

    int checked = 0;
    for (int pass_number = 0; pass_number < 130; ++pass_number) {
        const auto effect = caption->currentEffect(0);
        ASSERT_TRUE(effect);
        // A position of 240, for example, is a shift of 30 pixels; it starts over after one
        // period.
        const int shift = int(effect->position() / 8) % period; // drawn before this pass steps
        const Picture picture = pass();
        // The unchecked passes are still drawn, because drawing is what moves the effect on.
        if (pass_number != 1 && pass_number != 40 && pass_number != 127) continue;
        savePicture(picture, "caption", QString("scroll-%1").arg(pass_number));
        const auto columns = redColumns(picture, 0, zoneHeight);
        int inText = 0, inGap = 0;
        for (int x = 0; x < zoneWidth; ++x) {
            // Maps a zone column back into the period. The added period is needed because the
            // remainder of a negative number is negative: with x 0, shift 30 and period 200, -30
            // becomes 170.
            const int column = ((x - shift) % period + period) % period;
            // Columns within two pixels of either end of the gap are left out, so that a glyph
            // edge smoothed or rounded across the border does not count as text in the gap.
            if (column < textWidth) inText += columns[size_t(x)];
            else if (column > textWidth + 1 && column < period - 2) inGap += columns[size_t(x)];
        }
        // A third of the text width is enough, as blank columns may lie between and beside the
        // strokes of the glyphs.
        EXPECT_GT(inText, textWidth / 3) << "pass " << pass_number << " shift " << shift;
        EXPECT_EQ(inGap, 0) << "pass " << pass_number << " shift " << shift;
        ++checked;
    }
    EXPECT_EQ(checked, 3);
    const auto effect = caption->currentEffect(0);
    EXPECT_EQ(effect->span(), uint32_t(8 * period));
    EXPECT_EQ(effect->stepSize(), 24);

    // Held back by the entry time: nothing is drawn, yet the caption counts as drawn.
    caption->playSettings(0)->entryDurtion.store(500);
    const auto columns = redColumns(pass(), 0, zoneHeight);
    EXPECT_EQ(std::count(columns.begin(), columns.end(), true), 0);
    // The scene goes first because it holds the caption through its zone; the library is reset
    // after both.
    scene.reset();
    caption.reset();
    resetLibrary();
}

// A caption whose picture is opaque is drawn without blending and covers what lies
// under it exactly as a blended draw would; a translucent background still lets it show.
TEST_F(CaptionTest, OpaqueCaptionCoversAndTranslucentCaptionBlends)
{
    struct Case
    {
        const char *name;
        uint16_t backgroundAlpha;
        bool opaque;
    };
    const Case cases[] = {{"opaque background", 255, true}, {"translucent background", 128, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetLibrary();
        // A single dot leaves the corner of the picture free of glyphs, so the pixel read there
        // shows the background alone.
        auto caption = measuredCaption(L".", 0);
        {
            SubtitleElementAttri r;
            r.copyFrom(caption->currentAttri());
            r.m_nBgColorAlpha = c.backgroundAlpha;
            caption->pushAttri(r);
            caption->applyAttri(0);
        }
        // The zone gets exactly the size of the box, which puts the corner of the caption at the
        // corner of the target.
        const int width = caption->currentAttri().width, height = caption->currentAttri().height;
        auto scene = std::make_shared<ZvScence>();
        scene->setCanvasType(0);
        auto zone = scene->addZone(caption, ZvAreaRect(0, 0, uint32_t(width), uint32_t(height), 1), 1, 0, false,
                                   false, L"");
        zone->setKeepProportion(false);
        Target target = makeTarget(width, height);
        std::shared_ptr<ZvCanvas> canvas = pixelCanvas(width, height);
        caption->play(0);
        const auto thread = caption->thread(0);
        ASSERT_TRUE(waitUntil([&] { return thread->frontTexture() != nullptr; }));
        EXPECT_EQ(thread->frontTexture()->isOpaque(), c.opaque);
        // Green appears in neither the text nor the background colour, so green in the result can
        // only come from beneath.
        target.begin(0x00FF00);
        scene->renderFrame(canvas, target.data, {}, false);
        target.end();
        const Bgra corner = readPicture(target).at(1, 1);
        if (c.opaque) {
            // Full blue with no trace of green: the caption replaces what was there.
            EXPECT_EQ(corner, (Bgra{255, 0, 0, 255}));
        } else {
            // An alpha of 128 mixes about half of each colour, near 127 of 255; the limits of 100
            // and 50 leave room for rounding and colour handling.
            EXPECT_GT(corner.g, 100) << "the green under it shows";
            EXPECT_GT(corner.b, 50) << "the blue background is drawn";
        }
        scene.reset();
        caption.reset();
        resetLibrary();
    }
}

// A caption in a zone of other proportions than its box (a new caption's zone is 512 x
// 128, its text far flatter): the picture keeps the box's proportions, centred, and the
// glyphs grow as much across as down.
TEST_F(CaptionTest, TheTextKeepsItsProportionsInAZoneOfOtherOnes)
{
    resetLibrary();
    auto caption = measuredCaption(L"Hello", 0);
    const SubtitleElementAttri &record = caption->currentAttri();
    ASSERT_GT(record.width, 0);
    ASSERT_GT(record.height, 0);
    // The yardstick: the same record drawn into memory at the size of its own box, with no zone to
    // stretch it.
    Picture own{std::vector<uint8_t>(size_t(record.width) * record.height * 4), record.width, record.height};
    ZvSubtitleThread::drawPicture(record, record.getText(), own.width, own.height, own.pixels.data());
    const auto thread = caption->thread(0);
    // The zone is 4 to 1, unlike the box of a short word, so stretching to fill it would change
    // the glyphs' proportions.
    const Picture shown =
        textproportions::showAlone(caption, 400, 100, [&] { return thread->frontTexture() != nullptr; });
    textproportions::expectKeptProportions(own, shown);
    caption.reset();
    resetLibrary();
}
