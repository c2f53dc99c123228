/*
 * Builds each packet in a zero-filled buffer whose full length is worked out first, then writes
 * the fields at fixed offsets, so that unused bytes go out as zero. On the receiving side
 * readFrame cuts one frame off the stream by its length field, and the two checks recompute a
 * frame's length from its own counts. Writers and checks share the offsets, so a change to one
 * needs the same change in the other. Byte order differs between packets and even within one.
 */
#include "packetcodec.h"

#include "outsidelog.h"
#include "sidechannellog.h"

#include <QAbstractSocket>
#include <QDateTime>
#include <QHostAddress>
#include <QtEndian>

#include <cstring>

namespace {

// Writers into a buffer that was sized beforehand.
template <typename T> void putBig(char *at, T value)
{
    // The type named at the call sets how many bytes are written; the address need not be aligned.
    qToBigEndian(value, at);
}

template <typename T> void putLittle(char *at, T value)
{
    qToLittleEndian(value, at);
}

void putText(char *at, const QString &text)
{
    // Fills all 36 bytes, with no closing zero when the text takes up the whole field.
    const QByteArray field = PacketCodec::textField(text);
    std::memcpy(at, field.constData(), PacketCodec::kTextFieldBytes);
}

} // namespace

const PacketCodec &PacketCodec::instance()
{
    static const PacketCodec codec;
    return codec;
}

QByteArray PacketCodec::textField(const QString &text, int width)
{
    // Cutting comes first, so the padding is never negative. A 38-character guid in braces loses
    // its last two characters in a 36-byte field.
    QByteArray field = text.toUtf8().left(width);
    field.append(QByteArray(width - field.size(), '\0'));
    return field;
}

QByteArray PacketCodec::packFeedbackFrame(const QStringList &realTimeIds, const QStringList &preCompilationIds,
                                          const QByteArray &payload, qint32 stripHeight)
{
    return packFeedbackFrame(realTimeIds, preCompilationIds, payload, stripHeight,
                             QDateTime::currentMSecsSinceEpoch());
}

QByteArray PacketCodec::packFeedbackFrame(const QStringList &realTimeIds, const QStringList &preCompilationIds,
                                          const QByteArray &payload, qint32 stripHeight, qint64 timeMs)
{
    if (realTimeIds.isEmpty() && preCompilationIds.isEmpty()) {
        qCWarning(sideChannelLog) << "Cannot pack data: partition data lengths are inconsistent or zero";
        return {};
    }
    // Summed in 64 bits so that the limit is tested before the length is narrowed to int. One
    // real-time id, two others and a payload of 1000 bytes give 28 + 3 * 36 + 1000 = 1136.
    const qint64 length = qint64(kFeedbackHeaderBytes)
                          + qint64(kTextFieldBytes) * (realTimeIds.size() + preCompilationIds.size())
                          + payload.size();
    if (length > qint64(kMaxFrameBytes)) {
        qCWarning(sideChannelLog) << "Cannot pack data: a frame of" << length << "bytes is too long";
        return {};
    }
    QByteArray frame(int(length), '\0');
    char *at = frame.data();
    // The header is big-endian throughout: length at 0, time at 4, payload size at 12, strip
    // height at 16, the two id counts at 20 and 24. isFeedbackFrame reads the same places.
    putBig<quint32>(at, quint32(length));
    putBig<qint64>(at + 4, timeMs);
    putBig<qint32>(at + 12, qint32(payload.size()));
    putBig<qint32>(at + 16, stripHeight);
    putBig<qint32>(at + 20, qint32(realTimeIds.size()));
    putBig<qint32>(at + 24, qint32(preCompilationIds.size()));
    at += kFeedbackHeaderBytes;
    // Real-time ids go first; nothing but the two counts tells a reader where one list ends and
    // the other begins.
    for (const QStringList *ids : {&realTimeIds, &preCompilationIds}) {
        for (const QString &id : *ids) {
            putText(at, id);
            at += kTextFieldBytes;
        }
    }
    if (!payload.isEmpty()) std::memcpy(at, payload.constData(), size_t(payload.size()));
    return frame;
}

QByteArray PacketCodec::packSearch(const QString &hostName, const QString &id, quint16 port)
{
    if (hostName.isEmpty() || id.isEmpty()) {
        qCWarning(sideChannelLog) << "packSearch: hostName or id is empty";
        return {};
    }
    if (port == 0) {
        qCWarning(sideChannelLog) << "packSearch: invalid port number:" << port;
        return {};
    }
    QByteArray packet(kSearchPacketBytes, '\0');
    char *at = packet.data();
    // Eight bytes, without the literal's closing zero. Two text fields and the port follow: 8 + 36
    // + 36 + 2 = 82.
    std::memcpy(at, "vlserver", 8);
    putText(at + 8, hostName);
    putText(at + 44, id);
    putLittle<quint16>(at + 80, port); // the one little-endian field of this packet
    return packet;
}

