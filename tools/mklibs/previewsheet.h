// A picture for the development tools' previews: white, drawn dot by dot in drawing units,
// with the texts of the editor's 8 x 8 bitmap font as the part view and the part drawing place
// them. Saved as PNG for looking at symbols and drawings.
#pragma once

#include <QImage>
#include <string>

class CPreviewSheet {
public:
    CPreviewSheet(int width, int height);

    void Plot(int x, int y, QRgb colour);
    // A straight stroke, both ends included.
    void Line(int x1, int y1, int x2, int y2, QRgb colour);
    // A text in the bitmap font, a byte with bit 7 set overlined: horizontal with its bottom
    // glyph row at y, or vertical, reading upwards, with its glyph columns ending at x;
    // anchored at its start (left or bottom end) or its end.
    void Text(int x, int y, const std::string& text, bool vertical, bool atStart, QRgb colour);
    // The picture enlarged `scale` times, saved as PNG.
    bool Save(const std::string& path, int scale) const;

private:
    QImage m_image;
};
