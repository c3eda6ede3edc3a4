/*
 * Unpacks a pattern (a 4-byte width and height header, then bit rows) and turns or mirrors it into
 * m_Work. SplitHeader yields the rows that Transform reads; GetResultDot then reads the result at
 * the size Transform set. Dots are packed most significant bit first, RowBytes per row. Place
 * scales a rectangle by m/n.
 */
#include "libstore/pattern.h"

#include <algorithm>

#include "libstore/byteview.h"
#include "libstore/ptndata.h"

namespace {

bool Dot(const unsigned char* rows, int rowBytes, int x, int y) {
    return (rows[static_cast<std::size_t>(y) * rowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
}

}  // namespace

bool CPattern::SplitHeader(std::string_view ptn, int* width, int* height,
                           const unsigned char** rows) {
    if (ptn.size() < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(ptn.data());
    const int w = GetUInt16(p);
    const int h = GetUInt16(p + 2);
    const std::size_t need = static_cast<std::size_t>(CPtnData::RowBytes(w)) * h;
    // The subtraction cannot wrap after the size check, and bytes beyond the last row are
    // accepted.
    if (ptn.size() - 4 < need) return false;
    *width = w;
    *height = h;
    *rows = p + 4;
    return true;
}

void CPattern::Transform(const unsigned char* rows, int width, int height, int direction,
                         bool mirror) {
    // Folds any direction, negative ones included, into 0-3, so -1 becomes 3.
    int d = ((direction % 4) + 4) % 4;
    // A mirror is done as a half turn plus the row swap below: the half turn reverses both axes
    // and the swap undoes the vertical reversal, leaving only left and right exchanged.
    if (mirror) d = (d + 2) % 4;
    if (width <= 0 || height <= 0) {
        m_nResultWidth = m_nResultHeight = 0;
        m_Work.clear();
        return;
    }
    const int srcRow = CPtnData::RowBytes(width);
    const bool turned = d == 1 || d == 3;
    m_nResultWidth = turned ? height : width;
    m_nResultHeight = turned ? width : height;
    const int dstRow = CPtnData::RowBytes(m_nResultWidth);
    m_Work.assign(static_cast<std::size_t>(dstRow) * m_nResultHeight, 0);
    for (int y = 0; y < m_nResultHeight; ++y) {
        for (int x = 0; x < m_nResultWidth; ++x) {
            bool ink = false;
            switch (d) {
                case 0:
                    ink = Dot(rows, srcRow, x, y);
                    break;
                case 1:
                    // Each case reads the source dot that lands at result (x, y); here result
                    // column x comes from source row height-1-x.
                    ink = Dot(rows, srcRow, y, height - 1 - x);
                    break;
                case 2:
                    ink = Dot(rows, srcRow, width - 1 - x, height - 1 - y);
                    break;
                case 3:
                    ink = Dot(rows, srcRow, width - 1 - y, x);
                    break;
            }
            if (ink) m_Work[static_cast<std::size_t>(y) * dstRow + x / 8] |= 0x80 >> (x % 8);
        }
    }
    if (mirror) {
        for (int k = 0; k < m_nResultHeight / 2; ++k) {
            auto a = m_Work.begin() + static_cast<std::ptrdiff_t>(k) * dstRow;
            auto b = m_Work.begin() + static_cast<std::ptrdiff_t>(m_nResultHeight - 1 - k) * dstRow;
            std::swap_ranges(a, a + dstRow, b);
        }
    }
}

bool CPattern::GetResultDot(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nResultWidth || y >= m_nResultHeight) return false;
    return Dot(m_Work.data(), CPtnData::RowBytes(m_nResultWidth), x, y);
}

CPattern::Placement CPattern::Place(int x, int y, int width, int height, int m, int n) {
    Placement p;
    // A zero divisor returns the default Placement unscaled.
    if (n == 0) return p;
    // 64-bit products keep x*m from overflowing int.
    p.left = static_cast<std::int64_t>(x) * m / n;
    p.top = static_cast<std::int64_t>(y) * m / n;
    p.width = static_cast<std::int64_t>(m) * width / n;
    p.height = static_cast<std::int64_t>(m) * height / n;
    // When shrinking, one unit is added to width and height: width 5 at m=1, n=2 truncates to 2
    // and becomes 3.
    if (m < n) {
        ++p.width;
        ++p.height;
    }
    return p;
}
