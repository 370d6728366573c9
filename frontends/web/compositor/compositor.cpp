/*
 * Repaints a canvas in memory by redoing the 8 by 8 pixel cells where something changed. The order
 * is begin(), then the page writes the background, then repaint(), which places the operations in
 * device pixels, compares them with the last drawing, restores the background of the marked cells
 * and lays the operations over it. When a marker's picture is not known yet, repaint() stops and
 * asks for it; the page fills the buffer from sprite() and calls repaint() again. Pictures are
 * shared by markers of equal look and outlive begin() as long as the scale stays the same.
 */
#include "compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "paint_list.h"

namespace ondes::web {

namespace {

// As the page's Math.round: the nearest whole number, halves upwards.
int rounded(double v) {
    // Halves go up for negative numbers too: 2.5 gives 3 and -2.5 gives -2, where std::lround
    // would give -3. Comparing the fraction also avoids adding 0.5 first, which can itself round a
    // value just below a half up to 1.
    const double whole = std::floor(v);
    return static_cast<int>(v - whole >= 0.5 ? whole + 1 : whole);
}

// 0xRRGGBB as a little-endian RGBA word, opaque.
std::uint32_t opaque(std::int32_t rgb) {
    // Red and blue change places: 0x112233 becomes 0xFF332211.
    const auto c = static_cast<std::uint32_t>(rgb);
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// Lengths of the operations in integers. A fill is its kind, x, y, w, h and colour; a round marker
// is its kind, x, y, eight integers of look and four of limit.
constexpr int fillSize = 6, roundSize = 15;

// A premultiplied source word of alpha a laid on an opaque one, as the browser lays it.
inline std::uint32_t blended(const Blending& blending, std::uint32_t d, std::uint32_t s, unsigned a) {
    // The row for this alpha says what remains of the channel beneath. The source is already
    // multiplied by its alpha, so it is simply added, and the sum is held to 255 to keep it from
    // spilling into the next channel.
    const std::uint8_t* row = blending.data() + a * 256;
    const unsigned red = (s & 0xFFu) + row[d & 0xFFu];
    const unsigned green = ((s >> 8) & 0xFFu) + row[(d >> 8) & 0xFFu];
    const unsigned blue = ((s >> 16) & 0xFFu) + row[(d >> 16) & 0xFFu];
    return 0xFF000000u | (std::min(blue, 255u) << 16) | (std::min(green, 255u) << 8) | std::min(red, 255u);
}

}  // namespace

// The page must write the background before the next repaint, which examines it once for cells of
// one colour. Cell counts round up, so a width of 20 takes 3 columns. A picture handed out but not
// yet taken is forgotten.
void Compositor::begin(int w, int h, const Placement& at) {
    w = std::max(0, w);
    h = std::max(0, h);
    if (!(at.k == at_.k)) looks_.clear();
    at_ = at;
    width_ = w;
    height_ = h;
    columns_ = (w + cell - 1) / cell;
    rows_ = (h + cell - 1) / cell;
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    const auto n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    background_.assign(n, 0xFF000000u);
    image_.assign(n, 0xFF000000u);
    mirrors_ = false;
    plainKnown_ = false;
    given_out_ = false;
}

// The looks stay, so markers need not be drawn again if the next begin() has the same scale.
void Compositor::release() {
    width_ = height_ = columns_ = rows_ = 0;
    // Swapped out rather than cleared: a cleared vector keeps its room.
    std::vector<std::uint32_t>().swap(background_);
    std::vector<std::uint32_t>().swap(image_);
    std::vector<std::uint32_t>().swap(plain_);
    std::vector<std::uint8_t>().swap(cells_);
    std::vector<Placed>().swap(placed_);
    std::vector<Placed>().swap(shown_);
    mirrors_ = false;
    plainKnown_ = false;
    given_out_ = false;
}

std::uint32_t* Compositor::sprite(int w, int h, int margin) {
    wanted_.w = std::max(0, w);
    wanted_.h = std::max(0, h);
    wanted_.margin = margin;
    // Zeroed so that pixels the page leaves untouched have alpha 0 and are dropped when the
    // picture is taken.
    given_.assign(static_cast<std::size_t>(wanted_.w) * static_cast<std::size_t>(wanted_.h), 0);
    given_out_ = true;
    return given_.data();
}

int Compositor::look(const std::int32_t* op) {
    // Compares the eight integers after kind and position, so equal markers share a picture
    // wherever they stand and however they are limited.
    const auto same = [op](const Look& l) { return std::equal(l.op.begin(), l.op.end(), op + 3); };
    if (last_ < looks_.size() && same(looks_[last_])) return static_cast<int>(last_);
    for (std::size_t i = 0; i < looks_.size(); ++i) {
        if (same(looks_[i])) {
            last_ = i;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Compositor::mark(const PixelBox& box) {
    const PixelBox b = meeting(box, {0, 0, width_, height_});
    if (b.empty()) return;
    // Right and bottom are exclusive, hence the minus 1: a box from 6 to 17 marks columns 0 to 2,
    // one from 6 to 16 only 0 and 1.
    for (int row = b.top / cell; row <= (b.bottom - 1) / cell; ++row) {
        std::fill_n(cells_.begin() + row * columns_ + b.left / cell, (b.right - 1) / cell - b.left / cell + 1, 1);
    }
}

// Cells at the right and bottom edges may be cut short, so their bounds are held to the canvas.
// The scan of a cell stops at the first row with another colour.
void Compositor::findPlainCells() {
    plain_.assign(cells_.size(), 0);
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const int left = column * cell, top = row * cell;
            const int right = std::min(width_, left + cell), bottom = std::min(height_, top + cell);
            const std::uint32_t first = background_[static_cast<std::size_t>(top * width_ + left)];
            bool one = true;
            for (int y = top; y < bottom && one; ++y) {
                const std::uint32_t* line = &background_[static_cast<std::size_t>(y * width_)];
                one = std::all_of(line + left, line + right, [first](std::uint32_t p) { return p == first; });
            }
            plain_[static_cast<std::size_t>(row * columns_ + column)] = one ? first : 0;
        }
    }
    plainKnown_ = true;
}

// Nothing in the image or the record of the last drawing changes until all operations are placed.
// A return for a missing picture can therefore be followed by a fresh call with the same
// operations, which may in turn ask for the next missing look.
Compositor::Result Compositor::repaint(const Blending& blending, const std::vector<std::int32_t>& ops) {
    if (std::exchange(given_out_, false)) {
        // The picture the page drew: only the pixels it covers are kept, the opaque ones first.
        Look l = wanted_;
        for (const bool opaque : {true, false}) {
            for (int y = 0; y < l.h; ++y) {
                for (int x = 0; x < l.w; ++x) {
                    const std::uint32_t p = given_[static_cast<std::size_t>(y * l.w + x)];
                    const auto a = static_cast<std::uint8_t>(p >> 24);
                    if (a == 0 || (a == 255) != opaque) continue;
                    l.dx.push_back(x);
                    l.dy.push_back(y);
                    // The alpha byte is set to 255 but the colour stays premultiplied, with the
                    // true alpha kept beside it. Opaque pixels can then be stored as they are.
                    l.word.push_back(0xFF000000u | (p & 0xFFFFFFu));
                    l.alpha.push_back(a);
                }
            }
            if (opaque) l.opaque = l.word.size();
        }
        l.offset.resize(l.word.size());
        // Placed operations name looks by index, so once the list is emptied the old indices could
        // match different pictures. Dropping mirrors_ forces a full repaint instead of that
        // comparison.
        if (looks_.size() >= 512) {  // a few looks per screen: never many
            looks_.clear();
            mirrors_ = false;  // the looks of `shown_` are gone
        }
        looks_.push_back(std::move(l));
    }
    // Every operation where it lands, and every marker's picture: until then nothing is laid.
    const Placement& at = at_;
    // Edges are rounded, not sizes, so neighbours meet without a gap. At scale 1.5 with zero
    // offsets, fills at 1 and 2 of width 1 cover pixels 2 to 3 and 3 to 5.
    const auto device = [&](int design, int base, int dev) { return rounded(static_cast<double>(base + design) * at.k) - dev; };
    placed_.clear();
    for (std::size_t i = 0; i < ops.size();) {
        const std::int32_t* op = &ops[i];
        if (op[0] == Op::fill && i + fillSize <= ops.size()) {
            i += fillSize;
            if (op[3] <= 0 || op[4] <= 0) continue;
            const PixelBox b{device(op[1], at.baseX, at.devX), device(op[2], at.baseY, at.devY), device(op[1] + op[3], at.baseX, at.devX),
                             device(op[2] + op[4], at.baseY, at.devY)};
            if (!b.empty()) placed_.push_back({b, -1, opaque(op[5]), {}});
        } else if (op[0] == Op::round && i + roundSize <= ops.size()) {
            const int l = look(op);
            if (l < 0) {
                wanted_ = Look{};
                std::copy_n(op + 3, wanted_.op.size(), wanted_.op.begin());
                missing_ = static_cast<int>(i);
                return Result::sprite;
            }
            i += roundSize;
            const Look& look = looks_[static_cast<std::size_t>(l)];
            const int x = device(op[1] - look.margin, at.baseX, at.devX), y = device(op[2] - look.margin, at.baseY, at.devY);
            PixelBox within{};
            if (op[13] > 0 && op[14] > 0) {
                within = {device(op[11], at.baseX, at.devX), device(op[12], at.baseY, at.devY), device(op[11] + op[13], at.baseX, at.devX),
                          device(op[12] + op[14], at.baseY, at.devY)};
                // A limit that rounds to nothing hides the marker. It must be skipped here, since
                // an empty clip in Placed means no limit and would show it whole.
                if (within.empty()) continue;
            }
            placed_.push_back({{x, y, x + look.w, y + look.h}, l, 0, within});
        } else {
            // The canvas will be painted another way, so the image no longer matches it.
            mirrors_ = false;
            return Result::cannot;
        }
    }
    // What is made again: the old and new places of what changed.
    std::fill(cells_.begin(), cells_.end(), 0);
    if (!mirrors_) {
        mark({0, 0, width_, height_});
    } else {
        // Compared position by position: an operation inserted early shifts those behind it, and
        // they are marked wherever they differ from their new neighbour in the list.
        for (std::size_t i = 0; i < std::max(placed_.size(), shown_.size()); ++i) {
            const bool was = i < shown_.size(), is = i < placed_.size();
            if (was && is && placed_[i] == shown_[i]) continue;
            if (was) mark(shown_[i].box);
            if (is) mark(placed_[i].box);
        }
    }
    std::swap(placed_, shown_);
    mirrors_ = true;
    // The background under them, a run of cells along each row of cells at a time: filled
    // where the background is of one colour, which spares reading it, copied elsewhere.
    if (!plainKnown_) findPlainCells();
    box_ = {};
    const int W = width_;
    for (int row = 0; row < rows_; ++row) {
        const std::size_t at = static_cast<std::size_t>(row * columns_);
        for (int column = 0; column < columns_;) {
            if (!cells_[at + static_cast<std::size_t>(column)]) {
                ++column;
                continue;
            }
            const int first = column;
            const std::uint32_t plain = plain_[at + static_cast<std::size_t>(column)];
            while (column < columns_ && cells_[at + static_cast<std::size_t>(column)] && plain_[at + static_cast<std::size_t>(column)] == plain) ++column;
            // A run joins marked cells of equal plain value; mixed cells all have 0, so they join
            // up as well and are copied together.
            const PixelBox run{first * cell, row * cell, std::min(W, column * cell), std::min(height_, (row + 1) * cell)};
            for (int y = run.top; y < run.bottom; ++y) {
                std::uint32_t* to = &image_[static_cast<std::size_t>(y * W + run.left)];
                if (plain) {
                    std::fill_n(to, run.width(), plain);
                } else {
                    std::memcpy(to, &background_[static_cast<std::size_t>(y * W + run.left)], static_cast<std::size_t>(run.width()) * 4);
                }
            }
            box_ = united(box_, run);
        }
    }
    if (box_.empty()) return Result::nothing;
    // Laid in drawing order, so later operations cover earlier ones. The box may also span
    // unmarked cells, whose pixels are still right; lay() leaves those alone, as blending a
    // translucent pixel there again would change it.
    for (const Placed& p : shown_) {
        if (!meeting(p.box, box_).empty()) lay(blending, p);
    }
    return Result::painted;
}

void Compositor::lay(const Blending& blending, const Placed& p) {
    const int W = width_;
    std::uint32_t* image = image_.data();
    PixelBox b = meeting(p.box, {0, 0, width_, height_});
    if (!p.clip.empty()) b = meeting(b, p.clip);
    if (b.empty()) return;
    // Whether every cell it lies in is made again.
    bool whole = true, any = false;
    for (int row = b.top / cell; row <= (b.bottom - 1) / cell; ++row) {
        for (int column = b.left / cell; column <= (b.right - 1) / cell; ++column) {
            const bool d = cells_[static_cast<std::size_t>(row * columns_ + column)] != 0;
            whole = whole && d;
            any = any || d;
        }
    }
    // Possible because the box of all runs can enclose cells that were not marked.
    if (!any) return;
    if (p.look < 0) {
        // A fill, often a long line across cells of which only some are made again: laid a
        // run of those cells at a time.
        const int last = (b.right - 1) / cell;
        for (int row = b.top / cell; row <= (b.bottom - 1) / cell; ++row) {
            const std::uint8_t* made = &cells_[static_cast<std::size_t>(row * columns_)];
            const int top = std::max(b.top, row * cell), bottom = std::min(b.bottom, (row + 1) * cell);
            for (int column = b.left / cell; column <= last;) {
                if (!made[column]) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column <= last && made[column]) ++column;
                // The run's outer cells may reach beyond the fill, so its ends are cut back to it.
                const int left = std::max(b.left, first * cell), right = std::min(b.right, column * cell);
                for (int y = top; y < bottom; ++y) std::fill(image + y * W + left, image + y * W + right, p.word);
            }
        }
        return;
    }
    Look& l = looks_[static_cast<std::size_t>(p.look)];
    const std::size_t n = l.word.size(), opaque = l.opaque;
    const std::uint8_t* alpha = l.alpha.data();
    const std::uint32_t* word = l.word.data();
    // Equality with the full box also means that neither the canvas edge nor the clip cuts the
    // picture, so no pixel needs testing.
    if (whole && b == p.box) {
        // All of it on the canvas and made again, as nearly every moving marker is: only the
        // pixels it covers, at offsets worked out once for this width; the opaque ones are
        // plain stores.
        if (l.rowWidth != W) {
            // With a width of 100, a pixel 2 down and 3 across gets offset 203. The offsets hold
            // for any position and are redone when the canvas width differs.
            for (std::size_t j = 0; j < n; ++j) l.offset[j] = l.dy[j] * W + l.dx[j];
            l.rowWidth = W;
        }
        std::uint32_t* base = image + b.top * W + b.left;
        const std::int32_t* offset = l.offset.data();
        for (std::size_t j = 0; j < opaque; ++j) base[offset[j]] = word[j];
        for (std::size_t j = opaque; j < n; ++j) base[offset[j]] = blended(blending, base[offset[j]], word[j], alpha[j]);
        return;
    }
    for (std::size_t j = 0; j < n; ++j) {
        const int x = p.box.left + l.dx[j], y = p.box.top + l.dy[j];
        // The bounds come first because dirty() indexes the cells directly and needs a point on
        // the canvas.
        if (x < b.left || x >= b.right || y < b.top || y >= b.bottom || !dirty(x, y)) continue;
        std::uint32_t& d = image[y * W + x];
        d = j < opaque ? word[j] : blended(blending, d, word[j], alpha[j]);
    }
}

}  // namespace ondes::web
