/*
 * Checks how the leftovers of interrupted saves and transfers are told from other files and
 * removed. Names alone are tested first, without touching the disk. The sweeps then run over real
 * files whose modification times leave() sets, because removal depends on age and kind of entry as
 * well as on the name. Last, the XML and picture writers are called directly, to show that saving
 * runs the sweep by itself.
 */
#include "zvrender/foundation/picturefile.h"
#include "zvrender/foundation/staletemporaries.h"
#include "zvrender/foundation/xmlfile.h"
#include "support/testenvironment.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// Twice the stale age in the past and fixed at program start, so these files are over the limit by
// a wide margin and only grow older while the tests run.
const QDateTime kLongAgo = QDateTime::currentDateTimeUtc().addSecs(-2 * kStaleTemporaryAgeSeconds);

// A file with the given modification time, as a killed writer would have left it.
bool leave(const QString &path, const QDateTime &modified = kLongAgo)
{
    QFile file(path);
    // Flushed first: the write would otherwise set the time again on close.
    if (!file.open(QIODevice::WriteOnly) || file.write("partial") != 7 || !file.flush()) return false;
    // Nothing is buffered any more, so closing the file in the destructor leaves this time as set.
    // A false result stops the calling test through its ASSERT_TRUE.
    return file.setFileTime(modified, QFileDevice::FileModificationTime);
}

