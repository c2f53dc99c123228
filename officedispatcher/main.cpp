// ZvOfficeDispatcher: turns one Word, PowerPoint, Excel or PDF document into numbered
// PNG page pictures and prints "count,width,height".
#include "dispatcherlog.h"
#include "officedispatcher.h"

#include <QCoreApplication>
#include <QVariant>

#include <poppler-qt5.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    // No window and no clipboard are needed, so no display either.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZvOfficeDispatcher"));
    DispatcherLog::install();
    // Poppler's complaints about a damaged PDF belong in the log, not on the console.
    Poppler::setDebugErrorFunction(
        [](const QString &message, const QVariant &) { DispatcherLog::writeLine(QStringLiteral("WARN: poppler: ") + message); },
        QVariant());

    QByteArray reply;
    const int status = OfficeDispatcher::run(argc, argv, reply);
    if (!reply.isEmpty()) {
        std::fwrite(reply.constData(), 1, size_t(reply.size()), stdout);
        std::fflush(stdout);
    }
    return status;
}
