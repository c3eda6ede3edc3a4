// Block transfers: BitBlt, StretchBlt and PatBlt through one evaluator of the ternary
// operations.
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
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

int SourceWidth(const Source& s) {
    return s.colour ? s.colour->Width() : s.mono->Width();
}
int SourceHeight(const Source& s) {
    return s.colour ? s.colour->Height() : s.mono->Height();
}

// Raw words of n pixels of row y from column c0 on (0 outside the surface).
void FetchRow(const Source& s, int y, int c0, int n, std::uint32_t* out) {
    const int w = SourceWidth(s);
    if (y < 0 || y >= SourceHeight(s)) {
        std::fill(out, out + n, 0u);
        return;
    }
    const int a = std::clamp(0 - c0, 0, n);  // first index on the surface
    const int b = std::clamp(w - c0, a, n);  // one past the last
    std::fill(out, out + a, 0u);
    std::fill(out + b, out + n, 0u);
    if (s.colour) {
        const ColorRef* row = s.colour->Row(y);
        std::copy(row + c0 + a, row + c0 + b, out + a);
    } else {
        const std::uint8_t* row = s.mono->Row(y);
        for (int k = a; k < b; ++k) {
            const int c = c0 + k;
            out[k] = (row[c >> 3] & (0x80 >> (c & 7))) ? 0xFFFFFFFFu : 0u;
        }
    }
}

bool SameSurface(const Source& a, const Target& b) {
    return (a.colour && a.colour == b.colour) || (a.mono && a.mono == b.mono);
}

// One row of a ternary operation; instantiated for each of the 256 so that the evaluator's
// truth-table tests fold away inside the loop.
using RowOp = void (*)(std::uint32_t* d, const std::uint32_t* s, std::uint32_t p,
                       std::uint32_t mask, int n);

template <std::size_t Op>
void ApplyRow(std::uint32_t* d, const std::uint32_t* s, std::uint32_t p, std::uint32_t mask,
              int n) {
    for (int k = 0; k < n; ++k)
        d[k] = EvaluateRop3(static_cast<std::uint8_t>(Op), p, s[k], d[k]) & mask;
}

template <std::size_t... I>
constexpr std::array<RowOp, 256> MakeRowOps(std::index_sequence<I...>) {
    return {&ApplyRow<I>...};
}

constexpr std::array<RowOp, 256> kRowOps = MakeRowOps(std::make_index_sequence<256>{});

// A source read from the surface being written, taken apart before the transfer: the part of
// the source rectangle that lies on the surface (outside it the copy reads 0 as the surface
// would). `sx` and `sy` move into the copy.
struct CDetachedSource {
    std::optional<PixelBuffer> colour;
    std::optional<MonoBitmap> mono;
    Source source;
};

void DetachSource(const Source& src, int& sx, int& sy, int sw, int sh, CDetachedSource& out) {
    const Rect bounds{0, 0, SourceWidth(src), SourceHeight(src)};
    const Rect part =
        Rect{sx, sy, ClampCoord(1LL * sx + sw), ClampCoord(1LL * sy + sh)}.Intersect(bounds);
    const int pw = std::max(part.Width(), 0);
    const int ph = std::max(part.Height(), 0);
    if (src.colour) {
        out.colour.emplace(pw, ph);
        for (int j = 0; j < ph; ++j) FetchRow(src, part.top + j, part.left, pw, out.colour->Row(j));
        out.source.colour = &*out.colour;
    } else {
        out.mono.emplace(pw, ph);
        for (int j = 0; j < ph; ++j)
            for (int i = 0; i < pw; ++i)
                out.mono->SetBit(i, j, RawSource(src, part.left + i, part.top + j) != 0);
        out.source.mono = &*out.mono;
    }
    sx -= part.left;
    sy -= part.top;
}

// How raw source words become operands on the destination: bits take the destination's text
// (0) and background (1) colours; colours onto bits compare with the source's background
// colour.
struct COperandMap {
    bool monoSrc = false;
    bool monoDst = false;
    std::uint32_t zeroBit = 0, oneBit = 0, bkRaw = 0;

    void operator()(std::uint32_t* v, int n) const {
        if (monoSrc) {
            for (int k = 0; k < n; ++k) v[k] = v[k] ? oneBit : zeroBit;
        } else if (monoDst) {
            for (int k = 0; k < n; ++k) v[k] = v[k] == bkRaw ? 0xFFFFFFFFu : 0u;
        }
    }
};

