#pragma once

#include <QtGlobal>

// What the command server allows one connection and all of them together. The defaults
// are the shipped ones (README.md lists them); tests set smaller ones. Every size and
// count here bounds something an outside peer chooses.
struct ZvServerLimits
{
    // From accept: TLS, the WebSocket upgrade and the "handshake" message, then the
    // login. Neither restarts: hand-shaking again does not buy a connection more time.
    int handshakeTimeoutMs = 10000;
    int loginTimeoutMs = 30000;
    // Each login attempt gives its connection at least this long from then on: the
    // longest the login throttle lets an attempt wait for its check, and a little more.
    // A session that keeps failing is closed by the throttle.
    int loginCheckWaitMs = 65000;
    // A connection the server closes has this long to take its close frame before it is
    // cut: a peer that never reads would otherwise hold it open.
    int closeGraceMs = 5000;

    // Incoming messages. Before login nothing longer than a login is sent; after it the
    // largest message a controller sends (a program picture, a batch of announced
    // elements) fits many times over.
    quint64 maxMessageSize = 16ull * 1024 * 1024;
    quint64 maxMessageSizeBeforeLogin = 64ull * 1024;
    // Keys and values of one message: the check for repeated keys and Qt's parser both
    // cost memory per value, far more than the text itself.
    int maxJsonValues = 128 * 1024;

    // Output waiting for one client, whoever wrote it (replies, notices, pongs, the
    // upgrade answer): a client over the bound is dropped.
    qint64 maxQueuedBytes = 16ll * 1024 * 1024;
    qint64 maxQueuedBytesBeforeLogin = 256ll * 1024;

    // Connections that have not logged in, per source address (IPv6 by its /64).
    int maxPendingPerAddress = 64;
    // Connections in all; 0 takes what the descriptor limit leaves after the reserve.
    // When all are taken, a new connection replaces the oldest one that has not logged in.
    int maxConnections = 0;
    int reservedDescriptors = 128;
};
