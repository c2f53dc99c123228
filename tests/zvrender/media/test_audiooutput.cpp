// A sink opened by card name: the opens share one read of the cards, and a name that no
// card has plays on without sound.
#include "platform/audiooutputdevices.h"
#include "zvrender/media/zvaudiooutput.h"

#include <QAudioDeviceInfo>

#include <gtest/gtest.h>

TEST(AudioOutput, OpensShareOneReadOfTheCardsAndAMissingCardPlaysSilently)
{
    QString card;
    for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput))
        if (card.isEmpty()) card = device.deviceName();
    if (card.isEmpty()) GTEST_SKIP() << "Qt lists no named sound card here";

    const int before = AudioOutputDevices::shared().reads();
    for (int i = 0; i < 5; ++i) {
        // The card may not play here (no sound server): then the null sink keeps time.
        const std::unique_ptr<ZvAudioSink> sink = ZvAudioOutput::open(card.toStdString(), 48000, 2);
        ASSERT_TRUE(sink);
        EXPECT_EQ(sink->sampleRate(), 48000);
    }
    EXPECT_LE(AudioOutputDevices::shared().reads() - before, 1) << "five opens, one read of the cards";

    const std::unique_ptr<ZvAudioSink> none = ZvAudioOutput::open("no card has this name", 44100, 2);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isNull());
    EXPECT_EQ(none->sampleRate(), 44100);
}
