/** \file window_manager.h
 *  \brief Whether a window manager runs on the display, asked of the X server once.
 */
#pragma once

namespace ondes::qt {

/// A display whose window manager would maximize a window. Without one (a bare X server), a
/// window asking to be maximized is sized to the display by hand. True on platforms other
/// than X, which maximize by themselves.
bool windowManagerRuns();

}  // namespace ondes::qt
