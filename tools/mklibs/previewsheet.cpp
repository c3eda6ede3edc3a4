/*
 * Keeps one white RGB image and draws on it dot by dot. Plot drops anything outside the image, and
 * Line and Text reduce to Plot calls. Save writes an enlarged copy.
 */
#include "tools/mklibs/previewsheet.h"

#include <algorithm>
#include <cstdlib>

#include "drawing/glyphs.h"

CPreviewSheet::CPreviewSheet(int width, int height)
    : m_image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
    m_image.fill(Qt::white);
}

void CPreviewSheet::Plot(int x, int y, QRgb colour) {
    if (x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height())
        m_image.setPixel(x, y, colour);
}

void CPreviewSheet::Line(int x1, int y1, int x2, int y2, QRgb colour) {
    // Steps along the longer axis, and integer division truncates toward zero; (0, 0) to (3, 1)
    // gives y values 0, 0, 0, 1.
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i <= steps; ++i)
        Plot(x1 + (steps ? (x2 - x1) * i / steps : 0), y1 + (steps ? (y2 - y1) * i / steps : 0),
             colour);
}

void CPreviewSheet::Text(int x, int y, const std::string& text, bool vertical, bool atStart,
                         QRgb colour) {
    // Anchored at its end, a two-character horizontal text at x = 100 starts at 85, so the last
    // cell's right column is x; a vertical one ends with its last cell's top dot on y.
    const int n = static_cast<int>(text.size());
    // Horizontal: the left edge of the first cell; vertical: the bottom row of the first cell.
    const int first = vertical ? (atStart ? y : y - 1 + 8 * n) : (atStart ? x : x + 1 - 8 * n);
    for (int i = 0; i < n; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        // Only the low seven bits pick the glyph; bit 7 only asks for the overline below.
        auto glyph = QarnGlyph(ch & 0x7F);
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k) {
                if (!(glyph[r] & (0x80 >> k))) continue;
                if (vertical)
                    Plot(x - 7 + r, first - 8 * i - k, colour);
                else
                    Plot(first + 8 * i + k, y - 7 + r, colour);
            }
        // The overline is one dot beyond glyph row 0: at y - 8 when horizontal, at x - 8 when
        // vertical.
        if (ch & 0x80)
            for (int k = 0; k < 8; ++k) {
                if (vertical)
                    Plot(x - 8, first - 8 * i - k, colour);
                else
                    Plot(first + 8 * i + k, y - 8, colour);
            }
    }
}

bool CPreviewSheet::Save(const std::string& path, int scale) const {
    // QImage::scaled defaults to fast, unsmoothed scaling, so each dot becomes a sharp
    // scale-by-scale block.
    return m_image.scaled(m_image.width() * scale, m_image.height() * scale)
        .save(QString::fromStdString(path));
}