// For stretching: the source columns first[k] .. last[k] of each visible destination column k,
// and the span cMin .. cMax of all that lie on the surface, with a row buffer for that span.
struct CStretchColumns {
    std::vector<int> first, last;
    std::vector<std::uint32_t> line;
    int cMin = 0, cMax = -1;
    // Every block is one column on the surface (no reduction across): first[k] == last[k],
    // cMin <= first[k] <= cMax.
    bool simple = false;
};

CStretchColumns MapColumns(const Source& src, int x, int w, int sx, int sw, const Rect& vis) {
    CStretchColumns cols;
    const int vw = vis.Width();
    cols.first.resize(static_cast<std::size_t>(vw));
    cols.last.resize(static_cast<std::size_t>(vw));
    for (int k = 0; k < vw; ++k) {
        const long long i = vis.left - x + k;
        cols.first[k] = ClampCoord(sx + i * sw / w);
        cols.last[k] = std::max(cols.first[k], ClampCoord(sx + (i + 1) * sw / w - 1));
    }
    cols.cMin = std::max(cols.first.front(), 0);
    cols.cMax = std::min(cols.last.back(), SourceWidth(src) - 1);
    cols.line.resize(static_cast<std::size_t>(std::max(cols.cMax - cols.cMin + 1, 0)));
    cols.simple = cols.first.front() >= 0 && cols.last.back() <= cols.cMax &&
                  std::equal(cols.first.begin(), cols.first.end(), cols.last.begin());
    return cols;
}

// The raw source words of destination row `j` (from the top of the destination rectangle) of a
// stretch: the first pixel of each block (DropPixels), or the AND / OR of every pixel of the
// block, where pixels off the surface count as 0.
void StretchRow(const Source& src, StretchMode mode, long long j, int h, int sy, int sh,
                CStretchColumns& cols, std::vector<std::uint32_t>& source) {
    const int vw = static_cast<int>(source.size());
    const int r0 = ClampCoord(sy + j * sh / h);
    const int r1 = std::max(r0, ClampCoord(sy + (j + 1) * sh / h - 1));
    const int ra = std::max(r0, 0);
    const int rb = std::min(r1, SourceHeight(src) - 1);
    if (mode == StretchMode::DropPixels) {
        for (int k = 0; k < vw; ++k) source[k] = RawSource(src, cols.first[k], r0);
        return;
    }
    const bool orMode = mode == StretchMode::OrPixels;
    const bool rowsCut = ra > r0 || rb < r1;
    std::fill(source.begin(), source.end(), orMode ? 0u : 0xFFFFFFFFu);
    for (int r = ra; r <= rb && !cols.line.empty(); ++r) {
        FetchRow(src, r, cols.cMin, static_cast<int>(cols.line.size()), cols.line.data());
        for (int k = 0; k < vw; ++k) {
            const int c0 = std::max(cols.first[k], cols.cMin);
            const int c1 = std::min(cols.last[k], cols.cMax);
            std::uint32_t v = source[k];
            for (int c = c0; c <= c1; ++c)
                v = orMode ? (v | cols.line[c - cols.cMin]) : (v & cols.line[c - cols.cMin]);
            source[k] = v;
        }
    }
    for (int k = 0; k < vw; ++k) {
        const bool cut = rowsCut || ra > rb || cols.first[k] < 0 || cols.last[k] > cols.cMax ||
                         cols.first[k] > cols.cMax;
        if (!orMode && cut) source[k] = 0;
        if (orMode && ra > rb) source[k] = 0;
    }
}

// Applies the operation to the pixels vis.left .. vis.left + n - 1 of a 1-bit row, through the
// all-ones / all-zeros words of `dest`.
void ApplyToMonoRow(RowOp apply, std::uint8_t* row, int left, const std::uint32_t* source,
                    std::uint32_t pattern, std::uint32_t mask, std::vector<std::uint32_t>& dest) {
    const int n = static_cast<int>(dest.size());
    for (int k = 0; k < n; ++k) {
        const int dx = left + k;
        dest[k] = (row[dx >> 3] & (0x80 >> (dx & 7))) ? 0xFFFFFFFFu : 0u;
    }
    apply(dest.data(), source, pattern, mask, n);
    for (int k = 0; k < n; ++k) {
        const int dx = left + k;
        const std::uint8_t m = static_cast<std::uint8_t>(0x80 >> (dx & 7));
        if (dest[k] & 1)
            row[dx >> 3] |= m;
        else
            row[dx >> 3] &= static_cast<std::uint8_t>(~m);
    }
}

