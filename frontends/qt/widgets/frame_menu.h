/** \file frame_menu.h
 *  \brief The context menu of a screen's frame of markers: its picture ("Copier l'image",
 *  "Enregistrer l'image…"), the instruments ("Mesures", the chronophotograph, the help), the
 *  data ("Copier les données", "Exporter les données…") and the enlarging for a projector
 *  ("Agrandir pour le vidéoprojecteur", "Taille normale"). The animation goes on meanwhile.
 */
#pragma once

#include <QPoint>

namespace ondes::qt {

class FrameWidget;

/// Opens the menu at `at` (global) and does what is chosen; the frame's window may be closed
/// while it is open.
void showFrameMenu(FrameWidget& frame, QPoint at);

/// Asks where to write the markers' table as CSV, taken now, and writes it; says what went
/// wrong in a message box.
void exportFrameData(FrameWidget& frame);

}  // namespace ondes::qt
