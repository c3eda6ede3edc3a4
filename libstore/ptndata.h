// One named pattern of a part library: the 1-bit bitmap that draws a part's symbol.
//
// Bitmap layout: m_nHeight rows from the top, each row RowBytes(m_nWidth) bytes, that is padded
// to a multiple of 16 bits; in each byte the most significant bit is the leftmost dot; a set bit
// is a drawn (ink) dot. The size is kept here, not in the bitmap. An empty m_Bitmap means that
// no bitmap has been made yet. Whoever changes the size makes the bitmap anew (Allocate).
#pragma once

#include <string>
#include <vector>

class CPtnData {
public:
    CPtnData() = default;  // empty name, 21 x 21 dots, no bitmap
    CPtnData(const CPtnData&) = default;
    CPtnData& operator=(const CPtnData&) = default;
    virtual ~CPtnData() = default;

    // Bytes of one bitmap row for a width in dots: (width + 15) / 16 * 2.
    static int RowBytes(int width) { return width > 0 ? (width + 15) / 16 * 2 : 0; }
    int GetRowBytes() const { return RowBytes(m_nWidth); }
    // Bytes of a whole bitmap of the pattern's size.
    std::size_t GetBitmapSize() const;
    bool HasBitmap() const { return !m_Bitmap.empty(); }
    // A bitmap of the current size with every dot clear.
    void Allocate();

    // Dots outside the size, or of a pattern without a bitmap, read as clear and are not set.
    bool GetDot(int x, int y) const;
    void SetDot(int x, int y, bool ink);

    std::string m_strName;  // CP932
    int m_nWidth = 21;      // dots
    int m_nHeight = 21;     // dots
    std::vector<unsigned char> m_Bitmap;
};

// 0 when both patterns have the same size and the same dots, 1 otherwise. Rows are compared
// over their (width + 7) / 8 bytes, and in the last byte only the bits inside the width count.
// Names are not compared. A pattern without a bitmap compares as all clear.
int IsSamePattern(const CPtnData& a, const CPtnData& b);
