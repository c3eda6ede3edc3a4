#include "libstore/ptndata.h"

std::size_t CPtnData::GetBitmapSize() const {
    if (m_nWidth <= 0 || m_nHeight <= 0) return 0;
    return static_cast<std::size_t>(GetRowBytes()) * static_cast<std::size_t>(m_nHeight);
}

void CPtnData::Allocate() { m_Bitmap.assign(GetBitmapSize(), 0); }

bool CPtnData::GetDot(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return false;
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
