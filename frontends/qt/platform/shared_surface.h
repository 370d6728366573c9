/** \file shared_surface.h
 *  \brief The picture of one native window kept in memory shared with the X server. The
 *  program paints into it and hands the server the rectangles that changed: one small request
 *  each, with no copy through the socket, where Qt's own backing store repaints, flushes and
 *  waits for a round trip on every frame.
 *
 *  The memory is handed over as a file descriptor (MIT-SHM 1.2), never by a System V id,
 *  which means something only inside this program's IPC namespace: a server in another one
 *  would show another process's memory. Each hand-over asks the server to say when it has
 *  read it, and the picture is not painted into again before it has.
 */
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QWidget;
struct xcb_connection_t;

namespace ondes::qt {

class SharedSurface {
public:
    /// A surface for a widget that has a native window of its own on the X display, or
    /// nullptr where one cannot be made: another platform, QT_XCB_NO_MITSHM set (as for Qt's
    /// own shared memory), a server without MIT-SHM 1.2 or not on this machine, or a pixel
    /// layout other than 32-bit BGRX.
    /// Its picture is `device` pixels, `ratio` of them to one of the widget's (Qt's ratio
    /// times the window's own scale).
    static std::unique_ptr<SharedSurface> create(QWidget& native, qreal ratio, QSize device);
    /// Before the application connects: Qt is to share no memory with the server, since it
    /// tries MIT-SHM with a System V segment as it connects, whatever it uses afterwards. The
    /// surfaces still share theirs by descriptor, unless QT_XCB_NO_MITSHM was set before.
    static void keepQtFromSharedMemory();
    ~SharedSurface();
    SharedSurface(const SharedSurface&) = delete;
    SharedSurface& operator=(const SharedSurface&) = delete;

    /// Device pixels, its device pixel ratio the widget's, so that painters draw in the
    /// widget's own coordinates. For reading its size and ratio only.
    const QImage& image() const { return image_; }
    /// The picture, to paint into: first waits, if need be, until the server has read all
    /// that was handed to it.
    QImage& imageToPaint();
    /// Makes the picture this size in device pixels (its content then is undefined); false
    /// when the memory cannot be had, and the surface is then unusable.
    bool resize(QSize device);
    /// Hands these rectangles of the picture (logical pixels, grown to whole device pixels) to
    /// the window, and sends them.
    /// `gridOffset` is the shift, in device pixels, the picture was drawn with.
    void put(std::span<const QRect> parts, QPointF gridOffset = {});
    /// Returns once the server has handled every part handed over: they go on a connection
    /// of the program's own, which nothing else read from the server waits for.
    void waitUntilShown();
    /// The X window it hands pictures to: a widget whose native window was made anew needs
    /// a new surface.
    std::uint32_t window() const { return window_; }

private:
    SharedSurface() = default;
    void release();

    xcb_connection_t* connection_ = nullptr;  // the program's own to Qt's display, not Qt's
    std::uint32_t window_ = 0, gc_ = 0, segment_ = 0;
    std::uint8_t depth_ = 0;
    unsigned char* memory_ = nullptr;
    std::size_t bytes_ = 0;
    QImage image_;
    qreal ratio_ = 1;
    std::vector<QRect> deviceParts_;  // kept, so that a frame allocates nothing
    bool handedOver_ = false;       // a put has been sent since the last time the server was known to have read
    std::uint32_t lastPut_ = 0;     // its request's sequence number
};

}  // namespace ondes::qt
