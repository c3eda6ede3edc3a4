// The built-in 8 × 8 bitmap font of the editor's texts (labels, tags, comments in the bitmap
// font, part texts, the sheet frame's zone marks) and of the library editor's pin names and
// numbers. This table is the one copy both draw from.
//
// 95 glyphs for the codes 32 to 126 in code order, 8 bytes each: byte r is pixel row r from the
// top, bit 7 (0x80) the leftmost pixel. Every glyph is a 7 × 7 design in rows 1 to 7 and
// columns 0 to 6: column 7 is blank in every glyph and row 0 in every glyph but ';'. There are
// no descenders: lower-case letters with a tail end it in row 7.
#pragma once

#include <array>
#include <cstdint>
#include <span>

inline constexpr int kGlyphFirstCode = 32;
inline constexpr int kGlyphLastCode = 126;
inline constexpr int kGlyphCount = 95;
inline constexpr int kGlyphBytes = 8;
inline constexpr int kGlyphTableBytes = kGlyphCount * kGlyphBytes;

extern const std::array<std::uint8_t, kGlyphTableBytes> QarnGlyphTable;

// The eight rows of the glyph of `code`; a code outside 32..126 gives the space.
std::span<const std::uint8_t, kGlyphBytes> QarnGlyph(int code);
