// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/desktop/window_title.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace skelmora {
namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// Qt writes the EWMH name that window managers show from the title it is given, and puts the
// program's name there for an empty one; the older WM_NAME it writes as given.
void setX11Name(const QWindow& window, const QString& title) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    static xcb_connection_t* known = nullptr;
    static xcb_atom_t name = XCB_ATOM_NONE;
    static xcb_atom_t utf8 = XCB_ATOM_NONE;
    if (known != connection) {
        known = connection;
        name = atom(connection, "_NET_WM_NAME");
        utf8 = atom(connection, "UTF8_STRING");
    }
    if (name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) {
        return;
    }
    const QByteArray bytes = title.toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), name, utf8, 8,
                        static_cast<std::uint32_t>(bytes.size()), bytes.constData());
    xcb_flush(connection);
}

void showExactTitle(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->handle() == nullptr) {
        return;
    }
    // Past QWidget, which is where "[*]" is taken out.
    const QString title = window.windowTitle();
    handle->setTitle(title);
    setX11Name(*handle, title);
    // Qt's Wayland plugin draws the title bar itself, but only with the window's next frame: a new
    // title alone would not show until something else in the window changed.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        window.update();
    }
}

// QWidget hands its title to the platform when the window is made and whenever it changes; each
// time, the exact title follows.
class ExactTitle final : public QObject {
public:
    explicit ExactTitle(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
        showExactTitle(window);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ &&
            (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::Show)) {
            showExactTitle(window_);
        }
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

void keepTitleExact(QWidget& window) {
    new ExactTitle(window);
}

}  // namespace skelmora
