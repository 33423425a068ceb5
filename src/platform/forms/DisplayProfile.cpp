/*
 * Reads the screen's colour profile from the X server. It reaches Qt's XCB connection, interns the
 * property's atom and fetches the bytes of that property from the first screen's root window. A
 * missing piece at any step gives an empty array: no application, not X11, no such atom, no reply,
 * or a property that is not byte data.
 */
#include "platform/forms/DisplayProfile.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace DisplayProfile {
namespace {

constexpr uint32_t MaxProfileWords = 4 * 1024 * 1024;  // 16 MB: no monitor profile is near it

xcb_atom_t AtomOf(xcb_connection_t* connection, const char* name)
{
    // The 1 asks only for an atom that already exists, so a name no client has ever interned
    // yields XCB_ATOM_NONE instead of being created.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace

QByteArray OfScreen()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return {};
    const xcb_atom_t atom = AtomOf(connection, "_ICC_PROFILE");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (atom == XCB_ATOM_NONE || !screen) return {};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, screen->root, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, MaxProfileWords),
        nullptr);
    QByteArray profile;
    if (reply && reply->format == 8)
        profile = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return profile;
}

}  // namespace DisplayProfile
