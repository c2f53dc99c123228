// ZvOfficeDispatcher: turns one Word, PowerPoint, Excel or PDF document into numbered
// PNG page pictures and prints "count,width,height".
#include "dispatcherlog.h"
#include "officedispatcher.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // No window and no clipboard are needed, so no display either.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZvOfficeDispatcher"));
    DispatcherLog::install();

    QByteArray reply;
    const int status = OfficeDispatcher::run(argc, argv, reply);
    if (!reply.isEmpty()) {
        std::fwrite(reply.constData(), 1, size_t(reply.size()), stdout);
        std::fflush(stdout);
    }
    return status;
}
