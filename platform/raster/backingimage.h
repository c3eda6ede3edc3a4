// The "screen" of a window whose contents our own code draws: a client-sized pixel buffer and
// the rectangle of it that is out of date.
//
// The window's paint only copies pixels out of the buffer. Drawing code paints into it in two
// ways: at once (exclusive-or overlays, which must land on exactly the pixels shown), or by
// marking a rectangle out of date (Invalidate) and repainting it later in one go, when its
// owner flushes. Scroll moves the pixels that stay visible and marks the uncovered strips, so
// only those are repainted.
//
// A new size is made when the pixels are first used (Pixels, Scroll): a window whose size
// changes several times before anything is drawn (its first layout) makes its pixels once, for
// the last size. What the pixels hold is the same as had each size been made at once.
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
    // Negative sizes count as 0.
    void Resize(int width, int height, ColorRef fill = kBlack);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rect Bounds() const { return {0, 0, m_width, m_height}; }

    // The pixels, of the size last given.
    PixelBuffer& Pixels();
    const PixelBuffer& Pixels() const;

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
    // Makes the pixels of the size last given, when that is still to be done.
    void MakePixels() const;

    int m_width = 0;
    int m_height = 0;
    // The pixels are made on first use; until then a new size is only noted: the top-left part
    // of the old pixels that stays (the smallest width and height given since they were made)
    // and the colour of the new ones. Making them changes nothing that can be seen.
    mutable PixelBuffer m_pixels;
    mutable bool m_bSizePending = false;
    mutable int m_nKeepWidth = 0;
    mutable int m_nKeepHeight = 0;
    mutable ColorRef m_fill = kBlack;
    Rect m_dirty;
};

}  // namespace platform::raster
