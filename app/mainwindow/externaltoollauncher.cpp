/*
 * Starts one of two helper programs as a detached process, unless /proc shows that its program
 * file is already being run. For a running tool 0 the launcher looks up the window by its title
 * through the X server and asks the window manager to activate it; for a running tool 1 it just
 * returns. The window search opens an xcb connection of its own for the one call and closes it on
 * each way out. The process scan and the window search share no state, so either can be used
 * alone.
 */
#include "app/mainwindow/externaltoollauncher.h"

#include "app/common/shellvalues.h"
#include "app/common/lanstr.h"
#include "app/common/zvmessagebox.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Waits for one round trip to the server. The 0 passed to xcb_intern_atom lets the server create a
// name it does not know yet, so XCB_ATOM_NONE comes back only when the request itself failed.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The length of 256 counts four-byte units, so at most 1024 bytes of a title arrive and a longer
// one cannot match. A window that has gone, or has no such property of that type, gives an empty
// name.
QByteArray windowName(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t netWmName, xcb_atom_t utf8)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, netWmName, utf8, 0, 256), nullptr);
    QByteArray name;
    if (reply) name = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    free(reply);
    return name;
}

} // namespace

bool isProcessRunning(const QString &fileName)
{
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        entry.toInt(&numeric);
        // Processes appear under /proc as folders named by their number: "4711" is looked at,
        // "sys" and "net" are not.
        if (!numeric) continue;
        // The program file, not "comm": that one is cut to 15 characters.
        const QString exe = QFileInfo(proc.filePath(entry + QStringLiteral("/exe"))).symLinkTarget();
        // The link of a kernel thread, or of a process this user may not inspect, gives an empty
        // target and is passed over.
        if (!exe.isEmpty() && QFileInfo(exe).fileName().compare(fileName, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool raiseWindowTitled(const QString &title)
{
    // xcb_connect does not return null on failure, so the error check decides, and even a failed
    // connection has to be given back with xcb_disconnect.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const xcb_atom_t clientList = internAtom(connection, "_NET_CLIENT_LIST");
    const xcb_atom_t netWmName = internAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    const xcb_atom_t active = internAtom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t attention = internAtom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");

    xcb_get_property_reply_t *list = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    xcb_window_t found = XCB_WINDOW_NONE;
    if (list) {
        const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(list));
        // The length is in bytes: a value of 48 bytes holds 12 window ids of 4 bytes each.
        const int count = xcb_get_property_value_length(list) / int(sizeof(xcb_window_t));
        for (int i = 0; i < count && found == XCB_WINDOW_NONE; ++i)
            if (QString::fromUtf8(windowName(connection, windows[i], netWmName, utf8)) == title) found = windows[i];
        free(list);
    }
    if (found != XCB_WINDOW_NONE) {
        // The window manager restores, focuses and raises on _NET_ACTIVE_WINDOW; the
        // attention state flashes the caption.
        auto send = [&](xcb_atom_t type, uint32_t d0, uint32_t d1, uint32_t d2) {
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = found;
            event.type = type;
            event.data.data32[0] = d0;
            event.data.data32[1] = d1;
            event.data.data32[2] = d2;
            // The event goes to the root window with the substructure masks because the window
            // manager listens there; event.window names the window that is meant.
            xcb_send_event(connection, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&event));
        };
        // By the window manager convention, 2 marks a request made by direct user action, and the
        // 1 in the next message means "add this state".
        send(active, 2, XCB_CURRENT_TIME, 0);
        send(state, 1, attention, 0);
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, found, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        // Requests wait in a buffer, and xcb_disconnect does not send them: without the flush the
        // window could stay where it is.
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
    return found != XCB_WINDOW_NONE;
}

void launchExternalTool(int tool)
{
    if (tool != 0 && tool != 1) return;
    const QString program = tool == 0 ? QStringLiteral("ZvTranscodingTool") : QStringLiteral("NdiCastTool");
    if (isProcessRunning(program)) {
        // The result is not needed: a running tool whose window is not found is still not started
        // a second time.
        if (tool == 0) raiseWindowTitled(QStringLiteral("ZvTranscodingTool"));
        return;
    }
    const QString folder = QString::fromStdWString(programDir());
    const QString path = QDir::cleanPath(folder) + QLatin1Char('/') + program;
    if (!QFileInfo::exists(path)) {
        // The Chinese texts are the catalogue's sources: every interface shows its own.
        ZvMessageBox::critical(nullptr, lanStr("错误"), lanStr("找不到 %1\n\n路径: %2").arg(program, QDir::cleanPath(folder)));
        return;
    }
    // Both speak the interface's language: "0" is English to each.
    const QStringList arguments{QString::number(uiLanguage)};
    if (QProcess::startDetached(path, arguments))
        qDebug() << "启动成功:" << path;
    else
        ZvMessageBox::critical(nullptr, lanStr("错误"), lanStr("启动失败！请检查文件权限。"));
}
