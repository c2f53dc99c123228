/*
 * Checks the exact bytes of feedback frames, discovery packets and progress frames, and how whole
 * frames are taken from a TCP stream. Packing is compared with fixed hex text, so a changed field
 * order, width or byte order shows at once. Later tests damage copies of good frames at known
 * offsets, or send frames in pieces through a loopback socket pair. Byte order is mixed: feedback
 * frames are big-endian, while progress frames have a big-endian length before little-endian
 * records.
 */
#include "nettestsupport.h"

#include "net/packetcodec.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Adjacent string literals are joined before the call, so a caller can write one header field per
// literal.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The count is given explicitly because a C string would end at its first zero byte.
QByteArray zeros(int count)
{
    return QByteArray(count, '\0');
}

// Fills a 36-byte text field exactly, with neither padding nor a cut.
const QString kGuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"); // 36 characters

TEST(PacketCodec, FeedbackFrameHeaderIdsAndPayloadAreLaidOutBigEndian)
{
    const QByteArray payload(100, 'p');
    // The time is passed in so that the bytes are the same on each run. The size is 28 header
    // bytes + 36 for one id + 100 of payload = 164.
    const QByteArray frame = PacketCodec::packFeedbackFrame({kGuid}, {}, payload, 200, 0x0102030405060708ll);
    ASSERT_EQ(frame.size(), 164);
    // The length a4 (164) counts its own four bytes. Then come the eight-byte time, payload size
    // 64 (100), c8 (200) and the two id counts.
    EXPECT_EQ(frame.left(28), hex("000000a4"
                                  "0102030405060708"
                                  "00000064"
                                  "000000c8"
                                  "00000001"
                                  "00000000"));
    EXPECT_EQ(frame.mid(28, 36), kGuid.toLatin1());
    EXPECT_EQ(frame.mid(64), payload);
    EXPECT_TRUE(PacketCodec::isFeedbackFrame(frame));
}

TEST(PacketCodec, FeedbackFrameCarriesPreCompilationIdsAfterRealTimeOnesAndIsStampedWhenPacked)
{
    // Without a time argument the frame takes the current time, so two clock readings around the
    // call bound it.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QByteArray frame = PacketCodec::packFeedbackFrame({"a"}, {"b", "c"}, QByteArray("xy"), 166);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    ASSERT_EQ(frame.size(), 28 + 3 * 36 + 2);
    const qint64 stamp = qFromBigEndian<qint64>(frame.constData() + 4);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    // One real-time id and two pre-compilation ids; the fields then start at 28, 64 and 100, in
    // that order.
    EXPECT_EQ(frame.mid(20, 8), hex("0000000100000002"));
    EXPECT_EQ(frame.mid(28, 36), "a" + zeros(35));
    EXPECT_EQ(frame.mid(64, 36), "b" + zeros(35));
    EXPECT_EQ(frame.mid(100, 36), "c" + zeros(35));
    EXPECT_EQ(frame.right(2), "xy");

    // Zones only on the pre-compilation scene: an empty real-time list is fine.
    const QByteArray preOnly = PacketCodec::packFeedbackFrame({}, {"b"}, QByteArray(), 200, 0);
    EXPECT_EQ(preOnly.size(), 64);
    EXPECT_EQ(preOnly.mid(20, 8), hex("0000000000000001"));
}

TEST(PacketCodec, FeedbackFrameWithoutAnyZoneIsRefusedEvenWithAPayload)
{
    nettest::LogCapture log;
    EXPECT_TRUE(PacketCodec::packFeedbackFrame({}, {}, QByteArray(10, 'p'), 200).isEmpty());
    EXPECT_TRUE(log.contains("Cannot pack data: partition data lengths are inconsistent or zero"));
}

TEST(PacketCodec, TextFieldsAreCutToThirtySixBytesOrPaddedWithZeros)
{
    struct Case
    {
        QString text;
        QByteArray field;
    };
    // Width is counted in UTF-8 bytes: 35 letters and a two-byte character make 37, one too many.
    // An empty text still takes a full field, which keeps later offsets fixed.
    const QList<Case> cases = {
        {kGuid, kGuid.toLatin1()},
        {QString(40, 'h'), QByteArray(36, 'h')},
        {"ab", "ab" + zeros(34)},
        {"", zeros(36)},
        // 35 ASCII bytes then a two-byte character: the field keeps its first byte only.
        {QString(35, 'x') + QChar(0x00e9), QByteArray(35, 'x') + char(0xc3)},
        {QString::fromUtf8("é"), hex("c3a9") + zeros(34)},
    };
    for (const Case &c : cases) EXPECT_EQ(PacketCodec::textField(c.text), c.field) << c.text.toStdString();
}

