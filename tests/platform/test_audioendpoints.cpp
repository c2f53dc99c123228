// The audio outputs as the settings offer them: Qt's order, the nameless left out, the
// count line on the standard output.
#include "platform/audioendpoints.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What audioEndpointsFrom wrote, and the endpoints.
std::vector<AudioEndpointInfo> listed(const QStringList &names, const QString &defaultName, std::string &written)
{
    // The file has no name to clean up: it disappears when it is closed.
    std::FILE *out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    const auto endpoints = audioEndpointsFrom(names, defaultName, out);
    // A stream that was written to must be repositioned before it is read.
    std::rewind(out);
    char buffer[256] = {};
    // The count from fread sets the string's length, at most 255 bytes.
    written.assign(buffer, std::fread(buffer, 1, sizeof buffer - 1, out));
    std::fclose(out);
    return endpoints;
}

} // namespace

// The count covers only what is offered: two nameless devices give 0, and a nameless one beside
// "Speakers" gives 1. An empty default name marks nothing.
TEST(AudioEndpoints, KeepQtsOrderLeaveTheNamelessOutAndCountWhatTheyOffer)
{
    struct Case
    {
        const char *name;
        QStringList devices;
        QString defaultName;
        QStringList expected;
        QString expectedDefault; // empty: none marked
    };
    const Case cases[] = {
        {"a machine without sound", {"", ""}, "", {}, ""},
        {"the default stays where Qt lists it", {"Speakers", "HDMI", "Headset"}, "HDMI", {"Speakers", "HDMI", "Headset"},
         "HDMI"},
        {"two of one name", {"USB", "USB"}, "", {"USB", "USB"}, ""},
        {"a nameless one among others", {"", "Speakers"}, "", {"Speakers"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string written;
        const auto endpoints = listed(c.devices, c.defaultName, written);
        EXPECT_EQ(written, "找到 " + std::to_string(c.expected.size()) + " 个音频输出设备\n");
        QStringList names, defaults;
        // The defaults are gathered in a list rather than a single string, so a second marked
        // device would fail the comparison.
        for (const AudioEndpointInfo &e : endpoints) {
            names << e.name;
            // The name also serves as id and description, so two devices called "USB" have equal
            // ids.
            EXPECT_EQ(e.id, e.name);
            EXPECT_EQ(e.description, e.name);
            EXPECT_FALSE(e.isDefaultCommunications);
            if (e.isDefault) defaults << e.name;
        }
        EXPECT_EQ(names, c.expected);
        EXPECT_EQ(defaults, c.expectedDefault.isEmpty() ? QStringList() : QStringList{c.expectedDefault});
    }
}

// Runs against the real machine. Without sound devices the list is empty and the test passes.
TEST(AudioEndpoints, TheSystemsListOffersNamedDevicesOnly)
{
    for (const AudioEndpointInfo &e : enumerateAudioRenderDevices()) EXPECT_FALSE(e.name.isEmpty());
}
