/*
 * Clips the text to the given length, the first zero byte and 255 characters, then picks the ink
 * from the mode bits. The font's layout builds the text into its one-bit bitmap, which is painted
 * at a corner worked out from the direction and the anchor. DvoFont hands out one function-local
 * static, so every caller shares the same layout.
 */
#include "libedit/dvofont.h"

#include "libedit/maskpaint.h"
#include "platform/raster/devicecontext.h"
#include "platform/trace/trace.h"

using namespace platform::raster;

Size CDvoFont::PutFont(DeviceContext& dc, int x, int y, std::string_view text, int length,
                       ColorRef colour, int mode, bool vertical, bool anchorStart) {
    std::string_view s = text;
    if (length >= 0 && static_cast<std::size_t>(length) < s.size()) s = s.substr(0, length);
    if (length < 0) s = s.substr(0, s.find('\0'));
    if (s.size() > kMaxChars) s = s.substr(0, kMaxChars);
    const int n = static_cast<int>(s.size());
    if (n == 0) return {0, 0};
    const Size extent = vertical ? Size{8, 8 * n} : Size{8 * n, 8};
    ColorRef ink;
    if (mode & kModeWhite) {
        ink = kWhite;
    } else if (mode & kModeColour) {
        ink = colour;
    } else {
        platform::trace::TraceRaw("\n不正な描画モード(CDvoFont::PutFont())");
        return extent;
    }

    int left;
    int top;
    if (vertical) {
        m_layout.MakeVertBitmap(s);
        left = x - 15;
        top = anchorStart ? y + 1 - 8 * n : y;
    } else {
        m_layout.MakeHorzBitmap(s);
        // Horizontal, not anchored at its start: three characters ending at x = 100 span 24
        // columns, so left = 100 + 1 - 24 = 77.
        left = anchorStart ? x : x + 1 - 8 * n;
        top = y - 8;
    }
    const MonoBitmap bitmap(m_layout.GetBitmapWidth(), m_layout.GetBitmapHeight(),
                            m_layout.GetBits(), m_layout.GetStride());
    libedit::PaintMask(dc, left, top, bitmap, ink);
    return extent;
}

CDvoFont& DvoFont() {
    static CDvoFont font;
    return font;
}
