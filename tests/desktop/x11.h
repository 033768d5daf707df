#pragma once

// The X server as a window manager and a tray host would see it, for the desktop tests (run
// under Xvfb without either).

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

class X11
{
public:
    X11()
        : m_connection(xcb_connect(nullptr, &m_screenNumber))
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        auto it = xcb_setup_roots_iterator(setup);
        for (int i = 0; i < m_screenNumber; ++i)
            xcb_screen_next(&it);
        m_screen = it.data;
    }
    ~X11() { xcb_disconnect(m_connection); }
    X11(const X11 &) = delete;
    X11 &operator=(const X11 &) = delete;

    bool ok() const { return !xcb_connection_has_error(m_connection); }
    xcb_connection_t *connection() const { return m_connection; }

    xcb_atom_t atom(const char *name) const
    {
        auto *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    // Owns the tray selection, so that programs see a system tray. Icons asking to dock are
    // left alone; nothing more is needed for them to show.
    void becomeTrayHost()
    {
        m_trayOwner = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_trayOwner, m_screen->root, 0, 0, 1,
                          1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(m_screenNumber);
        const xcb_atom_t selection = atom(name.constData());
        xcb_set_selection_owner(m_connection, m_trayOwner, selection, XCB_CURRENT_TIME);
        // Tell running programs that a tray has appeared.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_screen->root;
        event.type = atom("MANAGER");
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = selection;
        event.data.data32[2] = m_trayOwner;
        xcb_send_event(m_connection, 0, m_screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
    }

    // Top-level windows of a process (by _NET_WM_PID).
    QList<xcb_window_t> windowsOf(qint64 pid) const
    {
        QList<xcb_window_t> found;
        auto *tree = xcb_query_tree_reply(m_connection,
                                          xcb_query_tree(m_connection, m_screen->root), nullptr);
        if (!tree)
            return found;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const auto value = cardinal(children[i], pidAtom);
            if (value && qint64(*value) == pid)
                found.append(children[i]);
        }
        free(tree);
        return found;
    }

    // The process's main window: titled `title` and not a small one such as its tray icon.
    std::optional<xcb_window_t> windowTitled(qint64 pid, const QString &title) const
    {
        for (xcb_window_t window : windowsOf(pid)) {
            if (text(window, atom("_NET_WM_NAME"), atom("UTF8_STRING")) == title.toUtf8()
                && geometry(window).width() >= 200)
                return window;
        }
        return std::nullopt;
    }

    bool isViewable(xcb_window_t window) const
    {
        auto *reply = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
        return viewable;
    }

    QRect geometry(xcb_window_t window) const
    {
        auto *reply
            = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        QRect rect;
        if (reply)
            rect = QRect(reply->x, reply->y, reply->width, reply->height);
        free(reply);
        return rect;
    }

    // Up to `words` 32-bit units of the property.
    QByteArray text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                    uint32_t words = 1024) const
    {
        auto *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, words),
            nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        free(reply);
        return value;
    }

    // The sizes of the pictures in the window's icon (_NET_WM_ICON: width, height, then the
    // pixels, for each picture), the taskbar's and the window manager's to choose from.
    QList<QSize> iconSizes(xcb_window_t window) const
    {
        const QByteArray value = text(window, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 1u << 20);
        const auto *words = reinterpret_cast<const uint32_t *>(value.constData());
        const qsizetype count = value.size() / 4;
        QList<QSize> sizes;
        for (qsizetype at = 0; at + 2 <= count;) {
            const QSize size(int(words[at]), int(words[at + 1]));
            sizes.append(size);
            at += 2 + qsizetype(size.width()) * size.height();
        }
        return sizes;
    }

    // What the window manager does for the close button: WM_DELETE_WINDOW.
    void askToClose(xcb_window_t window)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
    }

    // What a window manager does when the user minimises: unmaps it and marks it iconic.
    void minimise(xcb_window_t window)
    {
        const xcb_atom_t wmState = atom("WM_STATE");
        const uint32_t iconic[2] = {3 /* IconicState */, XCB_NONE};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2,
                            iconic);
        xcb_unmap_window(m_connection, window);
        xcb_flush(m_connection);
    }

    void move(xcb_window_t window, int x, int y)
    {
        const uint32_t values[2] = {uint32_t(x), uint32_t(y)};
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             values);
        xcb_flush(m_connection);
    }

private:
    std::optional<uint32_t> cardinal(xcb_window_t window, xcb_atom_t property) const
    {
        const QByteArray value = text(window, property, XCB_ATOM_CARDINAL);
        if (value.size() < 4)
            return std::nullopt;
        uint32_t number;
        memcpy(&number, value.constData(), 4);
        return number;
    }

    int m_screenNumber = 0;
    xcb_connection_t *m_connection;
    xcb_screen_t *m_screen = nullptr;
    xcb_window_t m_trayOwner = XCB_NONE;
};
