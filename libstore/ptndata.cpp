/*
 * Reads and writes single dots of a pattern bitmap by its padded row layout, and compares two
 * patterns dot by dot. Every index is checked against the bitmap's actual length, so a missing or
 * short bitmap reads as clear.
 */
#include "libstore/ptndata.h"

std::size_t CPtnData::GetBitmapSize() const {
    if (m_nWidth <= 0 || m_nHeight <= 0) return 0;
    return static_cast<std::size_t>(GetRowBytes()) * static_cast<std::size_t>(m_nHeight);
}

void CPtnData::Allocate() {
    m_Bitmap.assign(GetBitmapSize(), 0);
}

bool CPtnData::GetDot(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return false;
    // Width 21 gives 4 bytes a row, so dot (10, 2) is byte 2 * 4 + 1 = 9, bit 0x80 >> 2 = 0x20.
    std::size_t i = static_cast<std::size_t>(y) * GetRowBytes() + x / 8;
    if (i >= m_Bitmap.size()) return false;
    return (m_Bitmap[i] & (0x80 >> (x % 8))) != 0;
}

void CPtnData::SetDot(int x, int y, bool ink) {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
    std::size_t i = static_cast<std::size_t>(y) * GetRowBytes() + x / 8;
    if (i >= m_Bitmap.size()) return;
    const unsigned char bit = static_cast<unsigned char>(0x80 >> (x % 8));
    if (ink)
        m_Bitmap[i] |= bit;
    else
        m_Bitmap[i] &= static_cast<unsigned char>(~bit);
}

int IsSamePattern(const CPtnData& a, const CPtnData& b) {
    if (a.m_nWidth != b.m_nWidth || a.m_nHeight != b.m_nHeight) return 1;
    // Equal sizes without a positive width and height hold no dots, so they match.
    if (a.m_nWidth <= 0 || a.m_nHeight <= 0) return 0;
    // For width 21, 3 bytes a row are compared, and the fourth, padding, is not. The last mask is
    // 0xFF00 >> 5 cut to 0xF8, keeping dots 16 to 20.
    const int bytes = (a.m_nWidth + 7) / 8;
    const int stride = a.GetRowBytes();
    const unsigned char lastMask =
        a.m_nWidth % 8 == 0 ? 0xFF : static_cast<unsigned char>(0xFF00 >> (a.m_nWidth % 8));
    auto at = [stride](const CPtnData& p, int y, int i) -> unsigned char {
        std::size_t k = static_cast<std::size_t>(y) * stride + i;
        return k < p.m_Bitmap.size() ? p.m_Bitmap[k] : 0;
    };
    for (int y = 0; y < a.m_nHeight; ++y) {
        for (int i = 0; i < bytes; ++i) {
            unsigned char mask = i == bytes - 1 ? lastMask : 0xFF;
            if ((at(a, y, i) & mask) != (at(b, y, i) & mask)) return 1;
        }
    }
    return 0;
}
