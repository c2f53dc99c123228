// The sample project the build makes for the program to open: it loads through the
// project loader, and every medium it names is there and plays as the file says.
#include "projecttestsupport.h"

#include "zvrender/element/zvelementmanager.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/media/mediaprobe.h"
#include "zvrender/scene/zvscence.h"

#include <QFileInfo>
#include <QImage>

#include <map>

using namespace projecttest;

namespace {

class SampleProject : public ProjectTest
{
};

TEST_F(SampleProject, LoadsWithItsGeneratedMedia)
{
    const QString file = QStringLiteral(VELAMOR_SAMPLE_PROJECT);
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    const auto scheme = ZvScheme::LoadProject(wide(file));
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->getName(), L"sample");

    // Each medium resolves beside the project file, whichever folder holds it.
    const QString media = QFileInfo(file).absolutePath() + "/sources/";
    std::map<int, std::shared_ptr<ZvElement>> byType;
    for (const auto &element : ZvElementManager::GetInstance().m_Collections) byType[element->getType()] = element;
    ASSERT_EQ(byType.size(), 3u);
    const std::map<int, QString> expected = {{2, "sample.png"}, {4, "sample.m4a"}, {5, "sample.mp4"}};
    for (const auto &[type, name] : expected) {
        ASSERT_TRUE(byType.count(type)) << type;
        EXPECT_EQ(byType[type]->getPath(), wide(media + name));
        EXPECT_TRUE(QFileInfo(media + name).size() > 0) << name.toStdString();
    }

    VideoProbeInfo video;
    ASSERT_EQ(probeVideoStream((media + "sample.mp4").toUtf8().constData(), &video), 0);
    EXPECT_EQ(video.width, byType[5]->getWidth());
    EXPECT_EQ(video.height, byType[5]->getHeight());
    EXPECT_EQ(video.channels, 2);
    int64_t durationMs = 0;
    int channels = 0;
    ASSERT_TRUE(probeAudioChannels((media + "sample.m4a").toUtf8().constData(), &durationMs, &channels));
    EXPECT_NEAR(double(durationMs), 5000, 100);
    EXPECT_EQ(QImage(media + "sample.png").size(), QSize(byType[2]->getWidth(), byType[2]->getHeight()));

    // One program places all three.
    const auto groups = scheme->getScenceGroups();
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups.front().scenes.size(), 1u);
    EXPECT_EQ(groups.front().scenes.front()->getDrawList().size(), 3u);
}

} // namespace
