// The library editor's pin font: pin names and numbers in the built-in 8 x 8 bitmap font
// (drawing/glyphs.h), horizontal or vertical (reading upwards, each character turned a quarter
// turn counter-clockwise).
//
// A byte with bit 7 set draws the glyph of its low seven bits with a bar over it; a character
// outside the glyph table (below 0x20, 0x7F) draws as a space. At most 255 characters are drawn.
//
// Placement (logical units): a horizontal text has its glyphs' bottom row on y and its bar row
// at y - 8; anchored at its start it begins at x, else its last column is x. A vertical text
// has its glyph columns end at x (the bar column is x - 8); anchored at its start its first
// character's bottom row is y, else its last character's top row is y.
#pragma once

#include <string_view>

#include "drawing/qarnfont.h"
#include "platform/raster/types.h"

namespace platform::raster {
class DeviceContext;
}

class CDvoFont {
public:
    // Mode bits of PutFont.
    static constexpr int kModeColour = 1;  // draw in the given colour
    static constexpr int kModeWhite = 2;   // draw in white (erases on a white ground)
    static constexpr int kMaxChars = 255;

    // Draws `text` (bytes; length -1: up to a zero byte or the end) and returns its extent:
    // 8n x 8 horizontal, 8 x 8n vertical, 0 x 0 for an empty text. Set pixels take the colour,
    // clear pixels leave the picture as it is. A mode without either bit draws nothing and
    // writes a diagnostic to the trace.
    platform::raster::Size PutFont(platform::raster::DeviceContext& dc, int x, int y,
                                   std::string_view text, int length,
                                   platform::raster::ColorRef colour, int mode, bool vertical,
                                   bool anchorStart);

private:
    // The layouts are the editor's bitmap-font layouts; one instance makes them.
    CQarnFont m_layout;
};

// The process's pin font, made at its first use: the bitmap font's layouts build each text into
// a scratch bitmap of their own, one call at a time from the user-interface thread.
CDvoFont& DvoFont();