// A copy (SRCCOPY) from a 1-bit surface onto a 1-bit surface. The destination bits are the
// source bits as the stretch gives them, so no operand words are formed: the bits of a
// destination row are worked out from the source bytes, once for each band of source rows, and
// copied to every destination row that shows the same band (enlarging repeats rows). The
// result is bit for bit that of the general path (StretchRow, ApplyToMonoRow).
class CMonoCopy {
public:
    CMonoCopy(const MonoBitmap& src, MonoBitmap& dst, StretchMode mode, const Rect& vis)
        : m_src(src),
          m_dst(dst),
          m_mode(mode),
          m_vis(vis),
          m_firstByte(vis.left >> 3),
          m_bytes(((vis.right - 1) >> 3) - (vis.left >> 3) + 1),
          m_row(static_cast<std::size_t>(m_bytes)),
          m_band(static_cast<std::size_t>(src.Stride())) {}

    // Rows of a copy without stretching: destination column vis.left + k shows source column
    // c0 + k; row dy shows source row sy + (dy - y).
    void Straight(int x, int y, int sx, int sy) {
        const int c0 = sx + (m_vis.left - x);
        for (int dy = m_vis.top; dy < m_vis.bottom; ++dy) {
            const int r = sy + (dy - y);
            const std::uint8_t* row = r >= 0 && r < m_src.Height() ? m_src.Row(r) : nullptr;
            Pack([&](int k) {
                const int c = c0 + k;
                return row && c >= 0 && c < m_src.Width() && Bit(row, c);
            });
            Store(dy);
        }
    }

    // Rows of a stretch: the blocks of source columns `cols` (MapColumns, from the destination
    // rectangle's left x and width w, the source's sx and sw), source rows as StretchRow takes
    // them.
    void Stretched(const CStretchColumns& cols, int x, int w, int sx, int sw, int y, int h, int sy,
                   int sh) {
        PrepareExpansion(cols, x, w, sx, sw);
        bool haveBand = false;
        int bandR0 = 0;
        int bandR1 = 0;
        for (int dy = m_vis.top; dy < m_vis.bottom; ++dy) {
            const long long j = dy - y;
            const int r0 = ClampCoord(sy + j * sh / h);
            const int r1 = std::max(r0, ClampCoord(sy + (j + 1) * sh / h - 1));
            if (!haveBand || r0 != bandR0 || r1 != bandR1) {
                StretchBand(cols, r0, r1);
                haveBand = true;
                bandR0 = r0;
                bandR1 = r1;
            }
            Store(dy);
        }
    }

private:
    static bool Bit(const std::uint8_t* row, int c) {
        return (row[c >> 3] & (0x80 >> (c & 7))) != 0;
    }

    // The row buffer from the destination's bits, one call of `bit(k)` for each visible column
    // k; bits of the first and last byte outside the visible columns are left for Store.
    template <class F>
    void Pack(F bit) {
        std::uint8_t* out = m_row.data();
        unsigned byte = 0;
        int pos = m_vis.left & 7;
        const int n = m_vis.Width();
        for (int k = 0; k < n; ++k) {
            byte = (byte << 1) | (bit(k) ? 1u : 0u);
            if ((++pos & 7) == 0) {
                *out++ = static_cast<std::uint8_t>(byte);
                byte = 0;
            }
        }
        if (pos & 7) *out = static_cast<std::uint8_t>(byte << (8 - (pos & 7)));
    }

    // An enlargement by a whole factor f (w = f * sw) whose visible columns start a byte of
    // the destination and show from the start of a source byte on: each source byte gives f
    // whole bytes of the row, taken from a table. Every visible column lies on the source.
    void PrepareExpansion(const CStretchColumns& cols, int x, int w, int sx, int sw) {
        m_nFactor = 0;
        if (!cols.simple || w % sw != 0 || (m_vis.left & 7) != 0) return;
        const int factor = w / sw;
        const int skipped = m_vis.left - x;  // destination columns left of the visible ones
        if (skipped % factor != 0 || (sx + skipped / factor) % 8 != 0) return;
        m_nFactor = factor;
        m_nFirstSourceByte = (sx + skipped / factor) / 8;
        m_expansion.assign(static_cast<std::size_t>(256) * factor, 0);
        for (int byte = 0; byte < 256; ++byte) {
            std::uint8_t* out = &m_expansion[static_cast<std::size_t>(byte) * factor];
            for (int bit = 0; bit < 8 * factor; ++bit)
                if (byte & (0x80 >> (bit / factor))) out[bit >> 3] |= 0x80 >> (bit & 7);
        }
    }

