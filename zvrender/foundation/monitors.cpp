/*
 * Lists the displays, tells a cloned desktop from an extended one, and switches between the two.
 * The list comes from an environment variable when that is set and otherwise from Qt's screens,
 * and isDisplayExtendedMode judges that same list. SwitchDisplayMode ignores it and works from the
 * outputs xrandr reports, so a faked layout does not change what it acts on.
 */
#include "monitors.h"

#include "externalprogram.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>

namespace {

// "1920x1080+0+0,1280x720+1920+0": the first entry is the primary display.
std::list<MonitorInfo> fakeMonitors(const QString &layout)
{
    std::list<MonitorInfo> monitors;
    const QRegularExpression form(QStringLiteral("^(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)$"));
    int index = 0;
    for (const QString &entry : layout.split(',', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = form.match(entry.trimmed());
        if (!m.hasMatch()) continue;
        MonitorInfo info;
        info.width = m.captured(1).toInt();
        info.height = m.captured(2).toInt();
        info.x = m.captured(3).toInt();
        info.y = m.captured(4).toInt();
        info.frequency = 60;
        // The index advances only for entries that match the form, so if the first entry is
        // malformed the second becomes primary and is named FAKE-1.
        info.primary = index == 0;
        info.deviceName = QStringLiteral("FAKE-%1").arg(++index).toStdWString();
        // The three bars stand for empty manufacturer, model and serial fields, the same four-part
        // shape real screens get below.
        info.deviceId = (QString::fromStdWString(info.deviceName) + "|||").toStdWString();
        monitors.push_back(info);
    }
    return monitors;
}

} // namespace

std::list<MonitorInfo> EnumerateMonitors()
{
    const QString fake = qEnvironmentVariable("VELAMOR_FAKE_MONITORS");
    // A layout with no well-formed entry gives an empty list; it does not fall back to the real
    // screens.
    if (!fake.isEmpty()) return fakeMonitors(fake);

    std::list<MonitorInfo> monitors;
    // Screens exist only under a QGuiApplication, so a console program or a call before the
    // application object gets an empty list.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return monitors;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens()) {
        MonitorInfo info;
        const QRect g = screen->geometry();
        info.x = g.x();
        info.y = g.y();
        info.width = g.width();
        info.height = g.height();
        info.frequency = qRound(screen->refreshRate());
        info.primary = screen == primary;
        info.deviceName = screen->name().toStdWString();
        info.deviceId = QStringList{screen->name(), screen->manufacturer(), screen->model(), screen->serialNumber()}
                            .join('|')
                            .toStdWString();
        if (info.primary)
            monitors.push_front(info);
        else
            monitors.push_back(info);
    }
    return monitors;
}

bool isDisplayExtendedMode()
{
    const std::list<MonitorInfo> monitors = EnumerateMonitors();
    if (monitors.size() < 2) return false;
    const MonitorInfo &first = monitors.front();
    // Two displays both at 1920x1080+0+0 are clones and give false; moving the second to x 1920
    // gives true.
    for (const MonitorInfo &m : monitors)
        if (m.x != first.x || m.y != first.y || m.width != first.width || m.height != first.height) return true;
    return false;
}

void SwitchDisplayMode(int mode)
{
    if (mode != 0 && mode != 1) return;
    const QString xrandr = findProgram(QStringLiteral("xrandr"));
    if (xrandr.isEmpty()) return;

    // Output names come from xrandr itself, so nothing from outside reaches its arguments.
    const std::string query = RunExternalProgram(xrandr, {QStringLiteral("--query")}, 10000);
    QStringList connected;
    QString primary;
    for (const QString &line : QString::fromStdString(query).split('\n')) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        // The whole word is compared, so "disconnected" outputs and the indented mode lines drop
        // out.
        if (words.size() < 2 || words[1] != QLatin1String("connected")) continue;
        connected << words[0];
        if (words.size() > 2 && words[2] == QLatin1String("primary")) primary = words[0];
    }
    if (connected.size() < 2) return;
    if (primary.isEmpty()) primary = connected.front();

    QStringList args;
    QString previous = primary;
    for (const QString &output : connected) {
        if (output == primary) continue;
        // With primary A and others B and C, mode 1 puts B right of A and C right of B, while mode
        // 0 gives both the same place as A.
        args << "--output" << output << "--auto" << (mode == 0 ? "--same-as" : "--right-of") << (mode == 0 ? primary : previous);
        previous = output;
    }
    RunExternalProgram(xrandr, args, 30000);
}
