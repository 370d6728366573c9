#include "change_tracker.h"

#include <algorithm>
#include <utility>

namespace ondes {

ChangeTracker::ChangeTracker(std::vector<const Control*> windowless, PixelScale scale)
    : controls_(std::move(windowless)), scale_(scale), seen_(controls_.size()) {}

void ChangeTracker::setScale(const PixelScale& scale) {
    if (scale == scale_) return;
    scale_ = scale;
    fresh_ = true;
}

template <class Add>
void ChangeTracker::collect(Add add) {
    const bool fresh = std::exchange(fresh_, false);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Seen& s = seen_[i];
        describe(*controls_[i], scale_, s.now);
        if (!fresh && s.now == s.shown) continue;  // most ticks leave most controls alone, or move them by less than a pixel
        std::swap(s.now, s.shown);
        const PixelBox reach = reachOf(s.shown);
        // Places in pixels of another scale mean nothing in these: the caller repaints anew.
        if (!fresh && !s.reach.empty()) add(s.reach);
        if (!reach.empty()) add(reach);
        s.reach = reach;
    }
}

const std::vector<PixelBox>& ChangeTracker::takeStrips(int width, int height) {
    // A few strips across the container: a step that moves markers all along it repaints a
    // handful of rectangles, each no taller than what moved in it.
    constexpr int strips = 8;
    PixelBox strip[strips];
    width = std::max(1, width);
    collect([&](const PixelBox& r) {
        const int first = std::clamp(r.left * strips / width, 0, strips - 1);
        const int last = std::clamp((r.right - 1) * strips / width, 0, strips - 1);
        for (int k = first; k <= last; ++k) {
            const PixelBox bounds{k * width / strips, 0, (k + 1) * width / strips, height};
            strip[k] = united(strip[k], meeting(r, bounds));
        }
    });
    changes_.clear();
    for (const PixelBox& r : strip) {
        if (!r.empty()) changes_.push_back(r);
    }
    return changes_;
}

const std::vector<PixelBox>& ChangeTracker::takeTiles(int width, int height) {
    const int columns = (width + tileWidth - 1) / tileWidth, rows = (height + tileHeight - 1) / tileHeight;
    // For each tile, the bounds of what changed in it.
    dirty_.assign(static_cast<std::size_t>(std::max(0, columns * rows)), Bounds{});
    const PixelBox inside{0, 0, width, height};
    collect([&](const PixelBox& box) {
        const PixelBox m = meeting(box, inside);
        if (m.empty()) return;
        const int left = m.left, top = m.top, right = m.right - 1, bottom = m.bottom - 1;
        for (int row = top / tileHeight; row <= bottom / tileHeight; ++row) {
            const int y0 = std::max(top, row * tileHeight), y1 = std::min(bottom, row * tileHeight + tileHeight - 1);
            for (int column = left / tileWidth; column <= right / tileWidth; ++column) {
                Bounds& b = dirty_[row * columns + column];
                b.x0 = std::min(b.x0, std::max(left, column * tileWidth));
                b.x1 = std::max(b.x1, std::min(right, column * tileWidth + tileWidth - 1));
                b.y0 = std::min(b.y0, y0);
                b.y1 = std::max(b.y1, y1);
            }
        }
    });
    // Along each row of tiles, runs of changed ones, each as tall as what changed in it.
    changes_.clear();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns;) {
            if (dirty_[row * columns + column].empty()) {
                ++column;
                continue;
            }
            Bounds run;
            for (; column < columns && !dirty_[row * columns + column].empty(); ++column) {
                const Bounds& b = dirty_[row * columns + column];
                run = {std::min(run.x0, b.x0), std::min(run.y0, b.y0), std::max(run.x1, b.x1), std::max(run.y1, b.y1)};
            }
            changes_.push_back({run.x0, run.y0, run.x1 + 1, run.y1 + 1});
        }
    }
    return changes_;
}

}  // namespace ondes
