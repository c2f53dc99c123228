#pragma once

#include "zoneprogress.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QAbstractSocket;

// Writes the three side-channel packets (picture feedback frame, discovery packet,
// progress frame) and splits a TCP stream into its length-prefixed frames. No state:
// every function may run on any thread. Peers outside the program read these bytes, so
// their layout is fixed to the byte.
class PacketCodec
{
public:
    static constexpr int kTextFieldBytes = 36;
    static constexpr int kLengthFieldBytes = 4;
    static constexpr int kFeedbackHeaderBytes = 28;
    static constexpr int kProgressHeaderBytes = 8;
    static constexpr int kZoneRecordBytes = 44;
    static constexpr int kEntryBytes = 84;
    static constexpr int kSearchPacketBytes = 82;
    // The longest frame a reader waits for; a longer one drops the peer. Our own frames
    // stay far below it (a 160 x 1000 WebP picture; a scene's zones and their entries),
    // and a relay holds every peer's unread half frame in memory.
    static constexpr quint32 kMaxFrameBytes = 4u * 1024 * 1024;

    static const PacketCodec &instance();

    // Empty when both id lists are empty or the frame would pass kMaxFrameBytes.
    static QByteArray packFeedbackFrame(const QStringList &realTimeIds, const QStringList &preCompilationIds,
                                        const QByteArray &payload, qint32 stripHeight);
    // The same, stamped with the given time (ms since the epoch) instead of the clock's.
    static QByteArray packFeedbackFrame(const QStringList &realTimeIds, const QStringList &preCompilationIds,
                                        const QByteArray &payload, qint32 stripHeight, qint64 timeMs);
    // The 82-byte discovery packet; empty for an empty host name or id, or port 0.
    static QByteArray packSearch(const QString &hostName, const QString &id, quint16 port);
    static QByteArray serializeProgress(const QList<ZoneProgress> &zones);

    // One whole frame waiting in the socket (length field included), else empty with
    // nothing consumed. A length field below minLength or above maxLength can never make
    // progress: the peer is dropped (aborted) and the result is empty.
    static QByteArray readFrame(QAbstractSocket *socket, quint32 minLength = kLengthFieldBytes,
                                quint32 maxLength = kMaxFrameBytes);

    // Whether a whole frame's fields agree with its length: relays forward only these.
    static bool isFeedbackFrame(const QByteArray &frame);
    static bool isProgressFrame(const QByteArray &frame);

    // A text as a fixed-width field: UTF-8 cut to width bytes (even inside a character)
    // or padded with zero bytes.
    static QByteArray textField(const QString &text, int width = kTextFieldBytes);
};
