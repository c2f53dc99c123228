// The Word element with the real office converter and LibreOffice, where it is installed:
// a document LibreOffice makes from text converts into pages the element then reuses.
#include "officetestsupport.h"

#include "zvrender/elements/zvwordelement.h"
#include "zvrender/elements/zvwordthread.h"
#include "zvrender/foundation/externalprogram.h"

#include <QDateTime>
#include <QProcess>
#include <QUrl>

using namespace officetest;

namespace {

// Takes one document through the whole chain: soffice turns a text into an .odt, the element has
// the real converter make pages of it, and the page picture on disk is compared with what the
// element reports. It is skipped where the converter's path was not compiled in or soffice is not
// found.
TEST(RealConverterTest, AWordDocumentConvertsAndIsReused)
{
#ifndef VELAMOR_REAL_OFFICE_CONVERTER
    GTEST_SKIP() << "the office converter is not built here";
#else
    const QString soffice = findProgram(QStringLiteral("soffice"));
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    testenv::TempDir dir;
    // A fresh workspace has no cached pages, so the first makeThumbnail() has to convert.
    InitWorkspaceFolders(dir.widePath(QStringLiteral("bin/")), dir.widePath(QStringLiteral("data/")));
    OfficeConversion::setProgram(QStringLiteral(VELAMOR_REAL_OFFICE_CONVERTER));
    // The converter's log goes below the test's folder, not the user's.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg")).toLocal8Bit());

    ASSERT_TRUE(testenv::writeFile(dir.filePath(QStringLiteral("letter.txt")), "Dear reader,\n\nA page of text.\n"));
    QProcess make;
    // With a profile of its own, soffice neither touches the user's settings nor hands the job to
    // an instance already running.
    make.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                         "--headless", "--norestore", "--convert-to", "odt", "--outdir", dir.path(),
                         dir.filePath(QStringLiteral("letter.txt"))});
    ASSERT_TRUE(make.waitForFinished(300000));
    const QString document = dir.filePath(QStringLiteral("letter.odt"));
    // waitForFinished() tells only that the process ended, not that it succeeded, so the result is
    // looked for as well.
    ASSERT_TRUE(QFileInfo::exists(document));

    auto element = std::make_shared<ZvWordElement>(document.toStdWString(), ZV_ELEMENT_WORD);
    element->init();
    element->makeThumbnail();
    EXPECT_EQ(element->getPageCount(), 1);
    EXPECT_GT(element->getWidth(), 100);
    EXPECT_GT(element->getHeight(), element->getWidth()) << "an upright page";
    EXPECT_TRUE(element->thread(0)->isReady());
    const QString first = QString::fromStdWString(OfficeConversion::pageFile(element->pageFolder(), 0));
    const QImage page(first);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(element->getWidth(), element->getHeight()));

    // There is no run log here as with the fake converter; an unchanged file time shows that the
    // page was not written again.
    const QDateTime written = QFileInfo(first).lastModified();
    element->makeThumbnail();
    EXPECT_EQ(QFileInfo(first).lastModified(), written) << "found in the cache: not converted again";

    OfficeConversion::setProgram(QString());
    // A null value means the variable was not set before, which differs from set but empty.
    if (oldData.isNull()) qunsetenv("XDG_DATA_HOME"); else qputenv("XDG_DATA_HOME", oldData);
#endif
}

} // namespace
