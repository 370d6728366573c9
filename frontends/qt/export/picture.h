/** \file picture.h
 *  \brief The picture of a screen's frame of markers, for worksheets: as an image at the
 *  design size or any other, as a vector PDF, on the clipboard or in a file. It is drawn by
 *  the frame's own painting, the one the window shows, and can be taken at one moment to be
 *  written later as it stood then.
 */
#pragma once

#include <QImage>
#include <QPicture>
#include <QString>
#include <vector>

class QWidget;

namespace ondes::qt {

/// The frame's size in the designs' pixels, whatever its window's scale.
QSize designSizeOf(const QWidget& frame);

/// The frame as the window draws it; an empty size is the design size. At another size the
/// frame is drawn at that resolution (not a scaled-up bitmap), centred where shapes differ.
/// A null image where there is not the memory for it.
QImage framePicture(QWidget& frame, QSize size = {});

/// A frame's picture at one moment: images at the sizes asked for, and the drawing itself,
/// as vectors, for a PDF. Nothing of the live frame is read again.
struct FrameSnapshot {
    QString name;                // what to call it: the screen and its clock at that moment
    QString title;               // the window's title, for a document's metadata
    QSize frameSize;             // the design size, a PDF page's
    std::vector<QImage> images;  // one for each size asked for, in that order
    QPicture vectors;
};
/// Takes the frame's picture now, at each size (an empty one: the design size, exactly as
/// the window shows it).
FrameSnapshot takeSnapshot(QWidget& frame, const QString& name, const std::vector<QSize>& sizes);

/// Writes a snapshot to a PNG (its image `image`) or PDF file, chosen by the file's ending,
/// all or nothing (`writeWholeFile`): the old file stays as it was unless the new one is
/// complete. Empty on success, else what went wrong, in French.
QString saveSnapshot(const FrameSnapshot& snapshot, const QString& path, std::size_t image = 0);
/// The same, of the frame as it is now.
QString saveFramePicture(QWidget& frame, const QString& path, QSize size = {});

/// A file name for a picture of a screen: its caption and its clock, "propagation - t = 0,4".
QString pictureName(const QString& caption, double clock);

/// The sizes a picture of a frame is offered at: the frame's own, then, on a display larger
/// than the designs, the frame as large as `--agrandir` would show it there (the display in
/// device pixels).
std::vector<QSize> pictureSizes(QSize frame, QSize display);

}  // namespace ondes::qt