QStringList entries(const QString &folder)
{
    // Hidden is needed to see temporaries whose names start with a dot; without it a leftover
    // could stay unnoticed. Sorting by name lets the result be compared with a fixed list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(StaleTemporaries, OnlyNamesOurWritersMakeAreTakenForTheirs)
{
    struct Case
    {
        const char *name;
        const char *target;
        bool temporary;
    };
    // Two forms are accepted: the target name, a dot and six letters, or a dot, the target's base
    // name, 32 lower-case hex digits, "part" and the target's extension. Six letters are not
    // enough by themselves: a word in lower case, capitalised or in capitals is refused. The other
    // false rows break one detail each, such as a seventh character, a digit among the letters, 31
    // hex digits or a missing leading dot.
    const Case cases[] = {
        {"settings.xml.dAawQl", "settings.xml", true},
        {"settings.xml.kTzqPw", "settings.xml", true},
        {"settings.xml.backup", "settings.xml", false}, // a word, not Qt's random letters
        {"settings.xml.Backup", "settings.xml", false},
        {"settings.xml.BACKUP", "settings.xml", false},
        {"settings.xml.bak", "settings.xml", false},
        {"settings.xml.dAawQl7", "settings.xml", false},
        {"settings.xml.dAaw1l", "settings.xml", false},
        {"settings.xmlxdAawQl", "settings.xml", false},
        {"other.xml.dAawQl", "settings.xml", false},
        {".thumb.0123456789abcdef0123456789abcdef.part.jpg", "thumb.jpg", true},
        {".thumb.0123456789abcdef0123456789abcdef.part.png", "thumb.jpg", false},
        {".thumb.0123456789abcdef0123456789abcde.part.jpg", "thumb.jpg", false},
        {".thumb.0123456789ABCDEF0123456789ABCDEF.part.jpg", "thumb.jpg", false},
        {"thumb.0123456789abcdef0123456789abcdef.part.jpg", "thumb.jpg", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isSaveTemporaryOf(QString::fromUtf8(c.name), QString::fromUtf8(c.target)), c.temporary) << c.name;

    EXPECT_TRUE(isReceivingTemporary(".receiving-AbCdEf"));
    // Six lower-case letters pass here, although "backup" after a save target does not: the fixed
    // prefix already marks the name.
    EXPECT_TRUE(isReceivingTemporary(".receiving-abcdef"));
    EXPECT_FALSE(isReceivingTemporary("receiving-AbCdEf"));
    EXPECT_FALSE(isReceivingTemporary(".receiving-AbCdE1"));
    EXPECT_FALSE(isReceivingTemporary(".receiving-AbCdEfG"));
    EXPECT_FALSE(isReceivingTemporary(".receiving-AbCdEf.bin"));
}

// Real files on disk: stale leftovers go; a fresh one (a save under way), users' files of
// similar names, links and what they point to, and folders stay.
TEST(StaleTemporaries, ASweepRemovesOnlyStaleRegularLeftovers)
{
    testenv::TempDir tmp;
    const QString folder = tmp.filePath("config");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString outside = tmp.filePath("precious.xml");
    // Made old on purpose: a sweep that followed the links below would find a stale regular file
    // here, so its age would not protect it.
    ASSERT_TRUE(leave(outside));
    ASSERT_TRUE(leave(folder + "/settings.xml"));
    ASSERT_TRUE(leave(folder + "/settings.xml.dAawQl"));                                        // stale: goes
    ASSERT_TRUE(leave(folder + "/.settings.0123456789abcdef0123456789abcdef.part.xml"));       // stale: goes
    ASSERT_TRUE(leave(folder + "/settings.xml.kTzqPw", QDateTime::currentDateTimeUtc()));      // fresh
    ASSERT_TRUE(leave(folder + "/settings.xml.backup"));                                       // the user's
    ASSERT_TRUE(leave(folder + "/other.xml.dAawQl"));                                          // another target's
    ASSERT_TRUE(QFile::link(outside, folder + "/settings.xml.LnkAbc"));                        // a link
    ASSERT_TRUE(QDir().mkpath(folder + "/settings.xml.DirAbc"));                               // a folder

    EXPECT_EQ(sweepSaveTemporaries(folder + "/settings.xml"), 2);
    // Capitals sort before small letters, which puts DirAbc and LnkAbc ahead of backup.
    EXPECT_EQ(entries(folder), (QStringList{"other.xml.dAawQl", "settings.xml", "settings.xml.DirAbc",
                                            "settings.xml.LnkAbc", "settings.xml.backup", "settings.xml.kTzqPw"}));
    EXPECT_EQ(testenv::readFile(outside), QByteArray("partial"));

    // The receiver's leftovers, by the same rules.
    ASSERT_TRUE(leave(folder + "/.receiving-AbCdEf"));
    ASSERT_TRUE(leave(folder + "/.receiving-GhIjKl", QDateTime::currentDateTimeUtc()));
    ASSERT_TRUE(leave(folder + "/receiving-AbCdEf"));
    ASSERT_TRUE(QFile::link(outside, folder + "/.receiving-MnOpQr"));
    // Only the first of the four counts: the others are fresh, lack the leading dot or are a link.
    EXPECT_EQ(sweepReceivingTemporaries(folder), 1);
    EXPECT_FALSE(QFile::exists(folder + "/.receiving-AbCdEf"));
    EXPECT_TRUE(QFile::exists(folder + "/.receiving-GhIjKl"));
    EXPECT_TRUE(QFile::exists(folder + "/receiving-AbCdEf"));
    EXPECT_TRUE(QFileInfo(folder + "/.receiving-MnOpQr").isSymLink());
    EXPECT_TRUE(QFile::exists(outside));

    // Once the fresh one has been left long enough, it goes too.
    EXPECT_EQ(sweepSaveTemporaries(folder + "/settings.xml",
                                   QDateTime::currentDateTimeUtc().addSecs(2 * kStaleTemporaryAgeSeconds)),
              1);
    // With the clock moved on, the folder and the link of similar names are past the age limit
    // too. The count of 1 shows that they stay because of their kind, not because they are new.
    EXPECT_FALSE(QFile::exists(folder + "/settings.xml.kTzqPw"));
}

// The writers sweep before their first save of a file.
TEST(StaleTemporaries, TheFirstSaveOfAFileRemovesWhatAKilledSaveLeftBesideIt)
{
    testenv::TempDir tmp;
    const QString xml = tmp.filePath("show.vlprj");
    const QString picture = tmp.filePath("thumb.jpg");
    // Neither target exists yet, so the sweep cannot depend on finding an earlier save. The
    // picture has a leftover of each form, and ".before" has six letters but is a plain word and
    // must stay.
    ASSERT_TRUE(leave(xml + ".XyzAbc"));
    ASSERT_TRUE(leave(picture + ".QwErTy"));
    ASSERT_TRUE(leave(tmp.filePath(".thumb.0123456789abcdef0123456789abcdef.part.jpg")));
    ASSERT_TRUE(leave(xml + ".before"));

    boost::property_tree::wptree tree;
    tree.put(L"project.<xmlattr>.name", L"show");
    ASSERT_TRUE(writeXmlUtf8(xml.toStdWString(), tree));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(savePictureFile(image, picture.toStdWString()));

    EXPECT_EQ(entries(tmp.path()), (QStringList{"show.vlprj", "show.vlprj.before", "thumb.jpg"}));
}