QByteArray PacketCodec::serializeProgress(const QList<ZoneProgress> &zones)
{
    qint64 length = kProgressHeaderBytes;
    // One zone with two entries gives 8 + 44 + 2 * 84 = 220 bytes.
    for (const ZoneProgress &zone : zones) length += kZoneRecordBytes + qint64(kEntryBytes) * zone.entries.size();
    if (length > qint64(kMaxFrameBytes)) {
        // Our own scenes never get there; an empty frame still reads well.
        qCWarning(sideChannelLog) << "Progress frame of" << length << "bytes sent empty";
        // Goes one level deep at most, since an empty list is just the 8-byte header.
        return serializeProgress({});
    }
    QByteArray frame(int(length), '\0');
    char *at = frame.data();
    putBig<quint32>(at, quint32(length)); // only the length is big-endian
    putLittle<qint32>(at + 4, qint32(zones.size()));
    at += kProgressHeaderBytes;
    for (const ZoneProgress &zone : zones) {
        // A zone record holds the id at 0, the playing index at 36 and the entry count at 40; its
        // entries follow directly, before the next zone.
        putText(at, zone.zoneId);
        putLittle<qint32>(at + 36, zone.playingIndex);
        putLittle<qint32>(at + 40, qint32(zone.entries.size()));
        at += kZoneRecordBytes;
        for (const ElementProgress &entry : zone.entries) {
            putText(at, entry.name);
            putText(at + 36, entry.guid);
            putLittle<qint32>(at + 72, entry.elapsedMs);
            putLittle<qint32>(at + 76, entry.totalMs);
            // Bytes 82 and 83 of the entry stay zero from the fill.
            at[80] = entry.timeBased ? 1 : 0;
            at[81] = entry.playing ? 1 : 0;
            at += kEntryBytes;
        }
    }
    return frame;
}

QByteArray PacketCodec::readFrame(QAbstractSocket *socket, quint32 minLength, quint32 maxLength)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState
        || socket->bytesAvailable() < kLengthFieldBytes)
        return {};
    char prefix[kLengthFieldBytes];
    // Peeked, not read, so that a frame still arriving keeps its length field for the next call.
    if (socket->peek(prefix, kLengthFieldBytes) != kLengthFieldBytes) return {};
    const quint32 length = qFromBigEndian<quint32>(prefix);
    // The length counts its own four bytes, so the lower bound is 4 whatever the caller passes. A
    // length of 0 would otherwise read nothing and leave the same four bytes at the front of the
    // stream for ever.
    if (length < qMax<quint32>(minLength, kLengthFieldBytes) || length > maxLength) {
        // Logged before the abort, after which the socket has no peer address.
        OutsideLog::warning("side channel frame length", OutsideLog::text("Dropping", socket->peerAddress().toString(),
                                                                          "for a frame length of", length));
        socket->abort();
        return {};
    }
    if (socket->bytesAvailable() < qint64(length)) return {};
    // Takes this frame alone; a second one that has already arrived waits for another call.
    return socket->read(qint64(length));
}

bool PacketCodec::isFeedbackFrame(const QByteArray &frame)
{
    if (frame.size() < kFeedbackHeaderBytes) return false;
    const char *at = frame.constData();
    // Widened to 64 bits, because 36 times a large count would overflow 32.
    const qint64 payload = qFromBigEndian<qint32>(at + 12);
    const qint64 realTime = qFromBigEndian<qint32>(at + 20);
    const qint64 preCompilation = qFromBigEndian<qint32>(at + 24);
    // Without this, a count of -1 and a payload of 36 would cancel out and a bare header would
    // pass.
    if (payload < 0 || realTime < 0 || preCompilation < 0) return false;
    return qFromBigEndian<quint32>(at) == quint32(frame.size())
           && kFeedbackHeaderBytes + kTextFieldBytes * (realTime + preCompilation) + payload == frame.size();
}

bool PacketCodec::isProgressFrame(const QByteArray &frame)
{
    if (frame.size() < kProgressHeaderBytes || qFromBigEndian<quint32>(frame.constData()) != quint32(frame.size()))
        return false;
    const qint32 zones = qFromLittleEndian<qint32>(frame.constData() + 4);
    if (zones < 0) return false;
    qint64 at = kProgressHeaderBytes;
    // Walks the records; each step is checked against the size, so a hostile count ends early.
    for (qint32 zone = 0; zone < zones; ++zone) {
        if (at + kZoneRecordBytes > frame.size()) return false;
        const qint32 entries = qFromLittleEndian<qint32>(frame.constData() + at + 40);
        if (entries < 0) return false;
        at += kZoneRecordBytes + qint64(kEntryBytes) * entries;
        if (at > frame.size()) return false;
    }
    // Bytes left over after the last zone also make the frame invalid.
    return at == frame.size();
}
