// Block transfers: BitBlt, StretchBlt and PatBlt through one evaluator of the ternary
// operations.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/raster/devicecontext.h"
#include "platform/raster/target.h"

namespace platform::raster {

namespace detail {

namespace {

using detail::ClampCoord;

inline bool MonoBit(const MonoBitmap& m, int x, int y) {
    return (m.Row(y)[x >> 3] & (0x80 >> (x & 7))) != 0;
}

// A source pixel as a raw word: the colour, or all ones / all zeros for a 1 / 0 bit. Outside
// the surface 0.
inline std::uint32_t RawSource(const Source& s, int x, int y) {
    if (s.colour) {
        if (x < 0 || y < 0 || x >= s.colour->Width() || y >= s.colour->Height()) return 0;
        return s.colour->Row(y)[x];
    }
    if (x < 0 || y < 0 || x >= s.mono->Width() || y >= s.mono->Height()) return 0;
    return MonoBit(*s.mono, x, y) ? 0xFFFFFFFFu : 0u;
}

bool SameSurface(const Source& a, const Target& b) {
    return (a.colour && a.colour == b.colour) || (a.mono && a.mono == b.mono);
}

}  // namespace

void Transfer(const Target& dst, const DCState& st, const Source* src, ColorRef srcBk, int x,
              int y, int w, int h, int sx, int sy, int sw, int sh, Rop3 rop) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    const Rect vis = Rect{x, y, ClampCoord(1LL * x + w), ClampCoord(1LL * y + h)}.Intersect(dst.clip);
    if (vis.IsEmpty()) return;
    const std::uint8_t op = Rop3Index(rop);
    const bool usesSource = ((op >> 2) & 0x33) != (op & 0x33);
    const bool usesDest = ((op >> 1) & 0x55) != (op & 0x55);
    if (usesSource && !src) return;

    // Reading from the surface being written: take the part of the source rectangle that lies
    // on the surface apart first (outside it the copy reads 0 as the surface would).
    std::optional<PixelBuffer> copyColour;
    std::optional<MonoBitmap> copyMono;
    Source copy;
    if (usesSource && SameSurface(*src, dst)) {
        const Rect bounds = src->colour ? src->colour->Bounds() : src->mono->Bounds();
        const Rect part =
            Rect{sx, sy, ClampCoord(1LL * sx + sw), ClampCoord(1LL * sy + sh)}.Intersect(bounds);
        const int pw = std::max(part.Width(), 0);
        const int ph = std::max(part.Height(), 0);
        if (src->colour) {
            copyColour.emplace(pw, ph);
            for (int j = 0; j < ph; ++j)
                for (int i = 0; i < pw; ++i)
                    copyColour->Row(j)[i] = RawSource(*src, part.left + i, part.top + j);
            copy.colour = &*copyColour;
        } else {
            copyMono.emplace(pw, ph);
            for (int j = 0; j < ph; ++j)
                for (int i = 0; i < pw; ++i)
                    copyMono->SetBit(i, j, RawSource(*src, part.left + i, part.top + j) != 0);
            copy.mono = &*copyMono;
        }
        src = &copy;
        sx -= part.left;
        sy -= part.top;
    }

    const bool monoDst = dst.mono != nullptr;
    const std::uint32_t pattern =
        st.brush.style == BrushStyle::Solid ? Operand(dst, st.brush.color) : 0;
    // How a merged raw source word becomes an operand on the destination.
    const bool monoSrc = src && src->mono;
    const std::uint32_t zeroBit = monoDst ? 0u : (st.textColor & 0xFFFFFF);
    const std::uint32_t oneBit = monoDst ? 0xFFFFFFFFu : (st.bkColor & 0xFFFFFF);
    auto toOperand = [&](std::uint32_t raw) -> std::uint32_t {
        if (monoSrc) return raw ? oneBit : zeroBit;
        if (monoDst) return raw == (srcBk & 0xFFFFFF) ? 0xFFFFFFFFu : 0u;
        return raw;
    };

