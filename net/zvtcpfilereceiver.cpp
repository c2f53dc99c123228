/*
 * Receives an announced list of files over one TCP connection. The stream is the files' bytes back
 * to back in list order, so the announced sizes alone tell where one ends. startReceive checks the
 * list and connects, onConnected opens the first file, onReadyRead writes and hashes chunks, and
 * finishCurrentFile checks the digest, moves the file into place and opens the next. m_index and
 * m_state carry the progress between these slots. reset drops the socket, the open file and the
 * counters, and fail reports an error before doing so.
 */
#include "zvtcpfilereceiver.h"

#include "commandlog.h"
#include "outsidetext.h"

#include "zvrender/foundation/staletemporaries.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QtDebug>

namespace {

// The most one onReadyRead call takes, so a fast sender cannot keep the event loop from other
// work.
constexpr qint64 kReadChunk = 256 * 1024;

QString receivedFolder()
{
    return QDir::cleanPath(QString::fromStdWString(dataDir()));
}

// One path component: no separator, no drive part, not "." or "..".
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':')) &&
           !name.contains(QChar(0)) && isAcceptableReceivedFileName(name);
}

} // namespace

ZvTcpFileReceiver::ZvTcpFileReceiver(QObject *parent) : QObject(parent)
{
    // One timer serves both phases: it starts with the connect limit and is restarted with the
    // stall limit once connected, so the state at expiry picks the message.
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        fail(m_state == State::Connecting ? QStringLiteral("网络错误: 连接超时") : QStringLiteral("连接超时，文件接收不完整"));
    });
}

ZvTcpFileReceiver::~ZvTcpFileReceiver()
{
    reset();
    m_state = State::Idle;
    emit transferStopped();
}

void ZvTcpFileReceiver::setTimeouts(int connectMs, int stallMs)
{
    m_connectMs = connectMs;
    m_stallMs = stallMs;
}

// Leaves m_state and m_stored alone: callers set the state themselves, and the list of stored
// files outlives the transfer until the next start.
void ZvTcpFileReceiver::reset()
{
    m_watchdog.stop();
    if (m_socket) {
        // Disconnected before abort, which can emit disconnected at once and would run
        // onDisconnected in the middle of the teardown. deleteLater, because reset may be running
        // inside a slot called by this very socket.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_file.reset(); // a partly written temporary file goes with it
    m_hash.reset();
    m_totalReceived = m_totalExpected = m_fileReceived = m_fileSize = 0;
    m_index = -1;
    m_entries.clear();
}

void ZvTcpFileReceiver::fail(const QString &message)
{
    qCWarning(commandChannelLog).noquote() << message;
    emit errorOccurred(message);
    reset();
    m_state = State::Idle;
    emit transferStopped();
}

void ZvTcpFileReceiver::startReceive(const QString &host, quint16 port, const QList<ReceiveFileEntry> &entries)
{
    // An empty list is turned down before reset, so a transfer already running goes on. From reset
    // onwards, a rejected request has already ended the previous one.
    if (entries.isEmpty()) {
        emit errorOccurred(QStringLiteral("文件列表为空"));
        return;
    }
    reset();
    m_state = State::Idle;
    m_stored.clear();
    emit transferStopped();

    if (entries.size() > kMaxFiles) {
        fail(QStringLiteral("文件过多: %1 (最多 %2)").arg(entries.size()).arg(kMaxFiles));
        return;
    }
    qint64 total = 0;
    for (const ReceiveFileEntry &entry : entries) {
        // Accepted sizes run from 1 to 2147483647. Zero must stay out: no byte would ever arrive
        // to complete such a file.
        if (entry.size <= 0 || entry.size > std::numeric_limits<qint32>::max()) {
            fail(QStringLiteral("文件大小无效: %1").arg(entry.fileName));
            return;
        }
        total += entry.size;
    }
    const QString folder = receivedFolder();
    if (!QDir().mkpath(folder)) {
        fail(QStringLiteral("无法创建目录: %1").arg(QFileInfo(folder).absoluteFilePath()));
        return;
    }
    const qint64 available = QStorageInfo(folder).bytesAvailable();
    // A negative figure means the free space is unknown, and the check is then skipped.
    if (available >= 0 && available < total + kSpareBytes) {
        fail(QStringLiteral("磁盘空间不足: 需要 %1 字节，可用 %2 字节").arg(total).arg(available));
        return;
    }
    if (port == 0) {
        fail(QStringLiteral("网络错误: 端口无效"));
        return;
    }

    m_entries = entries;
    m_index = 0;
    m_totalExpected = total;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &ZvTcpFileReceiver::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &ZvTcpFileReceiver::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &ZvTcpFileReceiver::onDisconnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &ZvTcpFileReceiver::onSocketError);
    m_state = State::Connecting;
    m_watchdog.start(m_connectMs);
    qInfo() << "正在连接到服务器:" << host << "端口:" << port;
    m_socket->connectToHost(host, port);
}

