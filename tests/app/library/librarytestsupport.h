#pragma once

// A library panel over a fixture library on disk: folders three deep, pictures and a
// two-second video, the engine hooks, and a record of every command the panel sends.

#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FBaseTreeWidget;
class QTreeWidgetItem;
class ZvElement;
class ZvFolderElement;
class mediaLibraryWidget;

namespace librarytest {

// Writes a picture of that size (PNG or JPEG by the suffix); true when written.
bool writePicture(const QString &path, int width = 320, int height = 240, unsigned rgb = 0x3366cc);
// A two-second 320x240 testsrc video (MPEG-4), made once per test program and copied.
bool writeVideo(const QString &path);

class LibraryTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // On disk below media/: top.png, clip.mp4, A/a1.png, A/a2.png, A/B/b1.png, A/B/C/c1.png.
    void makeFixtureFiles();
    // The fixture imported straight into the model: folder A (with its tree), top.png,
    // clip.mp4 at the top level.
    void loadFixtureLibrary();
    // Waits until no import runs and every thumbnail is shown.
    bool waitIdle(int ms = 120000);
    QString media(const QString &relative) const { return tmp.filePath("media/" + relative); }
    // The methods of the commands sent so far, in order.
    QStringList methods() const;
    std::vector<QJsonObject> sentWith(const QString &method) const;

    testenv::TempDir tmp;
    std::unique_ptr<mediaLibraryWidget> panel;
    std::vector<QJsonObject> sent;
    std::vector<std::wstring> sentText;
};

// The row's element name, or "?" for a row without one.
std::string rowName(FBaseTreeWidget *tree, QTreeWidgetItem *row);
// The tree as text: names in order, a folder's children in brackets: "A[a1 B[b1]] top".
std::string treeShape(FBaseTreeWidget *tree);
// The library model in the same form.
std::string modelShape();
// The tree's row whose element has that name (pre-order), or null.
QTreeWidgetItem *rowNamed(FBaseTreeWidget *tree, const QString &name);
std::shared_ptr<ZvElement> elementNamed(const QString &name);

} // namespace librarytest
