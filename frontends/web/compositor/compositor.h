/** \file compositor.h
 *  \brief A frame's canvas repainted in the program's own memory: its still background kept as
 *  pixels, and after a step only the changed parts made again from it, with the fills and the
 *  round markers' pictures laid as the browser would lay them. The page puts the result on
 *  the canvas in one call. What changed is found here, by comparing where each drawing
 *  operation lands with where it landed at the last repaint.
 *
 *  Chromium's software canvas takes several microseconds to lay each marker's picture, and a
 *  frame of a few hundred moving markers spent most of its time there, and in copying pixels
 *  between the page's script and the canvas. The browser still draws each marker's picture
 *  (once per look and scale) and measures its own blending; this only replays them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/pixels.h"

namespace ondes::web {

/// The browser's "source over" of a premultiplied source of alpha a on an opaque channel d:
/// the source's channel plus blending[a * 256 + d], as the page measured it.
using Blending = std::array<std::uint8_t, 256 * 256>;

/// Where a frame's canvas stands: its corner in design pixels on the form and in device pixels
/// of the form, and device pixels per design pixel. Device pixels of a design coordinate are
/// rounded as the page rounds them.
struct Placement {
    int baseX = 0, baseY = 0, devX = 0, devY = 0;
    double k = 1;
    bool operator==(const Placement&) const = default;
};

class Compositor {
public:
    /// Numbered as the page knows them.
    enum class Result {
        nothing = 0,  ///< nothing changed
        painted = 1,  ///< box() is to be put on the canvas
        sprite = 2,   ///< the picture of the round marker at missingOp() is wanted first
        cannot = 3,   ///< something here is not laid in memory (a slanted line): the canvas paints
    };

    /// A canvas of w x h device pixels at that placement; its background is then written in
    /// background() (w * h little-endian RGBA words). Pictures of another scale are dropped.
    void begin(int w, int h, const Placement& at);
    std::uint32_t* background() { return background_.data(); }
    /// The canvas's pixels as they are put on it.
    const std::uint32_t* image() const { return image_.data(); }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Lets go of the canvas's pixels, so that the memory they held serves what comes next;
    /// begin() is wanted before the next repaint.
    void release();

    /// The canvas was painted some other way: the next repaint makes all of it.
    void stale() { mirrors_ = false; }

    /// The picture of the round marker at ops[at], `w` x `h` device pixels of premultiplied
    /// RGBA words, laid `margin` design pixels above and left of the marker's box. Wanted
    /// after a repaint answered `sprite`; the next repaint takes it.
    std::uint32_t* sprite(int w, int h, int margin);

    /// Repaints what changed in the frame drawn by `ops` since the last repaint: the old and
    /// new places of every operation that moved or changed, all of it after begin() or stale().
    Result repaint(const Blending& blending, const std::vector<std::int32_t>& ops);
    /// What the last repaint made, in device pixels: left, top, right, bottom.
    const PixelBox& box() const { return box_; }
    int missingOp() const { return missing_; }

private:
    struct Look {
        std::array<std::int32_t, 8> op;  // w, h, shape, styles, colours, border width
        int w = 0, h = 0, margin = 0;
        // Each pixel the picture covers: its place from the corner, colour and alpha.
        std::vector<std::int32_t> dx, dy;
        std::vector<std::uint32_t> word;
        std::vector<std::uint8_t> alpha;
        std::vector<std::int32_t> offset;  // dy * rowWidth + dx
        int rowWidth = -1;
        std::size_t opaque = 0;  // the first ones, of alpha 255
    };
    /// The look of the round marker at `op`, as an index in `looks_`; -1 when its picture is
    /// not here yet.
    int look(const std::int32_t* op);
    /// An operation where it lands, in device pixels: a fill of `word`, or a marker's look.
    struct Placed {
        PixelBox box;
        int look;  // -1: a fill
        std::uint32_t word;
        PixelBox clip;  // a marker's limit on the canvas; empty: none
        bool operator==(const Placed&) const = default;
    };
    /// What is made again goes by cells of the canvas: a marker lies in one to four of them,
    /// and is laid whole when all of those are made again.
    static constexpr int cell = 8;
    void mark(const PixelBox& b);
    bool dirty(int x, int y) const { return cells_[static_cast<std::size_t>((y / cell) * columns_ + x / cell)] != 0; }
    void lay(const Blending& blending, const Placed& p);
    void findPlainCells();

    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    Placement at_;
    std::vector<std::uint32_t> background_, image_;
    bool mirrors_ = false;  // image_ holds what the canvas shows, drawn as `shown_`
    std::vector<Look> looks_;
    std::size_t last_ = 0;  // the look found last: the markers of a chain look alike
    std::vector<Placed> placed_, shown_;  // the drawing now, and as the canvas shows it
    std::vector<std::uint8_t> cells_;     // 1: made again by this repaint
    // Each cell's background colour where it has only one (always opaque, so never 0), else 0;
    // worked out at the first repaint after begin(), when the page has written the background.
    std::vector<std::uint32_t> plain_;
    bool plainKnown_ = false;
    PixelBox box_;
    int missing_ = -1;
    Look wanted_;                       // the look whose picture is asked for
    std::vector<std::uint32_t> given_;  // its picture, as sprite() hands it out
    bool given_out_ = false;            // wanted_ is made of given_ at the next repaint
};

}  // namespace ondes::web