    const int vw = vis.Width();
    std::vector<int> colFirst(static_cast<std::size_t>(vw));
    std::vector<int> colLast(static_cast<std::size_t>(vw));
    for (int k = 0; k < vw; ++k) {
        const long long i = vis.left - x + k;
        colFirst[k] = ClampCoord(sx + i * sw / w);
        colLast[k] = std::max(colFirst[k], ClampCoord(sx + (i + 1) * sw / w - 1));
    }
    const StretchMode mode = st.stretchMode;
    int srcW = 0, srcH = 0;
    if (src) {
        srcW = src->colour ? src->colour->Width() : src->mono->Width();
        srcH = src->colour ? src->colour->Height() : src->mono->Height();
    }
    std::vector<std::uint32_t> source(static_cast<std::size_t>(vw), 0);

    for (int dy = vis.top; dy < vis.bottom; ++dy) {
        if (usesSource) {
            const long long j = dy - y;
            const int r0 = ClampCoord(sy + j * sh / h);
            const int r1 = std::max(r0, ClampCoord(sy + (j + 1) * sh / h - 1));
            for (int k = 0; k < vw; ++k) {
                std::uint32_t v = RawSource(*src, colFirst[k], r0);
                if (mode != StretchMode::DropPixels) {
                    // Only pixels on the surface are read; the others are 0.
                    const int c0 = std::max(colFirst[k], 0);
                    const int c1 = std::min(colLast[k], srcW - 1);
                    const int ra = std::max(r0, 0);
                    const int rb = std::min(r1, srcH - 1);
                    const bool cut = c0 > colFirst[k] || c1 < colLast[k] || ra > r0 || rb < r1;
                    if (mode == StretchMode::AndPixels && cut) {
                        v = 0;
                    } else {
                        for (int r = ra; r <= rb; ++r) {
                            for (int c = c0; c <= c1; ++c) {
                                const std::uint32_t u = RawSource(*src, c, r);
                                v = mode == StretchMode::OrPixels ? (v | u) : (v & u);
                            }
                        }
                    }
                }
                source[k] = toOperand(v);
            }
        }
        if (monoDst) {
            std::uint8_t* row = dst.mono->Row(dy);
            for (int k = 0; k < vw; ++k) {
                const int dx = vis.left + k;
                const std::uint8_t m = static_cast<std::uint8_t>(0x80 >> (dx & 7));
                const std::uint32_t d = usesDest && (row[dx >> 3] & m) ? 0xFFFFFFFFu : 0u;
                if (EvaluateRop3(op, pattern, source[k], d) & 1)
                    row[dx >> 3] |= m;
                else
                    row[dx >> 3] &= static_cast<std::uint8_t>(~m);
            }
        } else {
            ColorRef* row = dst.colour->Row(dy) + vis.left;
            for (int k = 0; k < vw; ++k)
                row[k] = EvaluateRop3(op, pattern, source[k], usesDest ? row[k] : 0) & 0xFFFFFF;
        }
    }
}

}  // namespace detail

void DeviceContext::BitBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy,
                           Rop3 rop) {
    StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

void DeviceContext::BitBlt(int x, int y, int w, int h, const MonoBitmap& src, int sx, int sy,
                           Rop3 rop) {
    StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

void DeviceContext::StretchBlt(int x, int y, int w, int h, const DeviceContext& src, int sx,
                               int sy, int sw, int sh, Rop3 rop) {
    const Point d = LogicalToDevice({x, y});
    const Point s = src.LogicalToDevice({sx, sy});
    const detail::Source source{src.m_colour, src.m_mono};
    detail::Transfer(MakeTarget(), m_state, &source, src.m_state.bkColor, d.x, d.y, w, h, s.x,
                     s.y, sw, sh, rop);
}

void DeviceContext::StretchBlt(int x, int y, int w, int h, const MonoBitmap& src, int sx, int sy,
                               int sw, int sh, Rop3 rop) {
    const Point d = LogicalToDevice({x, y});
    const detail::Source source{nullptr, &src};
    detail::Transfer(MakeTarget(), m_state, &source, kWhite, d.x, d.y, w, h, sx, sy, sw, sh, rop);
}

}  // namespace platform::raster
