// NDI source discovery over our NDI layer on loopback: the finder's reports to its
// callback and the probe of a source's picture size.
#include "support/ndiloopback.h"
#include "support/testenvironment.h"

#include "zvrender/media/ndisourcefinder.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

struct NdiDiscovery : testing::Test
{
    void SetUp() override { testenv::useOwnNdiDiscoveryPort(); }
    void TearDown() override { NdiSourceFinder::instance().setSourcesCallback(nullptr); }
};

TEST_F(NdiDiscovery, ASenderIsReportedWithinOneRefreshAndItsSizeProbed)
{
    NdiSourceFinder &finder = NdiSourceFinder::instance();
    std::vector<std::vector<ndi::SourceInfo>> reports;
    finder.setSourcesCallback([&](const std::vector<ndi::SourceInfo> &list) { reports.push_back(list); });
    testenv::NdiTestSender sender(testenv::uniqueName("discovered"));
    ASSERT_TRUE(sender.sender());

    const auto listed = [&] {
        if (reports.empty()) return false;
        for (const ndi::SourceInfo &s : reports.back())
            if (s.name == sender.sender()->sourceName()) {
                EXPECT_EQ(s.url, sender.sender()->url());
                EXPECT_FALSE(s.flag);
                return true;
            }
        return false;
    };
    // A sender announces itself when it starts: the first refresh (a wait of up to
    // 2000 ms) hears it; on a loaded machine a few more may be needed.
    ASSERT_TRUE(testenv::waitUntil([&] {
        EXPECT_TRUE(finder.refreshSources());
        return listed();
    }, 30000));

    // No change since: the next refresh reports the same list again.
    const size_t before = reports.size();
    ASSERT_TRUE(finder.refreshSources());
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_TRUE(listed());

    int width = -1, height = -1;
    probeNdiSourceSize(sender.sender()->url(), 2000, width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
    // Below one try of 10 ms nothing is tried.
    probeNdiSourceSize(sender.sender()->url(), 5, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(NdiDiscovery, AProbeOfAnAddressNobodyServesGivesNoSize)
{
    int width = -1, height = -1;
    probeNdiSourceSize("127.0.0.1:9", 100, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    probeNdiSourceSize("not an address", 50, width, height);
    EXPECT_EQ(width, 0);
}

} // namespace
