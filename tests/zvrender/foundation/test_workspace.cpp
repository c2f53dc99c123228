/*
 * Runs InitWorkspaceFolders on a fresh temporary tree, checks the folders it makes and the paths
 * dataDir() and dataRoot() then give, and runs it again over the existing folders.
 */
#include "zvrender/foundation/workspacefolders.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

TEST(WorkspaceFolders, CreatesEveryFolderInOneStep)
{
    testenv::TempDir tmp;
    const std::wstring program = tmp.widePath("bin/");
    // Only bin exists beforehand, so the call must build the whole share/TAVIK/ZvRender chain
    // itself.
    QDir().mkpath(tmp.filePath("bin"));
    const std::wstring root = tmp.widePath("share/TAVIK/ZvRender/");
    InitWorkspaceFolders(program, root);

    for (const char *sub : {"thumbnail", "preview", "config", "backups", "log", "capture", "data"})
        EXPECT_TRUE(QFileInfo(tmp.filePath(QString("share/TAVIK/ZvRender/") + sub)).isDir()) << sub;
    EXPECT_TRUE(QFileInfo(tmp.filePath("bin/version")).isDir());
    // version belongs beside the program and must not appear under the data root.
    EXPECT_FALSE(QFileInfo(tmp.filePath("share/TAVIK/ZvRender/version")).exists());
    EXPECT_EQ(dataDir(), root + L"data/");
    EXPECT_EQ(dataRoot() + L"config/settings.xml", tmp.widePath("share/TAVIK/ZvRender/config/settings.xml"));

    // A second start finds everything in place.
    EXPECT_NO_THROW(InitWorkspaceFolders(program, root));
}
