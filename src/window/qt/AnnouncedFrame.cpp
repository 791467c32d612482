/*
 * Reads the frame widths the X11 window manager announces for a window in _NET_FRAME_EXTENTS and
 * turns them into the window's logical pixels. The property's atom is interned once and kept in a
 * static for later calls. Any failure along the way gives nothing: no X11 connection, no such atom
 * on the server, or a property that is not exactly four 32-bit cardinals.
 */
#include "window/qt/AnnouncedFrame.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace cube {

std::optional<QMargins> AnnouncedFrameMargins(const QWindow& Window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr)
    return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  // The property's name is asked for once it exists: every move of the window reads the frame.
  static xcb_atom_t extents = XCB_ATOM_NONE;
  // The atom is interned with only-if-exists set, so where no manager has made it the reply is
  // XCB_ATOM_NONE, nothing is cached and the next call asks again.
  if (extents == XCB_ATOM_NONE) {
    static const char kName[] = "_NET_FRAME_EXTENTS";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, true, sizeof(kName) - 1, kName), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
      return std::nullopt;
    extents = atom->atom;
  }
  // Offset 0 and length 4 count 32-bit units, so at most the four sides are read.
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
      xcb_get_property_reply(
          connection,
          xcb_get_property(connection, false, Window.winId(), extents, XCB_ATOM_CARDINAL, 0, 4),
          nullptr),
      &std::free);
  // The value length counts bytes here: four 32-bit sides make 16.
  if (!property || property->type != XCB_ATOM_CARDINAL || property->format != 32 ||
      xcb_get_property_value_length(property.get()) != 16)
    return std::nullopt;
  // Left, right, top, bottom, in the screen's device pixels.
  const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
  const double ratio = Window.devicePixelRatio();
  // std::lround rounds halves away from zero: 3 device pixels at ratio 2 give 1.5, which becomes
  // 2.
  const auto logical = [ratio](uint32_t device) {
    return static_cast<int>(std::lround(device / ratio));
  };
  // QMargins takes left, top, right, bottom, so the property's third value (top) goes second; at
  // ratio 1.5 a top of 30 device pixels becomes 20.
  return QMargins(logical(sides[0]), logical(sides[2]), logical(sides[1]), logical(sides[3]));
}

}  // namespace cube
