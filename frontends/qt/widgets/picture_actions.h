/** \file picture_actions.h
 *  \brief "Copier l'image" and "Enregistrer l'image…" on a screen's frame of markers: from its
 *  context menu, or Ctrl+C and Ctrl+S in its window. The picture is the one the user saw when
 *  asking, named after that moment, though the animation goes on meanwhile; the save dialog
 *  offers the frame's size and the display's resolution, adds the chosen type's ending to a
 *  name without one, and opens where the last picture was saved.
 */
#pragma once

#include <QString>

#include "frontends/qt/export/picture.h"

class QWidget;

namespace ondes::qt {

/// The frame's picture now, at the sizes the save dialog offers, under `name` (the screen's
/// caption and clock then, as the frame's menu names it).
FrameSnapshot snapshotForUser(QWidget& frame, const QString& name);

/// Puts the picture, at the frame's size, on the clipboard.
void copyPicture(const FrameSnapshot& snapshot);

/// Asks where to save it (Qt's dialog, or the desktop's own) and saves it; says what went
/// wrong in a message box. `parent` may go while the dialog is open.
void savePictureAs(QWidget* parent, const FrameSnapshot& snapshot);

/// The folder the save dialog opens in: the last one a picture was saved in since the
/// program started, else the user's pictures folder.
QString pictureFolder();
void rememberPictureFolder(const QString& folder);

}  // namespace ondes::qt
