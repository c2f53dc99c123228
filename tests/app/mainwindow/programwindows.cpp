/*
 * Finds and drives another process's windows over an XCB connection of its own, separate from
 * Qt's. A listing walks the root window's children and keeps the viewable ones whose _NET_WM_PID
 * matches; closing and key presses are events sent to an id taken from such a listing.
 * closeMainWindowWithReturn() joins the two: it recognises the question box as an id absent from
 * the first listing, then presses Return there until the caller's ended() holds. Listings are not
 * cached, so each one asks the server again.
 */
#include "programwindows.h"

#include "shelltestsupport.h"

#include <QSet>

#include <xcb/xcb.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>

namespace shelltest {

namespace {

constexpr uint32_t kReturnKeysym = 0xff0d;

} // namespace

ProgramWindows::ProgramWindows(qint64 pid) : m_pid(pid), m_connection(xcb_connect(nullptr, nullptr))
{
    // Without a connection m_root stays 0, and shown() returns its empty list before using it.
    if (connected()) m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

ProgramWindows::~ProgramWindows()
{
    // xcb_connect() hands back an object even when it fails, and that object has to be released
    // too, so this does not depend on connected().
    xcb_disconnect(m_connection);
}

bool ProgramWindows::connected() const
{
    // A failed connect shows up as an error state rather than a null pointer, and a connection
    // that breaks later reports through the same call.
    return m_connection && !xcb_connection_has_error(m_connection);
}

uint32_t ProgramWindows::atom(const char *name)
{
    // The 0 is only_if_exists: the server creates an atom that nobody has named yet. Each call is
    // a round trip.
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
    // 0 is XCB_ATOM_NONE. Replies are allocated by XCB and belong to the caller, hence the free()
    // after each one in this class.
    const uint32_t value = reply ? reply->atom : 0;
    free(reply);
    return value;
}

QList<ProgramWindows::Window> ProgramWindows::shown()
{
    QList<Window> windows;
    if (!connected()) return windows;
    const uint32_t pidAtom = atom("_NET_WM_PID");
    const uint32_t nameAtom = atom("_NET_WM_NAME");
    const uint32_t utf8Atom = atom("UTF8_STRING");
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree) return windows;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        const xcb_window_t id = children[i];
        // Offset and length count 32-bit units, so 0, 1 reads exactly one CARDINAL.
        auto *property = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, id, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        // A missing property, or one of another type, comes back with an empty value; the length
        // check keeps it from being read as a pid.
        const bool ours = property && xcb_get_property_value_length(property) == 4 &&
                          *static_cast<const uint32_t *>(xcb_get_property_value(property)) == uint32_t(m_pid);
        free(property);
        if (!ours) continue;
        // The window can be destroyed between the tree query and these requests. Its replies are
        // then null and it is left out.
        auto *attributes = xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, id),
                                                           nullptr);
        auto *geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr);
        if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            // 256 units of 32 bits: a title is read up to 1024 bytes.
            auto *name = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, id, nameAtom, utf8Atom, 0, 256), nullptr);
            const QString title = name ? QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(name)),
                                                           xcb_get_property_value_length(name))
                                       : QString();
            free(name);
            windows.append({id, QRect(geometry->x, geometry->y, geometry->width, geometry->height), title});
        }
        free(attributes);
        free(geometry);
    }
    free(tree);
    return windows;
}

void ProgramWindows::askToClose(uint32_t window)
{
    xcb_client_message_event_t event;
    memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client has selected.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(m_connection);
}

uint8_t ProgramWindows::returnKeycode()
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // Both ends of the range count: keycodes 8 to 255 make 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto *mapping = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr);
    uint8_t found = 0;
    if (mapping) {
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        // Keysyms lie row by row, one row per keycode. With min_keycode 8 and 7 columns, index 140
        // is row 20, column 0, which gives keycode 28. The result is 0 when no key carries Return.
        for (int code = 0; code < count && !found; ++code)
            for (int column = 0; column < mapping->keysyms_per_keycode; ++column)
                if (keysyms[code * mapping->keysyms_per_keycode + column] == kReturnKeysym)
                    found = uint8_t(setup->min_keycode + code);
        free(mapping);
    }
    return found;
}

void ProgramWindows::pressReturn(uint32_t window)
{
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        // XCB uses one layout for key presses and releases, so this struct serves both types.
        xcb_key_press_event_t event;
        memset(&event, 0, sizeof(event));
        event.response_type = type;
        event.detail = returnKeycode();
        event.time = XCB_CURRENT_TIME;
        event.root = m_root;
        event.event = window;
        event.child = XCB_NONE;
        event.same_screen = 1;
        xcb_send_event(m_connection, 1, window,
                       type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char *>(&event));
    }
    xcb_flush(m_connection);
}

bool ProgramWindows::closeMainWindowWithReturn(const std::function<bool()> &ended, int limitMs, QString *why)
{
    const QList<Window> windows = shown();
    if (windows.isEmpty()) {
        *why = QStringLiteral("the program shows no window");
        return false;
    }
    // Largest by area; of equal areas, max_element() picks the first, the lowest in the stacking
    // order.
    const auto main = std::max_element(windows.begin(), windows.end(), [](const Window &a, const Window &b) {
        return a.geometry.width() * a.geometry.height() < b.geometry.width() * b.geometry.height();
    });
    QSet<uint32_t> before;
    for (const Window &w : windows) before.insert(w.id);
    askToClose(main->id);
    uint32_t box = 0;
    // A program that ends without asking also finishes this wait. box is then still 0, and the
    // next wait returns on ended() before it presses anything.
    const bool asked = waitFor([&] {
        for (const Window &w : shown())
            if (!before.contains(w.id)) box = w.id;
        return box != 0 || ended();
    }, limitMs);
    if (!asked) {
        *why = QStringLiteral("no question before closing");
        return false;
    }
    const bool done = waitFor([&] {
        if (ended()) return true;
        pressReturn(box);
        // Gives the program three seconds to end before Return is sent again, in case the box was
        // not yet ready for the first one.
        return waitFor(ended, 3000);
    }, limitMs);
    if (!done) *why = QStringLiteral("the program did not end");
    return done;
}

} // namespace shelltest
