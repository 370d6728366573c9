#include "shared_surface.h"

#include <QGuiApplication>
#include <QWidget>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <vector>

// Last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib.h>

namespace ondes::qt {

namespace {

// Whether the server lays out pixels of this depth as 32-bit little-endian 0xXXRRGGBB words,
// the layout of QImage::Format_RGB32 on this machine.
bool sameLayout(xcb_connection_t* c, std::uint8_t depth, xcb_visualid_t visual) {
    const xcb_setup_t* setup = xcb_get_setup(c);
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

// a comes at or after b among request numbers, which wrap around.
bool atOrAfter(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) >= 0; }

// The program's own connection to Qt's display, for its shared pictures: what the server says
// of their puts (that it has read them, or an error) waits there, read by nobody in between,
// until the next paint asks; on Qt's connection every such answer would wake the program.
// Any window may be drawn into from any connection. The server handles one connection's
// requests in order: once it has answered a request, it has read every put before it.
class Connection {
public:
    static Connection& instance() {
        static Connection known;
        return known;
    }
    /// The connection to Qt's display, opened on first use; nullptr where it cannot share
    /// memory by descriptor, or for another display than the first one asked for.
    static Connection* to(Display* qtDisplay) {
        Connection& known = instance();
        const std::string name = XDisplayString(qtDisplay);
        if (!known.started_) known.start(name);
        return known.usable_ && known.name_ == name ? &known : nullptr;
    }
    ~Connection() {
        if (c_) xcb_disconnect(c_);
    }
    xcb_connection_t* get() const { return c_; }
    /// Whether the server has handled the request of that number, from what it has said.
    bool handled(std::uint32_t request) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            if ((e->response_type & 0x7f) != XCB_KEYMAP_NOTIFY) handledUpTo(e->full_sequence);
            std::free(e);
        }
        return atOrAfter(handled_, request);
    }
    /// Waits until the server has handled every request sent so far.
    void sync() {
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(c_);
        std::free(xcb_get_input_focus_reply(c_, cookie, nullptr));
        handledUpTo(cookie.sequence);
    }

private:
    void handledUpTo(std::uint32_t request) {
        if (atOrAfter(request, handled_)) handled_ = request;
    }
    void start(const std::string& name) {
        started_ = true;
        name_ = name;
        c_ = xcb_connect(name.c_str(), nullptr);
        if (xcb_connection_has_error(c_)) return;
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c_, &xcb_shm_id);
        if (!shm || !shm->present) return;
        // A descriptor crosses only a local socket: a display reached over the network, even
        // on this machine, is left to Qt.
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(xcb_get_file_descriptor(c_), reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            address.ss_family != AF_UNIX) {
            return;
        }
        xcb_shm_query_version_reply_t* version = xcb_shm_query_version_reply(c_, xcb_shm_query_version(c_), nullptr);
        usable_ = version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2));
        std::free(version);
    }

    xcb_connection_t* c_ = nullptr;
    std::string name_;
    bool started_ = false, usable_ = false;
    std::uint32_t handled_ = 0;
};

// QT_XCB_NO_MITSHM as the program was started with, once it has set the variable for Qt.
enum class Refused { unknown, no, yes } refusedByUser = Refused::unknown;

}  // namespace

void SharedSurface::keepQtFromSharedMemory() {
    if (refusedByUser == Refused::unknown) refusedByUser = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM") ? Refused::yes : Refused::no;
    qputenv("QT_XCB_NO_MITSHM", "1");
}

