/*
 * Pins down which texts Base64Decoder::decode accepts, the bytes they give, the exception for the
 * rest and the effect of its second argument on line breaks.
 */
#include "base64decoder.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *text;
    QByteArray bytes;
};

TEST(Base64Decoder, DecodesBothAlphabetsWithOptionalPadding)
{
    const Case cases[] = {
        {"QQ==", QByteArray("A")},
        {"QQ", QByteArray("A")},
        {"QQ..", QByteArray("A")},
        {"QUJD", QByteArray("ABC")},
        {"", QByteArray()},
        {"-_-_", QByteArray::fromBase64("+/+/")},
        {"+/-_", QByteArray::fromBase64("+/+/")},
        // The next group starts four characters on, so text after padding still counts.
        {"QQ==QUJD", QByteArray("AABC")},
        {"L3RtcC/DqQ", QByteArray("/tmp/\xc3\xa9")},
    };
    for (const Case &c : cases) EXPECT_EQ(Base64Decoder::decode(c.text), c.bytes) << c.text;
}

TEST(Base64Decoder, RefusesWhatNoAlphabetHolds)
{
    // "Q" and "QUJDQ" leave one character in the last group: six bits, too few for a byte. Others
    // put padding in a group's first or second place, or hold a character outside both alphabets.
    for (const char *text : {"Q", "QUJDQ", "=QQQ", "Q=QQ", "QQ!Q", "QQ Q", "QQ\nQ", ".QQQ"}) {
        try {
            Base64Decoder::decode(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const Base64Decoder::InvalidInput &error) {
            EXPECT_STREQ(error.what(), "Input is not valid base64-encoded data.");
        }
    }
}

TEST(Base64Decoder, StripsLineBreaksOnlyWhenAsked)
{
    EXPECT_EQ(Base64Decoder::decode("QU\nJD", true), QByteArray("ABC"));
    EXPECT_THROW(Base64Decoder::decode("QU\nJD", false), Base64Decoder::InvalidInput);
}

} // namespace
