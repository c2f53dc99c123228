#pragma once

#include "receivefileentry.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QCryptographicHash;
class QTcpSocket;
class QTemporaryFile;

// Receives the files a controller announced: connects back to the controller, reads the
// files back to back (each exactly its announced size, no header), and stores each in
// the received-files folder. One receiver serves one announcement.
//
// Safe storing: every file is written under a temporary name in the folder, checked
// against its announced MD5 when one was given, and only then renamed to its name; an
// existing file is never overwritten (the new one takes "name (1).ext" and so on). The
// whole announcement must fit into the free space before anything is connected. A
// connection that does not come up, or that stalls, is given up after a while.
// Everything runs on the thread that made the receiver (the GUI thread).
class ZvTcpFileReceiver : public QObject
{
    Q_OBJECT

public:
    enum class State { Idle, Connecting, Receiving };

    explicit ZvTcpFileReceiver(QObject *parent = nullptr);
    ~ZvTcpFileReceiver() override;

    // Limits that keep a peer from filling the disk or holding a socket forever.
    static constexpr int kMaxFiles = 256;
    static constexpr qint64 kSpareBytes = 64ll * 1024 * 1024; // left free after all files
    void setTimeouts(int connectMs, int stallMs);

    void startReceive(const QString &host, quint16 port, const QList<ReceiveFileEntry> &entries);
    void stopTransfer();

    State state() const { return m_state; }
    // The files stored so far, with the paths they were stored under.
    const QList<ReceiveFileEntry> &storedFiles() const { return m_stored; }

signals:
    void progressChanged(qint64 received, qint64 expected);
    void fileProgressChanged(int index, qint64 received, qint64 size);
    void currentFileChanged(int index, const QString &fileName, qint64 size);
    void fileTransferFinished(int index, const QString &fileName);
    void transferFinished();
    void transferStopped();
    void errorOccurred(const QString &message);
    void connectedToServer();
    void disconnectedFromServer();

private slots:
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onSocketError();

private:
    void reset();
    void fail(const QString &message);
    void openNextFile();
    void finishCurrentFile();
    // The name in the folder that no file holds yet: "clip.mp4", "clip (1).mp4", ...
    static QString freeName(const QString &folder, const QString &fileName);

    QTcpSocket *m_socket = nullptr;
    std::unique_ptr<QTemporaryFile> m_file;
    std::unique_ptr<QCryptographicHash> m_hash;
    QList<ReceiveFileEntry> m_entries;
    QList<ReceiveFileEntry> m_stored;
    qint64 m_totalReceived = 0;
    qint64 m_totalExpected = 0;
    qint64 m_fileReceived = 0;
    qint64 m_fileSize = 0;
    int m_index = -1;
    State m_state = State::Idle;
    QTimer m_watchdog;
    int m_connectMs = 30000;
    int m_stallMs = 60000;
};