void ZvTcpFileReceiver::stopTransfer()
{
    reset();
    m_state = State::Idle;
    emit transferStopped();
}

void ZvTcpFileReceiver::onConnected()
{
    qInfo() << "已连接到服务器，开始接收文件...";
    m_state = State::Receiving;
    m_watchdog.start(m_stallMs);
    emit connectedToServer();
    openNextFile();
}

void ZvTcpFileReceiver::openNextFile()
{
    // The state goes to Idle before the signal, so a disconnection that follows is not taken for a
    // broken transfer.
    if (m_index >= m_entries.size()) {
        // Everything announced is here; whatever else the peer sends is not read.
        m_state = State::Idle;
        emit transferFinished();
        reset();
        return;
    }
    m_file.reset();
    const ReceiveFileEntry &entry = m_entries.at(m_index);
    m_fileSize = entry.size;
    m_fileReceived = 0;
    const QString folder = receivedFolder();
    // Names are checked as each file's turn comes, so a bad third name fails the transfer with the
    // first two already stored.
    if (!isPlainName(entry.fileName)) {
        fail(QStringLiteral("无法创建文件: %1").arg(entry.savePath));
        return;
    }
    // What a receive killed halfway left here, before this folder's first file.
    sweepReceivingTemporariesOnce(folder);
    // The temporary file lies in the target folder itself, so moving it into place is a rename
    // within one folder.
    m_file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.receiving-XXXXXX"));
    if (!m_file->open()) {
        fail(QStringLiteral("无法创建文件: %1").arg(entry.savePath));
        return;
    }
    m_hash = std::make_unique<QCryptographicHash>(QCryptographicHash::Md5);
    qInfo() << "开始接收文件:" << entry.fileName << "大小:" << entry.size << "保存路径:" << entry.savePath;
    emit currentFileChanged(m_index, entry.fileName, entry.size);
}

void ZvTcpFileReceiver::onReadyRead()
{
    if (m_state != State::Receiving || !m_socket || !m_file) return;
    // Restarted on each call, so the limit bounds the silence between chunks and not the length of
    // the whole transfer.
    m_watchdog.start(m_stallMs);
    // Never reads past the current file, since the next byte belongs to the following one. A file
    // of 300000 bytes takes at least two reads: at most 262144 bytes, then the remaining 37856.
    const QByteArray bytes = m_socket->read(std::min(kReadChunk, m_fileSize - m_fileReceived));
    if (bytes.isEmpty()) return;
    if (m_file->write(bytes) != bytes.size()) {
        fail(QStringLiteral("文件写入失败: %1").arg(m_file->errorString()));
        return;
    }
    m_hash->addData(bytes);
    m_fileReceived += bytes.size();
    m_totalReceived += bytes.size();
    emit progressChanged(m_totalReceived, m_totalExpected);
    emit fileProgressChanged(m_index, m_fileReceived, m_fileSize);
    if (m_fileReceived < m_fileSize) {
        // readyRead is not emitted again for bytes already buffered, so the slot queues itself to
        // fetch the rest.
        if (m_socket->bytesAvailable() > 0) QMetaObject::invokeMethod(this, "onReadyRead", Qt::QueuedConnection);
        return;
    }
    finishCurrentFile();
    // Finishing the last file, or failing to open the next, has reset the socket to null by now.
    if (m_socket && m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, "onReadyRead", Qt::QueuedConnection);
}

