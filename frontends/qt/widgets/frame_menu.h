/** \file frame_menu.h
 *  \brief The context menu of a screen's frame of markers, as the core describes it
 *  (commands/frame_menu.h): its picture ("Copier l'image", "Enregistrer l'image…"), the
 *  instruments ("Mesures", the chronophotograph, the help), the data ("Copier les données",
 *  "Exporter les données…", with marks "Exporter y(t) de M et N…") and the enlarging for a
 *  projector ("Agrandir pour le vidéoprojecteur", "Taille normale"), shown as a Qt menu. What
 *  it takes (the picture, the tables) is of the moment it opens; the animation goes on
 *  meanwhile.
 */
#pragma once

#include <QPoint>
#include <string>

namespace ondes {
struct FrameMenuEntry;
}

namespace ondes::qt {

class FormWindow;
class FrameWidget;

/// Opens the menu at `at` (global) and does what is chosen; the frame's window may be closed
/// while it is open.
void showFrameMenu(FrameWidget& frame, QPoint at);

/// The menu of the form's background (commands/background_menu.h) at `at` (global), rendered
/// as the frame's is, and what is chosen done; false, and nothing shown, where the form's
/// background has none.
bool showBackgroundMenu(FormWindow& window, QPoint at);

/// Does now what the menu's entry of that shortcut ("Ctrl+C", "Ctrl+S") does.
void useFrameShortcut(FrameWidget& frame, const std::string& shortcut);

/// Asks where to write a table the menu took, as CSV, offering `name` and ".csv", and writes
/// it; the dialog is titled by the entry chosen, and says what went wrong in a message box.
void exportFrameTable(FrameWidget& frame, const FrameMenuEntry& entry, const std::string& name, const std::string& csv);

}  // namespace ondes::qt