    // The row buffer from source bits by the expansion table (no row: all 0).
    void Expand(const std::uint8_t* bits) {
        std::uint8_t* out = m_row.data();
        std::size_t left = m_row.size();
        if (!bits) {
            std::fill(out, out + left, 0);
            return;
        }
        const std::size_t factor = static_cast<std::size_t>(m_nFactor);
        for (const std::uint8_t* in = bits + m_nFirstSourceByte; left > 0; ++in) {
            const std::size_t n = std::min(factor, left);
            std::copy_n(&m_expansion[*in * factor], n, out);
            out += n;
            left -= n;
        }
    }

    // Works out the row buffer for the source rows r0 .. r1.
    void StretchBand(const CStretchColumns& cols, int r0, int r1) {
        const int height = m_src.Height();
        const int ra = std::max(r0, 0);
        const int rb = std::min(r1, height - 1);
        if (m_mode == StretchMode::DropPixels) {
            const std::uint8_t* row = r0 >= 0 && r0 < height ? m_src.Row(r0) : nullptr;
            if (m_nFactor > 0) {
                Expand(row);
                return;
            }
            Pack([&](int k) {
                const int c = cols.first[k];
                return row && c >= 0 && c < m_src.Width() && Bit(row, c);
            });
            return;
        }
        const bool orMode = m_mode == StretchMode::OrPixels;
        // AND keeps a pixel only when its whole block lies on the surface; OR counts pixels
        // off the surface as 0.
        if (ra > rb || (!orMode && (ra > r0 || rb < r1)) || cols.cMax < cols.cMin) {
            Pack([](int) { return false; });
            return;
        }
        // The rows of the band merged byte by byte: AND or OR of every row.
        std::copy(m_src.Row(ra), m_src.Row(ra) + m_src.Stride(), m_band.begin());
        for (int r = ra + 1; r <= rb; ++r) {
            const std::uint8_t* row = m_src.Row(r);
            for (int b = 0; b < m_src.Stride(); ++b)
                m_band[b] = orMode ? m_band[b] | row[b] : m_band[b] & row[b];
        }
        const std::uint8_t* band = m_band.data();
        if (m_nFactor > 0) {
            Expand(band);
            return;
        }
        if (cols.simple) {
            Pack([&](int k) { return Bit(band, cols.first[k]); });
            return;
        }
        Pack([&](int k) {
            const int first = cols.first[k];
            const int last = cols.last[k];
            if (!orMode && (first < 0 || last > cols.cMax || first > cols.cMax)) return false;
            const int c0 = std::max(first, cols.cMin);
            const int c1 = std::min(last, cols.cMax);
            if (c0 == c1) return Bit(band, c0);
            for (int c = c0; c <= c1; ++c) {
                const bool bit = Bit(band, c);
                if (orMode && bit) return true;
                if (!orMode && !bit) return false;
            }
            return !orMode && c0 <= c1;
        });
    }

    // Writes the row buffer into destination row dy; bits outside the visible columns stay.
    void Store(int dy) {
        std::uint8_t* out = m_dst.Row(dy) + m_firstByte;
        const int shift = m_vis.left & 7;
        const int end = shift + m_vis.Width();  // one past the last bit, from the first byte
        const std::uint8_t head = static_cast<std::uint8_t>(0xFF >> shift);
        const std::uint8_t tail = static_cast<std::uint8_t>(0xFF << ((8 - (end & 7)) & 7));
        if (m_bytes == 1) {
            const std::uint8_t mask = static_cast<std::uint8_t>(head & tail);
            out[0] = static_cast<std::uint8_t>((out[0] & ~mask) | (m_row[0] & mask));
            return;
        }
        out[0] = static_cast<std::uint8_t>((out[0] & ~head) | (m_row[0] & head));
        std::copy(m_row.begin() + 1, m_row.end() - 1, out + 1);
        const int last = m_bytes - 1;
        out[last] = static_cast<std::uint8_t>((out[last] & ~tail) | (m_row[last] & tail));
    }

