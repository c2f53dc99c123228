#pragma once

// The office element tests run against the stand-in converter (fakeconverter/), in a
// data root and program folder of their own, and count the converter's runs.

#include "support/testenvironment.h"

#include "zvrender/elements/officeconversion.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace officetest {

inline QString fakeConverter()
{
    return QStringLiteral(VELAMOR_FAKE_OFFICE_CONVERTER);
}

// The colours the stand-in gives its pages 0, 1, 2, ...
inline QRgb pageColour(int page)
{
    static const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0),
                                   qRgb(0, 255, 255), qRgb(255, 0, 255)};
    return colours[page % 6];
}

class OfficeFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        InitWorkspaceFolders(dir.widePath(QStringLiteral("bin/")), dir.widePath(QStringLiteral("data/")));
        OfficeConversion::setProgram(fakeConverter());
        OfficeConversion::setTimeLimitMs(OfficeConversion::kDefaultTimeLimitMs);
        setMode("pages");
        qputenv("VELAMOR_FAKE_OFFICE_RUNS", dir.filePath(QStringLiteral("runs.txt")).toLocal8Bit());
        qunsetenv("VELAMOR_FAKE_OFFICE_PAGES");
        qunsetenv("VELAMOR_FAKE_OFFICE_SIZE");
        qunsetenv("VELAMOR_FAKE_OFFICE_STRIP");
        qunsetenv("VELAMOR_FAKE_OFFICE_REPLY");
        settingsInstance().resetSettings();
    }
    void TearDown() override
    {
        OfficeConversion::setProgram(QString());
        OfficeConversion::setTimeLimitMs(OfficeConversion::kDefaultTimeLimitMs);
        qunsetenv("VELAMOR_FAKE_OFFICE_RUNS");
        qunsetenv("VELAMOR_FAKE_OFFICE_MODE");
        qunsetenv("VELAMOR_FAKE_OFFICE_REPLY");
        settingsInstance().resetSettings();
    }

    static void setMode(const char *mode) { qputenv("VELAMOR_FAKE_OFFICE_MODE", mode); }

    // The converter's runs so far, one line of arguments each.
    QStringList runs() const
    {
        const QString text = QString::fromUtf8(testenv::readFile(dir.filePath(QStringLiteral("runs.txt"))));
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // A document file; the stand-in only needs it to exist.
    std::wstring document(const QString &name, const QByteArray &content = "a document")
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(testenv::writeFile(path, content));
        return path.toStdWString();
    }

    // Writes solid pages of the stand-in's colours into the page folder of a digest.
    static void writePages(const std::wstring &md5, int count, int width, int height)
    {
        const QString folder = QString::fromStdWString(OfficeConversion::pageFolder(md5));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int i = 0; i < count; ++i) {
            QImage page(width, height, QImage::Format_ARGB32);
            page.fill(pageColour(i));
            ASSERT_TRUE(page.save(folder + QString::number(i) + ".png"));
        }
    }

    testenv::TempDir dir;
};

} // namespace officetest
