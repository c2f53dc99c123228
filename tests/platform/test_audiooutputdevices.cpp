// The sound cards a sink opens by name come from a list kept between opens: walking
// ALSA's configuration for it costs tens of milliseconds on the thread that opens the
// sink, and a stop of the player waits for that thread.
#include "platform/audiooutputdevices.h"

#include <QAudioDeviceInfo>

#include <gtest/gtest.h>

#include <cstdint>

TEST(AudioOutputDevices, TheCardsAreReadOnceAndAgainOnlyForACardNotListed)
{
    const QList<QAudioDeviceInfo> cards = QAudioDeviceInfo::availableDevices(QAudio::AudioOutput);
    if (cards.size() < 2) GTEST_SKIP() << "Qt lists fewer than two sound cards here";
    const QString plugged = cards.first().deviceName();
    const QString present = cards.at(1).deviceName();
    QList<QAudioDeviceInfo> listed = cards.mid(1); // the first card is plugged in later
    int reads = 0;
    int64_t nowMs = 5000;
    AudioOutputDevices devices(
        [&] {
            ++reads;
            return listed;
        },
        [&] { return nowMs; });

    for (int i = 0; i < 10; ++i) EXPECT_EQ(devices.find(present).deviceName(), present);
    EXPECT_EQ(reads, 1) << "one read serves all ten opens";
    EXPECT_EQ(devices.reads(), 1);

    EXPECT_TRUE(devices.find(plugged).isNull());
    EXPECT_EQ(reads, 1) << "the list was read just now";
    listed = cards;
    nowMs += AudioOutputDevices::kRereadMs - 1;
    EXPECT_TRUE(devices.find(plugged).isNull());
    EXPECT_EQ(reads, 1) << "a missing card reads the list once per period at most";
    nowMs += 1;
    EXPECT_EQ(devices.find(plugged).deviceName(), plugged) << "a card plugged in since is found";
    EXPECT_EQ(reads, 2);

    nowMs += 5 * AudioOutputDevices::kRereadMs;
    EXPECT_EQ(devices.find(plugged).deviceName(), plugged);
    EXPECT_EQ(reads, 2) << "a card that is there never reads the list again";

    // Listing the cards for the user reads them afresh; the opens after it use that list.
    listed = cards.mid(1);
    EXPECT_EQ(devices.readNow().size(), cards.size() - 1);
    EXPECT_EQ(reads, 3);
    EXPECT_TRUE(devices.find(plugged).isNull()) << "unplugged since";
    EXPECT_EQ(devices.find(present).deviceName(), present);
    EXPECT_EQ(reads, 3);
}

TEST(AudioOutputDevices, TheProcesssListIsQtsList)
{
    QStringList qt;
    for (const QAudioDeviceInfo &card : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput))
        qt << card.deviceName();
    for (const QString &name : qt) EXPECT_EQ(AudioOutputDevices::shared().find(name).deviceName(), name);
    EXPECT_TRUE(AudioOutputDevices::shared().find(QStringLiteral("no card has this name")).isNull());
}
