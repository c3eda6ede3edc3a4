// A one-bit drawing surface for part symbols: the pattern bitmap of a library part is drawn on
// it with thin strokes and then packed into the library's pattern layout.
//
// Coordinates are dots, (0, 0) the top-left dot, y growing downwards; one dot is one drawing
// unit when the editor shows a part at full size, so a part of X x Y grid steps has a pattern
// of 10 X + 1 by 10 Y + 1 dots whose outermost rows and columns lie on the body's edges, where
// the pins meet it. Every stroke is one dot wide and includes both of its end dots. What falls
// outside the surface is dropped (a caller that must stay inside checks its own coordinates).
//
// Angles are in degrees, counter-clockwise as seen on the screen, 0 along +x.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class CPtnData;

class CSymbolCanvas {
public:
    CSymbolCanvas(int width, int height);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    bool GetDot(int x, int y) const;
    void Plot(int x, int y);

    // A straight stroke, both ends included; the dots follow the line's exact course rounded to
    // the nearest dot on the shorter axis (the same dots whichever end it starts from).
    void Line(int x1, int y1, int x2, int y2);
    // The outline of the rectangle with these corners, corners included.
    void Rect(int x1, int y1, int x2, int y2);
    void FillRect(int x1, int y1, int x2, int y2);
    // A circle of radius r around (cx, cy): the dots of the midpoint circle.
    void Circle(int cx, int cy, int r);
    // Every dot whose centre lies within r + 0.5 of the centre.
    void FillCircle(int cx, int cy, int r);
    // The dots of Circle whose direction from the centre lies from `from` to `to`
    // counter-clockwise; from 0 to 360 is the whole circle.
    void Arc(int cx, int cy, int r, double from, double to);
    // A closed polygon: its outline, and with `fill` every dot whose centre lies inside
    // (even-odd rule).
    void Polygon(const std::vector<std::pair<int, int>>& points, bool fill);
    // ASCII text in the editor's 8 x 8 bitmap font, the glyph cells' top-left corner at (x, y).
    void Text(int x, int y, std::string_view text);

    // The dots as a pattern bitmap of the canvas's size (rows padded to 16 bits, most
    // significant bit leftmost).
    void ToPattern(CPtnData& pattern) const;

private:
    int m_nWidth;
    int m_nHeight;
    std::vector<std::uint8_t> m_Dots;  // one byte per dot, row by row
};