std::unique_ptr<SharedSurface> SharedSurface::create(QWidget& native, qreal ratio, QSize device) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const bool refused = refusedByUser == Refused::unknown ? qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")
                                                           : refusedByUser == Refused::yes;
    if (refused) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* qtDisplay = x11 ? x11->display() : nullptr;
    Connection* own = qtDisplay ? Connection::to(qtDisplay) : nullptr;
    if (!own) return nullptr;
    xcb_connection_t* c = own->get();
    // Qt's requests that made the window reach the server before this connection names it.
    xcb_connection_t* qt = x11->connection();
    std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    const auto window = static_cast<xcb_window_t>(native.winId());
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool usable = geometry && attributes && sameLayout(c, geometry->depth, attributes->visual);
    const std::uint8_t depth = geometry ? geometry->depth : 0;
    std::free(geometry);
    std::free(attributes);
    if (!usable) return nullptr;

    std::unique_ptr<SharedSurface> s(new SharedSurface);
    s->connection_ = c;
    s->window_ = window;
    s->depth_ = depth;
    s->ratio_ = ratio;
    s->gc_ = xcb_generate_id(c);
    const std::uint32_t noExposures = 0;  // a put of shared memory never exposes anything
    xcb_create_gc(c, s->gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    if (!s->resize(device)) return nullptr;
    return s;
}

SharedSurface::~SharedSurface() {
    release();
    if (gc_) {
        xcb_free_gc(connection_, gc_);
        xcb_flush(connection_);
    }
}

void SharedSurface::release() {
    image_ = QImage();
    // The server keeps its own mapping until it handles the detach, after the puts before it.
    if (segment_) xcb_shm_detach(connection_, segment_);
    segment_ = 0;
    if (memory_) munmap(memory_, bytes_);
    memory_ = nullptr;
    handedOver_ = false;
}

bool SharedSurface::resize(QSize device) {
    release();
    device = device.expandedTo({1, 1});
    const std::size_t bytes = static_cast<std::size_t>(device.width()) * device.height() * 4;
    const int fd = memfd_create("ondes-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return false;
    // Its size fixed for good: neither side can make the other's mapping fault.
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0 ||
        fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        close(fd);
        return false;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    // The server maps it read-only; the descriptor is sent, and closed here, by xcb.
    const xcb_shm_seg_t segment = xcb_generate_id(connection_);
    xcb_generic_error_t* error = xcb_request_check(connection_, xcb_shm_attach_fd_checked(connection_, segment, fd, 1));
    if (error) {
        std::free(error);
        munmap(memory, bytes);
        return false;
    }
    memory_ = static_cast<unsigned char*>(memory);
    bytes_ = bytes;
    segment_ = segment;
    image_ = QImage(memory_, device.width(), device.height(), device.width() * 4, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio_);
    return true;
}

QImage& SharedSurface::imageToPaint() {
    if (handedOver_) {
        Connection& own = Connection::instance();
        // Not yet said to be read (a busy server): a round trip makes sure, as Qt's own
        // backing store does before painting over what it handed over.
        if (!own.handled(lastPut_)) own.sync();
        handedOver_ = false;
    }
    return image_;
}

void SharedSurface::waitUntilShown() {
    if (handedOver_) Connection::instance().sync();
}

void SharedSurface::put(std::span<const QRect> parts, QPointF gridOffset) {
    if (!segment_) return;
    std::vector<QRect>& device = deviceParts_;
    device.clear();
    for (const QRect& logical : parts) {
        const QRect r = QRectF(logical.x() * ratio_ + gridOffset.x(), logical.y() * ratio_ + gridOffset.y(),
                               logical.width() * ratio_, logical.height() * ratio_).toAlignedRect() & image_.rect();
        if (!r.isEmpty()) device.push_back(r);
    }
    for (std::size_t i = 0; i < device.size(); ++i) {
        const QRect& r = device[i];
        // The last part asks for a completion event: the server handles one connection's
        // requests in order, so when it has read that one it has read them all.
        const std::uint8_t tell = i + 1 == device.size();
        lastPut_ = xcb_shm_put_image(connection_, window_, gc_, static_cast<std::uint16_t>(image_.width()),
                                     static_cast<std::uint16_t>(image_.height()), static_cast<std::uint16_t>(r.x()),
                                     static_cast<std::uint16_t>(r.y()), static_cast<std::uint16_t>(r.width()),
                                     static_cast<std::uint16_t>(r.height()), static_cast<std::int16_t>(r.x()),
                                     static_cast<std::int16_t>(r.y()), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, tell, segment_, 0)
                       .sequence;
        handedOver_ = true;
    }
    xcb_flush(connection_);
}

}  // namespace ondes::qt