TEST(PacketCodec, DiscoveryPacketIsFlagHostIdAndLittleEndianPort)
{
    const QByteArray packet = PacketCodec::packSearch("pc", kGuid, 9999);
    // 8 flag bytes + 36 host + 36 id + 2 port = 82, which puts the id at 44 and the port at 80.
    ASSERT_EQ(packet.size(), 82);
    EXPECT_EQ(packet.left(8), "vlserver");
    EXPECT_EQ(packet.mid(8, 2), "pc");
    EXPECT_EQ(packet.mid(10, 34), zeros(34));
    EXPECT_EQ(packet.mid(44, 36), kGuid.toLatin1());
    // 9999 is 0x270f, sent low byte first.
    EXPECT_EQ(packet.right(2), hex("0f27"));

    EXPECT_EQ(PacketCodec::packSearch(QString(40, 'h'), "id", 1).mid(8, 36), QByteArray(36, 'h'));
    EXPECT_EQ(PacketCodec::packSearch("pc", "id", 1).right(2), hex("0100"));
    EXPECT_EQ(PacketCodec::packSearch("pc", "id", 65535).right(2), hex("ffff"));
}

TEST(PacketCodec, DiscoveryPacketIsRefusedWithoutHostIdOrPort)
{
    nettest::LogCapture log;
    EXPECT_TRUE(PacketCodec::packSearch("", "id", 9999).isEmpty());
    EXPECT_TRUE(PacketCodec::packSearch("pc", "", 9999).isEmpty());
    EXPECT_TRUE(log.contains("packSearch: hostName or id is empty"));
    // Host and id are both given here, so the refusal comes from the port alone.
    EXPECT_TRUE(PacketCodec::packSearch("pc", "id", 0).isEmpty());
    EXPECT_TRUE(log.contains("packSearch: invalid port number: 0"));
}

TEST(PacketCodec, ProgressFrameHasABigEndianLengthAndLittleEndianRecords)
{
    EXPECT_EQ(PacketCodec::serializeProgress({}), hex("0000000800000000"));

    // A zone with playing index -1 and no entries gives the smallest zone record: 36 id bytes, a
    // 4-byte index and a 4-byte entry count.
    ZoneProgress empty{"z0", -1, {}};
    const QByteArray one = PacketCodec::serializeProgress({empty});
    ASSERT_EQ(one.size(), 52);
    // The length 52 is 0x34 big-endian, while the zone count 1 right behind it is little-endian.
    EXPECT_EQ(one.left(8), hex("0000003401000000"));
    EXPECT_EQ(one.mid(8, 36), "z0" + zeros(34));
    EXPECT_EQ(one.mid(44), hex("ffffffff00000000"));

    // The bytes of 0x01020304 all differ, so a wrong byte order cannot pass, and -2 checks the
    // sign.
    ZoneProgress list{"zone", 1,
                      {{"list", "g0", 1000, 60000, true, true},
                       {"clip", "g1", 0x01020304, -2, true, false},
                       {"photo", "g2", 0, 5000, false, true}}};
    const QByteArray frame = PacketCodec::serializeProgress({empty, list});
    // 8 + 88 + 252 = 348, which is the 0x15c in the length field.
    ASSERT_EQ(frame.size(), 8 + 44 * 2 + 84 * 3);
    EXPECT_EQ(frame.left(8), hex("0000015c02000000"));
    // Skips the 8-byte header and the 44 bytes of the empty first zone.
    const QByteArray zone = frame.mid(52);
    EXPECT_EQ(zone.mid(36, 8), hex("0100000003000000"));
    // The clip is the second entry, so the zone's 44 bytes and one 84-byte entry come before it.
    const QByteArray clip = zone.mid(44 + 84, 84);
    EXPECT_EQ(clip.left(36), "clip" + zeros(32));
    EXPECT_EQ(clip.mid(36, 36), "g1" + zeros(34));
    // After two text fields come two 32-bit numbers, one byte for each flag and two zero bytes,
    // making 84.
    EXPECT_EQ(clip.mid(72), hex("04030201" "feffffff" "01000000"));
    EXPECT_EQ(zone.mid(44 + 2 * 84 + 72), hex("00000000" "88130000" "00010000"));
    EXPECT_TRUE(PacketCodec::isProgressFrame(frame));
}

