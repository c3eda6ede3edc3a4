// The "screen" of a window whose contents our own code draws: a client-sized pixel buffer and
// the rectangle of it that is out of date.
//
// The window's paint only copies pixels out of the buffer. Drawing code paints into it in two
// ways: at once (exclusive-or overlays, which must land on exactly the pixels shown), or by
// marking a rectangle out of date (Invalidate) and repainting it later in one go, when its
// owner flushes. Scroll moves the pixels that stay visible and marks the uncovered strips, so
// only those are repainted.
//
// Coordinates are client pixels, (0, 0) the top-left corner of the window's client area.
#pragma once

#include "platform/raster/bitmaps.h"
#include "platform/raster/types.h"

namespace platform::raster {

class BackingImage {
public:
    // A new size: the pixels that still fit stay, new ones are `fill`, the whole image is out
    // of date.
    void Resize(int width, int height, ColorRef fill = kBlack);
    int Width() const { return m_pixels.Width(); }
    int Height() const { return m_pixels.Height(); }
    Rect Bounds() const { return m_pixels.Bounds(); }

    PixelBuffer& Pixels() { return m_pixels; }
    const PixelBuffer& Pixels() const { return m_pixels; }

    // Marks the rectangle (clipped to the image) out of date; the out-of-date area is kept as
    // one rectangle that holds every rectangle marked.
    void Invalidate(const Rect& r);
    void InvalidateAll() { Invalidate(Bounds()); }
    bool IsDirty() const { return !m_dirty.IsEmpty(); }
    // The whole image is out of date.
    bool IsAllDirty() const;
    const Rect& Dirty() const { return m_dirty; }
    // The out-of-date rectangle, which is then forgotten (the caller repaints it).
    Rect TakeDirty();

    // The picture moves by (dx, dy) pixels (positive: right and down), as when the view scrolls
    // left or up by that much. The pixels that stay visible move; the uncovered strips and the
    // area that was out of date (moved with the picture) are out of date afterwards.
    void Scroll(int dx, int dy);

private:
    PixelBuffer m_pixels;
    Rect m_dirty;
};

}  // namespace platform::raster