void ZvTcpFileReceiver::finishCurrentFile()
{
    ReceiveFileEntry entry = m_entries.at(m_index);
    const QString digest = QString::fromLatin1(m_hash->result().toHex());
    // Buffered writes may fail only here. A failed flush or a wrong digest discards this file
    // alone, and the transfer goes on with the next; an entry without an MD5 is kept unchecked.
    bool keep = m_file->flush();
    if (!keep) qCWarning(commandChannelLog) << "文件写入失败:" << entry.fileName << m_file->errorString();
    if (keep && !entry.md5.isEmpty() && entry.md5.compare(digest, Qt::CaseInsensitive) != 0) {
        qCWarning(commandChannelLog) << "文件校验失败，已丢弃:" << entry.fileName << "期望 MD5:" << entry.md5 << "实际:" << digest;
        emit errorOccurred(QStringLiteral("文件校验失败: %1").arg(entry.fileName));
        keep = false;
    }
    if (keep) {
        const QString folder = receivedFolder();
        const QString target = folder + QLatin1Char('/') + freeName(folder, entry.fileName);
        // rename never replaces an existing file; a name taken meanwhile gets the next one.
        m_file->setAutoRemove(false);
        m_file->close();
        QString stored = target;
        if (!QFile::rename(m_file->fileName(), stored)) {
            stored = folder + QLatin1Char('/') + freeName(folder, entry.fileName);
            if (!QFile::rename(m_file->fileName(), stored)) {
                QFile::remove(m_file->fileName());
                qCWarning(commandChannelLog) << "无法创建文件:" << stored;
                stored.clear();
            }
        }
        if (!stored.isEmpty()) {
            // entry is a copy: m_stored gets the name and path really used, while m_entries keeps
            // the announced name for the signal below.
            entry.savePath = stored;
            entry.fileName = QFileInfo(stored).fileName();
            m_stored.append(entry);
            qInfo() << "文件接收完成:" << entry.fileName;
        }
    }
    m_file.reset();
    m_hash.reset();
    // Emitted for a discarded file too; only m_stored tells which ones were kept.
    emit fileTransferFinished(m_index, m_entries.at(m_index).fileName);
    ++m_index;
    openNextFile();
}

// Numbers go before the last suffix: with "a.tar.gz" taken, the base is "a.tar" and the next try
// is "a.tar (1).gz". exists() follows links and is false for a dangling one, so isSymLink counts
// that name as taken as well.
QString ZvTcpFileReceiver::freeName(const QString &folder, const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString name = fileName;
    for (int n = 1; QFileInfo::exists(folder + QLatin1Char('/') + name) || QFileInfo(folder + QLatin1Char('/') + name).isSymLink(); ++n)
        name = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
    return name;
}

void ZvTcpFileReceiver::onDisconnected()
{
    qInfo() << "与服务器断开连接";
    if (m_state == State::Receiving && m_totalReceived < m_totalExpected) {
        // Bytes still buffered are part of the transfer.
        if (m_socket && m_socket->bytesAvailable() > 0) {
            // Queues itself again and drains one chunk per pass, until the buffer is empty or the
            // last file completes. Only then is the transfer judged.
            QMetaObject::invokeMethod(this, "onDisconnected", Qt::QueuedConnection);
            onReadyRead();
            return;
        }
        emit errorOccurred(QStringLiteral("连接中断，文件接收不完整"));
    } else if (m_state == State::Receiving) {
        emit transferFinished();
    }
    reset();
    m_state = State::Idle;
    emit disconnectedFromServer();
}

void ZvTcpFileReceiver::onSocketError()
{
    if (!m_socket) return;
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError) return; // the disconnection handles it
    const QString message = QStringLiteral("网络错误: %1").arg(m_socket->errorString());
    qCWarning(commandChannelLog).noquote() << message;
    // During a transfer the error is only reported here; the disconnection or the watchdog ends
    // it.
    emit errorOccurred(message);
    // A connection that never came up is over; the start already said transferStopped.
    if (m_state == State::Connecting) {
        reset();
        m_state = State::Idle;
    }
}
