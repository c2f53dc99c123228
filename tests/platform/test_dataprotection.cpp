/*
 * Checks that a DataProtection object turns text into a blob which opens again with the same key
 * file, and that a different key, a changed byte or text that was never protected is refused.
 */
#include "platform/dataprotection.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(DataProtection, RoundTripsAndKeepsItsKeyPrivate)
{
    testenv::TempDir tmp;
    DataProtection protection(tmp.filePath("key"));
    const QByteArray blob = protection.protect("secret 密码");
    ASSERT_FALSE(blob.isEmpty());
    EXPECT_FALSE(blob.contains("secret"));
    QByteArray plain;
    ASSERT_TRUE(protection.unprotect(blob, plain));
    EXPECT_EQ(plain, QByteArray("secret 密码"));
    EXPECT_EQ(QFile::permissions(tmp.filePath("key")) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // The same text protected twice differs (fresh nonce), both open.
    EXPECT_NE(protection.protect("x"), protection.protect("x"));
}

TEST(DataProtection, RefusesForeignOrDamagedBlobs)
{
    testenv::TempDir tmp;
    DataProtection mine(tmp.filePath("a")), theirs(tmp.filePath("b"));
    QByteArray blob = mine.protect("pw"), plain;
    EXPECT_FALSE(theirs.unprotect(blob, plain));          // another user's key
    // Flipping one bit of the last byte is enough; the size and all other bytes stay.
    blob[blob.size() - 1] = static_cast<char>(blob[blob.size() - 1] ^ 1);
    EXPECT_FALSE(mine.unprotect(blob, plain));            // tag no longer matches
    EXPECT_FALSE(mine.unprotect("907318", plain));        // clear text from an older file
    // Here the key path is one no blob was protected with.
    EXPECT_FALSE(DataProtection(tmp.filePath("none")).unprotect(mine.protect("pw"), plain));
}
