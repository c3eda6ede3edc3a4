/*
 * Keeps a window's pixel buffer together with one rectangle that bounds everything marked out of
 * date. Resize only records the new size, the fill colour and how much of the old top-left part to
 * keep; MakePixels builds the buffer from these when Pixels or Scroll first needs it. Invalidate
 * clips each rectangle and unites it into the dirty rectangle, and TakeDirty hands that rectangle
 * over and clears it. Scroll shifts the pixels in place, moves the dirty rectangle with them and
 * marks the uncovered strips.
 */
#include "platform/raster/backingimage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform::raster {

namespace {

// Empty rectangles are skipped, so an empty dirty rectangle at the origin does not stretch the
// union out to (0, 0).
Rect Unite(const Rect& a, const Rect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

void BackingImage::Resize(int width, int height, ColorRef fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    fill &= 0xFFFFFF;
    // The pixels new at a size still to be made keep that size's colour.
    if (m_bSizePending && fill != m_fill) MakePixels();
    if (!m_bSizePending) {
        m_bSizePending = true;
        m_nKeepWidth = m_pixels.Width();
        m_nKeepHeight = m_pixels.Height();
    }
    // The kept part is the smallest width and height given since the last build. For example,
    // 100x80 pixels resized to 50x90 and then to 120x120 keep only 50x80, because columns 50 to 99
    // would already have been lost.
    m_nKeepWidth = std::min(m_nKeepWidth, width);
    m_nKeepHeight = std::min(m_nKeepHeight, height);
    m_fill = fill;
    m_width = width;
    m_height = height;
    // This is cleared before InvalidateAll, so an old rectangle lying outside the new bounds is
    // not united in.
    m_dirty = {};
    InvalidateAll();
}

PixelBuffer& BackingImage::Pixels() {
    MakePixels();
    return m_pixels;
}

const PixelBuffer& BackingImage::Pixels() const {
    MakePixels();
    return m_pixels;
}

void BackingImage::MakePixels() const {
    if (!m_bSizePending) return;
    m_bSizePending = false;
    PixelBuffer made(m_width, m_height, m_fill);
    for (int y = 0; y < m_nKeepHeight; ++y)
        std::copy(m_pixels.Row(y), m_pixels.Row(y) + m_nKeepWidth, made.Row(y));
    m_pixels = std::move(made);
}

void BackingImage::Invalidate(const Rect& r) {
    const Rect clipped = r.Normalized().Intersect(Bounds());
    if (clipped.IsEmpty()) return;
    m_dirty = Unite(m_dirty, clipped);
}

bool BackingImage::IsAllDirty() const {
    return !Bounds().IsEmpty() && m_dirty == Bounds();
}

Rect BackingImage::TakeDirty() {
    const Rect r = m_dirty;
    m_dirty = {};
    return r;
}

void BackingImage::Scroll(int dx, int dy) {
    const int w = Width();
    const int h = Height();
    if ((dx == 0 && dy == 0) || w <= 0 || h <= 0) return;
    MakePixels();
    // A shift by a whole width or height leaves no visible pixel to move, so the whole image is
    // repainted instead.
    if (std::abs(dx) >= w || std::abs(dy) >= h) {
        InvalidateAll();
        return;
    }
    // Rows are copied in the order that reads each source row before it is overwritten.
    const int cols = w - std::abs(dx);
    const int srcX = dx >= 0 ? 0 : -dx;
    const int dstX = dx >= 0 ? dx : 0;
    auto moveRow = [&](int from, int to) {
        std::memmove(m_pixels.Row(to) + dstX, m_pixels.Row(from) + srcX,
                     static_cast<std::size_t>(cols) * sizeof(ColorRef));
    };
    // When dy > 0 the loop runs bottom-up, so each source row above is read before it is
    // overwritten; otherwise it runs top-down. memmove copes with the overlap inside a row when dy
    // is 0.
    if (dy > 0) {
        for (int y = h - 1; y >= dy; --y) moveRow(y - dy, y);
    } else {
        for (int y = 0; y < h + dy; ++y) moveRow(y - dy, y);
    }

    // The dirty rectangle moves with the picture, and any part pushed off the image is dropped.
    const Rect moved = m_dirty.IsEmpty() ? Rect{} : m_dirty.Offset(dx, dy).Intersect(Bounds());
    m_dirty = moved.IsEmpty() ? Rect{} : moved;
    if (dx > 0) Invalidate({0, 0, dx, h});
    if (dx < 0) Invalidate({w + dx, 0, w, h});
    if (dy > 0) Invalidate({0, 0, w, dy});
    if (dy < 0) Invalidate({0, h + dy, w, h});
}

}  // namespace platform::raster
