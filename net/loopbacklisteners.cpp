#include "loopbacklisteners.h"

#include <QByteArray>
#include <QFile>
#include <QList>

bool LoopbackListeners::boundTo127(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/udp"));
    // The table is one line per socket; a computer's few thousand at most.
    if (!table.open(QIODevice::ReadOnly)) return false;
    return boundTo127(table.read(4 << 20), port);
}

bool LoopbackListeners::boundTo127(const QByteArray &table, quint16 port)
{
    // "  sl  local_address rem_address ...": the local address as hex of the address in
    // the kernel's byte order (0100007F for 127.0.0.1) and the port.
    const QByteArray wanted = QByteArray("0100007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 1 && fields.at(1) == wanted) return true;
    }
    return false;
}
