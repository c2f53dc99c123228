// The adapter list: the OpenGL renderer, looked up by name and by index.
#include "zvrender/gpu/gpuadaptermanager.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QString>

#include <gtest/gtest.h>

TEST(GpuAdapterManager, ListsTheRendererAndFindsAdaptersByName)
{
    GpuAdapterManager &manager = GpuAdapterManager::instance();
    ASSERT_TRUE(manager.reload()); // llvmpipe under Xvfb
    const std::vector<GpuAdapterInfo> list = manager.adapters();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].primaryMonitor);
    EXPECT_EQ(manager.indexOfAdapter(list[0].name), 0);

    manager.setAdapters({{L"First", 512, 0x1002}, {L"Second", 4096, 0x10DE}, {L"Third", 4096, 0x8086}});
    EXPECT_EQ(manager.bestAdapterName(), L"Second"); // the first of two with the most memory
    EXPECT_EQ(manager.indexOfAdapter(L"Third"), 2);
    EXPECT_EQ(manager.indexOfAdapter(L""), 1);
    EXPECT_EQ(manager.indexOfAdapter(L"third"), 0); // names compare exactly; unknown gives 0
    EXPECT_EQ(manager.vendorKind(L"Missing"), -1);
    EXPECT_EQ(manager.adapters().size(), 3u);
    ASSERT_TRUE(manager.adapterByName(L"First"));
    EXPECT_EQ(manager.adapterByName(L"First")->vendorId, 0x1002u);
}

// The renderer is read through Qt's global share context, and a context the caller had
// current is current again afterwards.
TEST(GpuAdapterManager, TheProbeLeavesTheCallersContextCurrent)
{
    ASSERT_TRUE(QOpenGLContext::globalShareContext());
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext mine;
    ASSERT_TRUE(mine.create());
    ASSERT_TRUE(mine.makeCurrent(&surface));
    const auto *renderer = reinterpret_cast<const char *>(mine.functions()->glGetString(GL_RENDERER));
    ASSERT_TRUE(renderer);
    const std::wstring expected = QString::fromLatin1(renderer).toStdWString();

    GpuAdapterManager &manager = GpuAdapterManager::instance();
    ASSERT_TRUE(manager.reload());
    EXPECT_EQ(QOpenGLContext::currentContext(), &mine);
    EXPECT_EQ(mine.surface(), &surface);
    ASSERT_EQ(manager.adapters().size(), 1u);
    EXPECT_EQ(manager.adapters()[0].name, expected);
    mine.doneCurrent();

    ASSERT_TRUE(manager.reload());
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr) << "nothing made current that was not";
}
