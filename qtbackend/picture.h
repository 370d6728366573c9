/** \file picture.h
 *  \brief The picture of a screen's frame of markers, for worksheets: as an image at the
 *  design size or any other, as a vector PDF, on the clipboard or in a file. It is drawn by
 *  the frame's own painting, the one the window shows.
 */
#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace ondes::qt {

/// The frame as the window draws it; an empty size is the design size. At another size the
/// frame is drawn at that resolution (not a scaled-up bitmap), centred where shapes differ.
QImage framePicture(QWidget& frame, QSize size = {});
/// Writes the frame to a PNG or PDF file, chosen by its ending, all or nothing: a file that
/// cannot be written leaves nothing behind. Empty on success, else what went wrong.
QString saveFramePicture(QWidget& frame, const QString& path, QSize size = {});
/// A file name for a picture of a screen: its caption and its clock, "propagation - t = 0,4".
QString pictureName(const QString& caption, double clock);

}  // namespace ondes::qt
