// The VU meter's arithmetic and drawing: levels of known blocks, the channel split,
// smoothing and peak hold, the bar colours and segments.
#include "app/programeditor/vulevelcalculator.h"
#include "app/programeditor/vumeterpainter.h"
#include "app/programeditor/vumeterwidget.h"
#include "zvrender/foundation/messagequeue.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using Bytes = VULevelCalculator::Bytes;

// Appends the low byte first, the little-endian order in which the 16-bit blocks of these tests
// are laid out. 32767 becomes ff 7f and -2 becomes fe ff; bits above the sixteenth are dropped, so
// a caller must stay within -32768..32767.
void put16(Bytes &out, int v)
{
    out.push_back(std::uint8_t(v & 0xff));
    out.push_back(std::uint8_t((v >> 8) & 0xff));
}

// A stereo interleaved 16-bit sine of that amplitude (1.0 = full scale).
Bytes sine16(double amplitude, int frames = 4800)
{
    Bytes out;
    for (int i = 0; i < frames; ++i) {
        // 1000 Hz at 48000 frames per second makes a cycle 48 frames long, so frame 12 lands on
        // the crest and the peak is exactly the amplitude. The default 4800 frames are 100 whole
        // cycles, which keeps the RMS at amplitude times the square root of one half.
        const int v = int(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * 1000.0 * i / 48000.0)));
        put16(out, v);
        put16(out, v);
    }
    return out;
}

// The defaults describe what sine16 produces, so a sine can be wrapped without further arguments.
// A block in another layout must be given its own channels, width and interleaving, since nothing
// here checks the data against them.
QueuedMessage frame(Bytes data, int channels = 2, int bits = 16, bool interleaved = true)
{
    QueuedMessage m;
    m.channels = channels;
    m.bitsPerSample = bits;
    m.interleaved = interleaved;
    m.data = std::move(data);
    return m;
}

} // namespace

TEST(VUMeterLevels, KnownBlocksGiveTheirDecibels)
{
    struct Case
    {
        const char *name;
        Bytes data;
        int bits;
        double rms;
        double peak;
    };
    Bytes fullScale;
    // A constant signal has the same RMS and peak, so both columns of its row are 0 dB.
    for (int i = 0; i < 100; ++i) put16(fullScale, 32767);
    Bytes floats;
    for (float v : {0.5f, -0.5f, 2.0f, -2.0f}) { // out of range clamps to 1
        std::uint8_t b[4];
        std::memcpy(b, &v, 4);
        floats.insert(floats.end(), b, b + 4);
    }
    // Low byte first, the two samples are 0x7fffff and 0x800001, that is 8388607 and -8388607.
    // Equal magnitudes make RMS and peak agree, and the second one shows that the sign is extended
    // from 24 bits.
    Bytes s24 = {0xff, 0xff, 0x7f, 0x01, 0x00, 0x80}; // +max, -max
    const Case cases[] = {
        {"silence", Bytes(400, 0), 16, -60.0, -60.0},
        {"full-scale DC", fullScale, 16, 0.0, 0.0},
        {"full-scale sine", sine16(1.0), 16, 20 * std::log10(std::sqrt(0.5)), 0.0},
        {"-6 dB sine", sine16(0.5), 16, 20 * std::log10(0.5 * std::sqrt(0.5)), 20 * std::log10(0.5)},
        {"24-bit full scale", s24, 24, 0.0, 0.0},
        {"float, clamped", floats, 32, 20 * std::log10(std::sqrt((0.25 + 0.25 + 1 + 1) / 4)), 0.0},
        {"unsupported width", Bytes(8, 0x7f), 12, -60.0, -60.0},
        {"empty", Bytes(), 16, -60.0, -60.0},
    };
    for (const Case &c : cases) {
        // Both start at 1 dB, a value no row expects, so a measure that returned without writing
        // its results would fail even for the empty and unsupported rows.
        double rms = 1, peak = 1;
        VULevelCalculator::measure(c.data, c.bits, rms, peak);
        EXPECT_NEAR(rms, c.rms, 0.05) << c.name;
        EXPECT_NEAR(peak, c.peak, 0.05) << c.name;
    }
}

