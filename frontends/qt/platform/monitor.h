/** \file monitor.h
 *  \brief The one monitor the program's windows go on: the primary one where the display names
 *  one, else the one at the root's origin, else the whole display. The screens cover it, the
 *  menu opens on it, and `--agrandir` fits the designs to it.
 */
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>

class QScreen;

namespace ondes::qt {

/// A RandR monitor, in the X root's device pixels.
struct Monitor {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

/// The monitor the windows go on, asked on any connection to the X server: the primary one,
/// else the first holding the root's origin. Empty where the server describes no monitors
/// (RandR older than 1.5), where the whole root is the display.
std::optional<Monitor> formsMonitor(xcb_connection_t* connection, xcb_window_t root);

/// Once Qt runs: Qt's screen for that monitor (Qt's screens on X are the RandR monitors); on
/// other platforms, or where none matches, Qt's primary screen. Null only without any screen.
QScreen* formsScreen();

}  // namespace ondes::qt
