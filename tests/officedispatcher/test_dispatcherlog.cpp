/*
 * Checks how the converter's log shortens long arguments, which Qt messages it drops and how it
 * appends lines. The first two are plain calls compared with fixed results. The last one points
 * XDG_DATA_HOME at a temporary folder before the first write and puts the old value back after the
 * second, then reads the day's file from disk.
 */
#include "dispatcherlog.h"

#include "support/testenvironment.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(DispatcherLog, FormatsArgumentsForTheLog)
{
    EXPECT_EQ(DispatcherLog::formatArgument(nullptr), "(null)");
    EXPECT_EQ(DispatcherLog::formatArgument("zvword"), "zvword");
    const QByteArray long5000(5000, 'x');
    EXPECT_EQ(DispatcherLog::formatArgument(long5000.constData()),
              QString(1024, 'x') + "...[truncated, 5000 chars total]");
    // The boundary: exactly 1024 characters stay whole, without the note that longer arguments
    // get.
    const QByteArray exact(1024, 'y');
    EXPECT_EQ(DispatcherLog::formatArgument(exact.constData()), QString(1024, 'y'));
}

TEST(DispatcherLog, DropsPluginLoaderChatterOnly)
{
    const QMessageLogContext plain;
    QMessageLogContext loader("qtbase/src/corelib/plugin/QFactoryLoader.cpp", 1, "f", "default");
    QMessageLogContext category(nullptr, 0, nullptr, "qt.core.plugin.loader");
    struct Case
    {
        QtMsgType type;
        const QMessageLogContext *context;
        const char *text;
        bool dropped;
    };
    // Rows come in near pairs that mark the limits of the filter. A loaded library is dropped when
    // its path lies in a plugins folder but kept otherwise, as with libpoppler. The loader's
    // source file or category is enough whatever the text says, yet a critical message passes even
    // in that category.
    const Case cases[] = {
        {QtDebugMsg, &plain, "loaded library /usr/lib/qt5/plugins/platforms/libqxcb.so", true},
        {QtDebugMsg, &plain, "loaded library /usr/lib/x86_64-linux-gnu/libpoppler.so", false},
        {QtDebugMsg, &plain, "loaded library /usr/lib/qt5/plugins/imageformats/libqjpeg.so", true},
        {QtInfoMsg, &plain, "Found metadata in lib /x.so", true},
        {QtWarningMsg, &plain, "QFactoryLoader::QFactoryLoader() checking", true},
        {QtDebugMsg, &plain, "Got keys from plugin meta data", true},
        {QtDebugMsg, &plain, "QLibraryPrivate::unload succeeded", true},
        {QtDebugMsg, &loader, "anything at all", true},
        {QtDebugMsg, &category, "anything at all", true},
        {QtCriticalMsg, &category, "anything at all", false},
        {QtWarningMsg, &plain, "Failed to open document", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DispatcherLog::shouldDropMessage(c.type, *c.context, c.text), c.dropped) << c.text;
}

TEST(DispatcherLog, AppendsDatedLinesWithTheProcessId)
{
    testenv::TempDir dir;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    DispatcherLog::writeLine("first");
    DispatcherLog::writeLine("zweite Zeile \xc3\xa9");
    qputenv("XDG_DATA_HOME", saved);

    EXPECT_EQ(DispatcherLog::logDirectory().isEmpty(), false);
    const QString file = dir.path() + "/TAVIK/ZvRender/log/ZvOfficeDispatcher_" + QDate::currentDate().toString("yyyy-MM-dd") + ".log";
    const QStringList lines = QString::fromUtf8(testenv::readFile(file)).split('\n', Qt::SkipEmptyParts);
    // Two lines prove that the second write appended and did not start the file anew. The count
    // also guards the two accesses below.
    ASSERT_EQ(lines.size(), 2);
    // The pattern is anchored at the start only. The process id is this test's own, since the
    // lines are written from within it.
    const QRegularExpression form(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\]\\[pid:%1\\] ")
                                      .arg(QCoreApplication::applicationPid()));
    EXPECT_TRUE(form.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("] first"));
    EXPECT_TRUE(lines[1].endsWith(QString::fromUtf8("zweite Zeile \xc3\xa9")));
}

} // namespace
