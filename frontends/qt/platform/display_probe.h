/** \file display_probe.h
 *  \brief What the program asks of the display before Qt opens it. The connection it asks on
 *  stays open until Qt has its own: an X server that no other client holds resets when its
 *  last client leaves, and would refuse or wipe Qt's connection a moment later.
 */
#pragma once

#include <QString>
#include <string>

namespace ondes::qt {

/// Whether the windows can be shown: false on an X platform whose display cannot be opened
/// (DISPLAY unset or wrong), or on Wayland where no compositor answers, where Qt would abort.
/// A WAYLAND_DISPLAY no compositor answers on is stale: X decides, as Qt falls back to it.
/// `why` then says what is missing. A platform or display given on the command line (Qt's
/// -platform, -display; empty when not given) wins over QT_QPA_PLATFORM and DISPLAY, as it
/// does for Qt.
bool displayAvailable(const QString& platform, const QString& display, std::string& why);
/// How much the whole program must grow so that the 800 x 600 design fills the monitor its
/// windows go on (`formsMonitor`, on the X display named, else DISPLAY's) as far as its shape
/// allows (1.8 on 1920 x 1080), the whole root where the server describes no monitors. 1 where
/// it is no larger, or unknown.
double projectorScale(const QString& display = {});
/// Qt holds its own connection now: the one the questions above were asked on goes.
void releaseDisplayProbe();

}  // namespace ondes::qt
