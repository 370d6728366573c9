/*
 * Keeps a picture in memory that this process and the X server both map, so that showing part of
 * it sends a short request instead of the pixels. create checks that the platform, the server and
 * the window's pixel layout allow this, and gives null otherwise. After that a caller draws into
 * the image, names the changed parts with put and sends them with flush. resize replaces the
 * memory and the image over it together, and a zero segment_ means there is nothing to show.
 */
#include "shared_surface.h"

#include <QGuiApplication>
#include <QWidget>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace ondes::qt {

namespace {

// Whether the server lays out pixels of this depth as 32-bit little-endian 0xXXRRGGBB words,
// the layout of QImage::Format_RGB32 on this machine.
bool sameLayout(xcb_connection_t* c, std::uint8_t depth, xcb_visualid_t visual) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Byte order, bits per pixel and colour masks must all match, as the server copies the words
    // unconverted. Depth alone does not settle it: 24 bits deep may be stored in 24 or 32 bits per
    // pixel.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    bool wordPixels = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == depth) wordPixels = f.data->bits_per_pixel == 32;
    }
    if (!wordPixels) return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s)) {
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id != visual) continue;
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                       v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
            }
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<SharedSurface> SharedSurface::create(QWidget& native) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return nullptr;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present) return nullptr;
    // winId gives the widget a native window if it has none yet, so the queries below have
    // something to ask about.
    const auto window = static_cast<xcb_window_t>(native.winId());
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool usable = geometry && attributes && sameLayout(c, geometry->depth, attributes->visual);
    const std::uint8_t depth = geometry ? geometry->depth : 0;
    // Replies belong to the caller and either may be null here, which free accepts; the depth was
    // copied out first.
    std::free(geometry);
    std::free(attributes);
    if (!usable) return nullptr;

    std::unique_ptr<SharedSurface> s(new SharedSurface);
    s->connection_ = c;
    s->window_ = window;
    s->depth_ = depth;
    s->ratio_ = native.devicePixelRatioF();
    s->gc_ = xcb_generate_id(c);
    const std::uint32_t noExposures = 0;  // a put of shared memory never exposes anything
    xcb_create_gc(c, s->gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    // On failure the destructor still frees the graphics context, since connection_ and gc_ are
    // already set.
    if (!s->resize(native.size() * s->ratio_)) return nullptr;
    return s;
}

SharedSurface::~SharedSurface() {
    release();
    // Without the application object the connection may be closed already, so nothing is sent on
    // it.
    if (gc_ && qGuiApp) {
        xcb_free_gc(connection_, gc_);
        xcb_flush(connection_);
    }
}

void SharedSurface::release() {
    // The image only borrows the shared memory, so it goes before the memory is unmapped.
    image_ = QImage();
    if (segment_ && qGuiApp) xcb_shm_detach(connection_, segment_);  // after the puts sent before it
    segment_ = 0;
    if (memory_) shmdt(memory_);
    memory_ = nullptr;
}

bool SharedSurface::resize(QSize device) {
    release();
    // An empty widget still gets one pixel, because a segment of zero bytes cannot be created.
    device = device.expandedTo({1, 1});
    const int id = shmget(IPC_PRIVATE, static_cast<std::size_t>(device.width()) * device.height() * 4, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection_);
    // The checked request waits for the server's answer, so the server has attached, or refused,
    // before the segment is marked for removal.
    xcb_generic_error_t* error = xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment, id, 0));
    // Marked for removal now: it lives on while the server and this process hold it, and
    // goes with them whatever happens.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {  // a server that cannot see this machine's memory
        std::free(error);
        shmdt(memory);
        return false;
    }
    // The members are set only once every step has succeeded; after a failure segment_ stays zero,
    // and put and flush do nothing.
    memory_ = static_cast<unsigned char*>(memory);
    segment_ = segment;
    image_ = QImage(memory_, device.width(), device.height(), device.width() * 4, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio_);
    return true;
}

void SharedSurface::put(const QRect& logical) {
    if (!segment_) return;
    // Rounded outwards, so that pixels partly covered at a fractional ratio are sent too: at 1.25,
    // x 3 and width 5 span 3.75 to 10, giving pixels 3 to 9. The cut to the image keeps the
    // request within the segment.
    const QRect device = QRectF(logical.x() * ratio_, logical.y() * ratio_, logical.width() * ratio_,
                                logical.height() * ratio_).toAlignedRect() & image_.rect();
    if (device.isEmpty()) return;
    // The full image size tells the server how rows lie in the segment; source and target
    // positions are equal, as image and window share an origin. The zero after the format asks for
    // no completion event.
    xcb_shm_put_image(connection_, window_, gc_, static_cast<std::uint16_t>(image_.width()),
                      static_cast<std::uint16_t>(image_.height()), static_cast<std::uint16_t>(device.x()),
                      static_cast<std::uint16_t>(device.y()), static_cast<std::uint16_t>(device.width()),
                      static_cast<std::uint16_t>(device.height()), static_cast<std::int16_t>(device.x()),
                      static_cast<std::int16_t>(device.y()), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
}

void SharedSurface::flush() {
    // Puts only queue up in the connection's buffer, so one flush can serve all those of a frame.
    if (segment_) xcb_flush(connection_);
}

}  // namespace ondes::qt