TEST(PacketCodec, FramesWhoseFieldsDisagreeWithTheirLengthAreNotFrames)
{
    const QByteArray feedback = PacketCodec::packFeedbackFrame({"a"}, {}, QByteArray(10, 'p'), 200, 0);
    const QByteArray progress = PacketCodec::serializeProgress({{"z", -1, {{"e", "g", 0, 0, false, false}}}});
    QByteArray badPayload = feedback;
    // Offset 12 holds the payload size: 11 is claimed where 10 bytes follow.
    qToBigEndian<qint32>(11, badPayload.data() + 12);
    QByteArray negativeIds = feedback;
    qToBigEndian<qint32>(-1, negativeIds.data() + 20);
    QByteArray hugeZoneCount = progress;
    // This count times 44 bytes does not fit in 32 bits, so a size check must not wrap.
    qToLittleEndian<qint32>(0x7fffffff, hugeZoneCount.data() + 4);
    QByteArray negativeEntries = progress;
    // The first zone's entry count lies behind the 8-byte header, its 36-byte id and its 4-byte
    // index.
    qToLittleEndian<qint32>(-5, negativeEntries.data() + 8 + 40);
    QByteArray shortLength = progress;
    // The length claims an empty frame while the zone count still says one.
    qToBigEndian<quint32>(8, shortLength.data());

    EXPECT_TRUE(PacketCodec::isFeedbackFrame(feedback));
    EXPECT_TRUE(PacketCodec::isProgressFrame(progress));
    EXPECT_FALSE(PacketCodec::isFeedbackFrame(badPayload));
    EXPECT_FALSE(PacketCodec::isFeedbackFrame(negativeIds));
    EXPECT_FALSE(PacketCodec::isFeedbackFrame(feedback.left(27)));
    EXPECT_FALSE(PacketCodec::isProgressFrame(hugeZoneCount));
    EXPECT_FALSE(PacketCodec::isProgressFrame(negativeEntries));
    EXPECT_FALSE(PacketCodec::isProgressFrame(shortLength));
}

// A connected pair of sockets on loopback: bytes written to `writer` wait in `reader`.
struct SocketPair
{
    QTcpServer server;
    QTcpSocket writer;
    // Declared last, so it is destroyed before the server it came from.
    std::unique_ptr<QTcpSocket> reader;

    SocketPair()
    {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        writer.connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(nettest::waitUntil([&] { return server.hasPendingConnections(); }, 30000));
        reader.reset(server.nextPendingConnection());
        // The server makes itself the parent of the socket; detached, the unique_ptr is its only
        // owner.
        reader->setParent(nullptr);
    }

    // expectedWaiting is the total unread in the reader, including what earlier calls left there,
    // not the size of this send.
    void send(const QByteArray &bytes, qint64 expectedWaiting)
    {
        writer.write(bytes);
        writer.flush();
        ASSERT_TRUE(nettest::waitUntil([&] { return reader->bytesAvailable() >= expectedWaiting; }, 30000));
    }
};

TEST(PacketCodec, ReaderReturnsWholeFramesOnlyAndLeavesTheRestWaiting)
{
    const QByteArray frame = PacketCodec::packFeedbackFrame({"a"}, {}, QByteArray(100, 'p'), 200, 0);
    SocketPair pair;
    // Three bytes do not complete the length field, and they must stay unread for the next
    // attempt.
    pair.send(frame.left(3), 3);
    EXPECT_TRUE(PacketCodec::readFrame(pair.reader.get()).isEmpty());
    EXPECT_EQ(pair.reader->bytesAvailable(), 3);

    pair.send(frame.mid(3, 97), 100);
    EXPECT_TRUE(PacketCodec::readFrame(pair.reader.get()).isEmpty());
    EXPECT_EQ(pair.reader->bytesAvailable(), 100);

    // The missing 64 bytes, a second frame and 10 bytes of a third join the 100 waiting: 338 in
    // all.
    pair.send(frame.mid(100) + frame + frame.left(10), 2 * 164 + 10);
    EXPECT_EQ(PacketCodec::readFrame(pair.reader.get()), frame);
    EXPECT_EQ(pair.reader->bytesAvailable(), 164 + 10);
    EXPECT_EQ(PacketCodec::readFrame(pair.reader.get()), frame);
    EXPECT_TRUE(PacketCodec::readFrame(pair.reader.get()).isEmpty());
    EXPECT_EQ(pair.reader->bytesAvailable(), 10);
    EXPECT_TRUE(PacketCodec::readFrame(nullptr).isEmpty());
}

TEST(PacketCodec, ReaderDropsAPeerWhoseLengthIsBelowTheHeaderOrAboveTheLimit)
{
    struct Case
    {
        const char *what;
        QByteArray prefix;
        quint32 minLength;
    };
    // 0x1b is 27, one below the header size, and 0x00400001 is one above the limit. Read as a
    // big-endian length, "GET " is over a billion.
    const QList<Case> cases = {
        {"zero length", hex("00000000"), 4},
        {"below the feedback header", hex("0000001b") + zeros(40), 28},
        {"above 4 MiB", hex("00400001"), 28},
        {"garbage", QByteArray("GET / HTTP/1.1\r\n"), 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SocketPair pair;
        pair.send(c.prefix, c.prefix.size());
        EXPECT_TRUE(PacketCodec::readFrame(pair.reader.get(), c.minLength).isEmpty());
        // An empty result also means "not complete yet", so only the socket state tells a dropped
        // peer from a waiting one.
        EXPECT_NE(pair.reader->state(), QAbstractSocket::ConnectedState);
    }
    // Exactly the limit is still waited for.
    SocketPair pair;
    pair.send(hex("00400000"), 4);
    EXPECT_TRUE(PacketCodec::readFrame(pair.reader.get(), 28).isEmpty());
    EXPECT_EQ(pair.reader->state(), QAbstractSocket::ConnectedState);
}

} // namespace