TEST(VUMeterLevels, ChannelSplit)
{
    // The same two buffers serve all the calls below and are compared whole, so splitChannels has
    // to replace what an earlier call left in them; appending would break the second case.
    Bytes l, r;
    // Planar stereo: first half left, second half right.
    VULevelCalculator::splitChannels({1, 2, 3, 4, 5, 6, 7, 8}, 2, 16, false, l, r);
    EXPECT_EQ(l, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(r, (Bytes{5, 6, 7, 8}));
    // Interleaved: alternate samples.
    VULevelCalculator::splitChannels({1, 2, 3, 4, 5, 6, 7, 8}, 2, 16, true, l, r);
    EXPECT_EQ(l, (Bytes{1, 2, 5, 6}));
    EXPECT_EQ(r, (Bytes{3, 4, 7, 8}));
    // Mono drives both bars.
    VULevelCalculator::splitChannels({1, 2, 3, 4}, 1, 16, true, l, r);
    EXPECT_EQ(l, r);
    // Six channels interleaved: channels 0 and 1.
    VULevelCalculator::splitChannels({1, 1, 2, 2, 9, 9, 9, 9, 9, 9, 9, 9, 3, 3, 4, 4, 9, 9, 9, 9, 9, 9, 9, 9}, 6, 16,
                                     true, l, r);
    EXPECT_EQ(l, (Bytes{1, 1, 3, 3}));
    EXPECT_EQ(r, (Bytes{2, 2, 4, 4}));
    // With zero channels there is nothing to split. The buffers still hold the six-channel result
    // at this point, so they have to be emptied and not just left alone.
    VULevelCalculator::splitChannels({1, 2}, 0, 16, true, l, r);
    EXPECT_TRUE(l.empty() && r.empty());
}

TEST(VUMeterLevels, SmoothingAttacksFastReleasesSlowlyAndHoldsThePeak)
{
    VUMeterConfig config;
    // The state carries the smoothed levels and the held peak from one step to the next, so the
    // steps below build on each other and cannot be reordered.
    VUChannelState s;
    // A jump to 0 dB over one 16.67 ms frame: RMS rises most of the way (10 ms attack).
    VULevel up = VULevelCalculator::step(0.0, 0.0, s, 16.67, config);
    // The distance to the target shrinks by exp(-elapsed / time constant). From the -60 dB floor
    // towards 0 with 16.67 / 10 = 1.667, a factor of 0.189 remains, which gives about -11.3 dB.
    EXPECT_NEAR(up.rms, -60.0 * std::exp(-1.667), 0.01);
    EXPECT_GT(up.peak, -0.01);
    EXPECT_NEAR(up.peakHold, 0.0, 0.01);
    // Silence: RMS falls with the 200 ms release, the held peak stays for its hold time.
    VULevel down = VULevelCalculator::step(-60.0, -60.0, s, 100.0, config);
    // The same rule downwards: 100 / 200 ms gives exp(-0.5) = 0.607, and of the 48.7 dB above the
    // floor about 29.5 remain, so the level is near -30.5 dB.
    EXPECT_NEAR(down.rms, -60.0 + std::exp(-0.5) * (up.rms + 60.0), 0.01);
    EXPECT_NEAR(down.peakHold, 0.0, 0.01);
    // After the hold it falls at 20 dB per second.
    VULevel later = VULevelCalculator::step(-60.0, -60.0, s, 2000.0, config);
    // The whole two-second step counts as falling: 2 s at 20 dB per second takes the held peak
    // from 0 to -40 dB.
    EXPECT_NEAR(later.peakHold, -40.0, 0.5);
    // Ten more seconds would take off another 200 dB, so the exact -60 below can come only from
    // the clamp.
    for (int i = 0; i < 10; ++i) later = VULevelCalculator::step(-60.0, -60.0, s, 1000.0, config);
    EXPECT_DOUBLE_EQ(later.peakHold, -60.0) << "never below the floor";
}

TEST(VUMeterWidgetTest, FramesDriveTheLevelsAndSilenceResetsThem)
{
    VUMeterWidget meter;
    QSignalSpy levels(&meter, &VUMeterWidget::levelsChanged);
    QSignalSpy peaks(&meter, &VUMeterWidget::peakDetected);
    QSignalSpy repaints(&meter, &VUMeterWidget::noticeUpdate);
    // The loop is not started, so the repaint and level counts follow directly from these calls.
    // Twenty frames cover about 333 ms, many times the 10 ms attack, so the RMS has settled at the
    // sine's own -3.01 dB.
    for (int i = 0; i < 20; ++i) meter.processFrame(frame(sine16(1.0)), 16.67);
    EXPECT_EQ(repaints.count(), 20);
    EXPECT_EQ(levels.count(), 20);
    EXPECT_GT(peaks.count(), 0) << "a full-scale peak is above -6 dB";
    auto [l, r] = meter.levels();
    EXPECT_NEAR(l.rms, -3.01, 0.1);
    EXPECT_NEAR(r.rms, -3.01, 0.1);
    // A default record carries no data and counts as silence. It puts RMS and held peak on the
    // floor at once, without the gradual release that step gives to a quiet signal.
    meter.processFrame(QueuedMessage(), 16.67);
    EXPECT_EQ(levels.count(), 20) << "no levels for an empty record";
    std::tie(l, r) = meter.levels();
    EXPECT_DOUBLE_EQ(l.rms, -60.0);
    EXPECT_DOUBLE_EQ(r.peakHold, -60.0);
    // Silence is painted once; the loop's later silent passes repaint nothing.
    EXPECT_EQ(repaints.count(), 21) << "the bars fall once the sound stops";
    for (int i = 0; i < 10; ++i) meter.processFrame(QueuedMessage(), 16.67);
    EXPECT_EQ(repaints.count(), 21) << "silence after silence draws nothing new";
    meter.processFrame(frame(sine16(0.5)), 16.67);
    EXPECT_EQ(repaints.count(), 22) << "sound again";
    meter.processFrame(QueuedMessage(), 16.67);
    EXPECT_EQ(repaints.count(), 23) << "and silence again";
}

TEST(VUMeterWidgetTest, TheLoopReadsTheQueueOnlyWhileItRuns)
{
    // The queue is one instance for the whole process, so its listening flag and backlog outlast a
    // test. The meter is expected to find it idle and the test leaves it idle and empty.
    MessageQueue &queue = MessageQueue::instance();
    VUMeterWidget meter;
    EXPECT_FALSE(queue.isListening());
    meter.startProcessing();
    EXPECT_TRUE(queue.isListening());
    QSignalSpy levels(&meter, &VUMeterWidget::levelsChanged);
    queue.push(frame(sine16(0.5)));
    // wait returns true for an emission that arrives while it waits; the count covers one that
    // came before the wait began.
    EXPECT_TRUE(levels.wait(20000) || levels.count() > 0);
    meter.stopProcessing();
    EXPECT_FALSE(queue.isListening());
    // The queue keeps a bounded backlog when nobody reads.
    for (int i = 0; i < 100; ++i) queue.push(frame(Bytes(4, 0)));
    EXPECT_EQ(queue.size(), MessageQueue::kMaxRecords);
    // Switching listening off drops the backlog, even though stopProcessing had already switched
    // it off before these records were pushed.
    queue.setListening(false);
    EXPECT_EQ(queue.size(), 0u);
}

TEST(VUMeterPainting, ColoursSegmentsAndStyles)
{
    VUMeterConfig config;
    EXPECT_EQ(VUMeterPainter::colourOf(-10, config), config.midColor);
    EXPECT_EQ(VUMeterPainter::colourOf(-3, config), config.highColor);
    EXPECT_EQ(VUMeterPainter::colourOf(-30, config), config.lowColor);

    // Segmented, 300 px: 30 segments, 10 px apart, 9 px lit, the gaps dark.
    VUMeterPainter painter;
    painter.setBarStyle(1);
    config.showLabels = false;
    config.showBorder = false;
    // The 306 rows leave 300 for the bar after 3 px at the top and bottom. A new QImage has
    // undefined pixels, so paint must lay the dark ground itself for the gaps to be counted as
    // black.
    QImage image(30, 306, QImage::Format_RGB32);
    QPainter p(&image);
    VULevel full{0.0, 0.0, 0.0};
    painter.paint(p, image.rect(), full, full, config);
    p.end();
    // The bracket comes to 0 here, so x is 4, one pixel inside the left bar's edge.
    const int x = 3 + (30 - 6 - 4 - 20) / 2 + 1; // inside the left bar
    int litRows = 0;
    for (int y = 3; y < 303; ++y)
        if (image.pixelColor(x, y) != QColor(Qt::black)) ++litRows;
    EXPECT_EQ(litRows, 30 * 9);
    EXPECT_EQ(image.pixelColor(x, 300), config.lowColor) << "bottom segment green";
    EXPECT_EQ(image.pixelColor(x, 5), config.highColor) << "top segment red";

    // Left clicks cycle gradient -> segmented -> solid -> gradient.
    VUMeterWidget meter;
    meter.resize(30, 200);
    // The style numbers do not follow the click order: the meter starts at 2, the gradient, then
    // goes to 1 for segmented, 0 for solid and back to 2.
    const int first = meter.barStyle();
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(&meter, Qt::LeftButton);
        seen.push_back(meter.barStyle());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(meter.barStyle(), first);
}
