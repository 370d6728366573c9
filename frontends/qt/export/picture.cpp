/*
 * Paints a frame of markers off screen, into images or a recorded picture, and writes the result
 * as PNG or PDF. A snapshot gathers all that saving needs, so the file can be written later
 * without the widget; writing goes through `writeWholeFile`. While rendering, a scope guard
 * switches the frame to its design drawing.
 */
#include "picture.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "data_file.h"
#include "frontends/qt/widgets/frame_widget.h"
#include "commands/frame_menu.h"

namespace ondes::qt {

namespace {

// The frame draws its design while a picture is taken, whatever its window's scale.
class DrawingPicture {
public:
    // A widget that is not a FrameWidget leaves the pointer null, and the guard then does nothing.
    explicit DrawingPicture(QWidget& frame) : frame_(dynamic_cast<FrameWidget*>(&frame)) {
        if (frame_) frame_->setDrawingPicture(true);
    }
    ~DrawingPicture() {
        if (frame_) frame_->setDrawingPicture(false);
    }
    // A copy's destructor would switch the mode off while the first guard still needs it.
    DrawingPicture(const DrawingPicture&) = delete;
    DrawingPicture& operator=(const DrawingPicture&) = delete;

private:
    FrameWidget* frame_;
};

}  // namespace

QSize designSizeOf(const QWidget& frame) {
    const auto* f = dynamic_cast<const FrameWidget*>(&frame);
    return f ? f->designSize() : frame.size();
}

QImage framePicture(QWidget& frame, QSize size) {
    const QSize design = designSizeOf(frame);
    if (size.isEmpty()) size = design;
    // The smaller ratio keeps the whole frame in view: a design of 800 x 600 asked for at 1000 x
    // 600 gives 1, so 100 white pixels are left on each side.
    const qreal ratio = std::min(qreal(size.width()) / design.width(), qreal(size.height()) / design.height());
    QImage image(size, QImage::Format_RGB32);
    QImage drawn(design * ratio, QImage::Format_RGB32);
    // Qt gives a null image where the memory for it is refused: no picture, not a blank one.
    if (image.isNull() || drawn.isNull()) return {};
    image.fill(Qt::white);
    drawn.setDevicePixelRatio(ratio);  // markers and text drawn at the picture's own resolution
    const DrawingPicture designOnly(frame);
    frame.render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // Back to 1 so that drawImage lays it pixel for pixel; width() and height() below count device
    // pixels.
    drawn.setDevicePixelRatio(1);
    QPainter p(&image);
    p.drawImage((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2, drawn);
    return image;
}

FrameSnapshot takeSnapshot(QWidget& frame, const QString& name, const std::vector<QSize>& sizes) {
    FrameSnapshot s;
    s.name = name;
    s.title = frame.window()->windowTitle();
    s.frameSize = designSizeOf(frame);
    // Runs before the guard below is made: framePicture's own guard ends by switching the mode
    // off, which would undo an outer one.
    for (const QSize& size : sizes) s.images.push_back(framePicture(frame, size));
    // Recorded, not painted: a document keeps shapes, not pictures of them.
    const DrawingPicture designOnly(frame);
    frame.render(&s.vectors, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return s;
}

QString saveSnapshot(const FrameSnapshot& snapshot, const QString& path, std::size_t image) {
    const bool pdf = path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (!pdf && !path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        return QStringLiteral("le fichier doit finir par .png ou .pdf");
    }
    // Only a PNG uses the index; a PDF is drawn from the vectors.
    if (!pdf && image >= snapshot.images.size()) return QStringLiteral("pas d'image de cette taille");
    return writeWholeFile(path, [&](QIODevice& file) {
        if (pdf) {
            // One page the size of the frame, 96 pixels to the inch, drawn as vectors.
            QPdfWriter writer(&file);
            writer.setResolution(96);
            writer.setPageMargins({});
            // Points are 1/72 inch: 800 pixels make 600 points, so at 96 dots per inch one painter
            // unit is one design pixel.
            writer.setPageSize(QPageSize(QSizeF(snapshot.frameSize) * 72.0 / 96, QPageSize::Point));
            writer.setTitle(snapshot.title);
            writer.setCreator(QStringLiteral("ondes"));
            QPainter p(&writer);
            p.drawPicture(0, 0, snapshot.vectors);
            // Ended explicitly, because only end() tells whether the document was completed.
            return p.end() ? QString() : QStringLiteral("le document PDF n'a pas pu être fait");
        }
        if (snapshot.images[image].isNull()) return QStringLiteral("mémoire insuffisante pour une image de cette taille");
        return snapshot.images[image].save(&file, "PNG") ? QString() : QStringLiteral("l'image PNG n'a pas pu être faite");
    });
}

QString saveFramePicture(QWidget& frame, const QString& path, QSize size) {
    return saveSnapshot(takeSnapshot(frame, {}, {size}), path);
}

QString pictureName(const QString& caption, double clock) {
    // Qualified, since the bare name would find this function first.
    return QString::fromStdString(ondes::pictureName(caption.toStdString(), clock));
}

std::vector<QSize> pictureSizes(QSize frame, QSize display) {
    std::vector<QSize> sizes{frame};
    // On a 1920 x 1080 display this is min(2.4, 1.8) = 1.8, so a 700 x 500 frame is also offered
    // at 1260 x 900.
    const double scale = std::min(display.width() / 800.0, display.height() / 600.0);
    const QSize large(int(std::lround(frame.width() * scale)), int(std::lround(frame.height() * scale)));
    if (large.width() > frame.width()) sizes.push_back(large);
    return sizes;
}

}  // namespace ondes::qt