    const MonoBitmap& m_src;
    MonoBitmap& m_dst;
    StretchMode m_mode;
    Rect m_vis;
    int m_firstByte;
    int m_bytes;
    std::vector<std::uint8_t> m_row;   // the visible bits of one destination row
    std::vector<std::uint8_t> m_band;  // the merged source rows of a band
    // The enlargement by a whole factor (PrepareExpansion); factor 0: none.
    int m_nFactor = 0;
    int m_nFirstSourceByte = 0;
    std::vector<std::uint8_t> m_expansion;  // factor bytes for each source byte value
};

}  // namespace

void Transfer(const Target& dst, const DCState& st, const Source* src, ColorRef srcBk, int x, int y,
              int w, int h, int sx, int sy, int sw, int sh, Rop3 rop) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    const Rect vis =
        Rect{x, y, ClampCoord(1LL * x + w), ClampCoord(1LL * y + h)}.Intersect(dst.clip);
    if (vis.IsEmpty()) return;
    const std::uint8_t op = Rop3Index(rop);
    const bool usesSource = ((op >> 2) & 0x33) != (op & 0x33);
    if (usesSource && !src) return;

    CDetachedSource detached;
    if (usesSource && SameSurface(*src, dst)) {
        DetachSource(*src, sx, sy, sw, sh, detached);
        src = &detached.source;
    }

    const bool monoDst = dst.mono != nullptr;
    const bool oneToOne = sw == w && sh == h;
    if (op == Rop3Index(kSrcCopy) && src->mono && monoDst) {
        CMonoCopy copy(*src->mono, *dst.mono, st.stretchMode, vis);
        if (oneToOne)
            copy.Straight(x, y, sx, sy);
        else
            copy.Stretched(MapColumns(*src, x, w, sx, sw, vis), x, w, sx, sw, y, h, sy, sh);
        return;
    }

    const std::uint32_t pattern =
        st.brush.style == BrushStyle::Solid ? Operand(dst, st.brush.color) : 0;
    const std::uint32_t resultMask = monoDst ? 0xFFFFFFFFu : 0xFFFFFFu;
    const RowOp apply = kRowOps[op];
    COperandMap toOperands;
    toOperands.monoSrc = src && src->mono;
    toOperands.monoDst = monoDst;
    toOperands.zeroBit = monoDst ? 0u : (st.textColor & 0xFFFFFF);
    toOperands.oneBit = monoDst ? 0xFFFFFFFFu : (st.bkColor & 0xFFFFFF);
    toOperands.bkRaw = srcBk & 0xFFFFFF;

    const int vw = vis.Width();
    std::vector<std::uint32_t> source(static_cast<std::size_t>(vw), 0);
    std::vector<std::uint32_t> dest(monoDst ? static_cast<std::size_t>(vw) : 0);
    CStretchColumns cols;
    if (usesSource && !oneToOne) cols = MapColumns(*src, x, w, sx, sw, vis);

    for (int dy = vis.top; dy < vis.bottom; ++dy) {
        if (usesSource) {
            if (oneToOne)
                FetchRow(*src, sy + (dy - y), sx + (vis.left - x), vw, source.data());
            else
                StretchRow(*src, st.stretchMode, dy - y, h, sy, sh, cols, source);
            toOperands(source.data(), vw);
        }
        if (monoDst)
            ApplyToMonoRow(apply, dst.mono->Row(dy), vis.left, source.data(), pattern, resultMask,
                           dest);
        else
            apply(dst.colour->Row(dy) + vis.left, source.data(), pattern, resultMask, vw);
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

void DeviceContext::StretchBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy,
                               int sw, int sh, Rop3 rop) {
    const Point d = LogicalToDevice({x, y});
    const Point s = src.LogicalToDevice({sx, sy});
    const detail::Source source{src.m_colour, src.m_mono};
    detail::Transfer(MakeTarget(), m_state, &source, src.m_state.bkColor, d.x, d.y, w, h, s.x, s.y,
                     sw, sh, rop);
}

void DeviceContext::StretchBlt(int x, int y, int w, int h, const MonoBitmap& src, int sx, int sy,
                               int sw, int sh, Rop3 rop) {
    const Point d = LogicalToDevice({x, y});
    const detail::Source source{nullptr, &src};
    detail::Transfer(MakeTarget(), m_state, &source, kWhite, d.x, d.y, w, h, sx, sy, sw, sh, rop);
}

}  // namespace platform::raster
