/*
 * Opens an X connection at the display name and closes it at once, reporting only whether the
 * server answered.
 */
#include "window/qt/XDisplay.h"

#include <xcb/xcb.h>

bool XDisplayAnswers(const std::string& Name) {
  xcb_connection_t* connection = xcb_connect(Name.empty() ? nullptr : Name.c_str(), nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  // xcb_connect returns a connection even when it fails, so it is let go in both cases.
  xcb_disconnect(connection);
  return answers;
}
