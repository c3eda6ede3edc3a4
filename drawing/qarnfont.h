// The editor's text renderer and the comment-font settings.
//
// CQarnFont draws short texts with the built-in 8 × 8 bitmap font (glyphs.h), horizontally or
// vertically reading upwards, and comment texts with the real font named by the comment's own
// font suffix. One instance, theQarnFont (drawing/editorglobals.h), serves the whole process;
// it is used by one call at a time from the user-interface thread.
//
// Bitmap-font texts: a byte with bit 7 set is drawn as the glyph of its low 7 bits with an
// overbar; a code outside 32..126 draws as a space. Half-width katakana and double-byte text
// therefore come out as overbarred ASCII: the bitmap font draws ASCII only. At most 255
// characters are drawn per call.
//
// Comment font suffix: a comment stores "visible text" + "&!:" + height ":" weight ":" italic
// ":" character set ":" pitch and family ":" face name (numbers in decimal).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawmode.h"
#include "drawing/geometry.h"
#include "drawing/glyphs.h"
#include "drawing/logfont.h"
#include "platform/raster/types.h"

namespace platform {
class Profile;
}
namespace platform::raster {
class DeviceContext;
}

// Colour of the texts of labels, tags and comments: blue on other layers, red for the
// exclusive-or image, cyan otherwise (the font draws it black in DRAW_BLACK).
inline platform::raster::ColorRef QarnTextColour(DrawMode mode) {
    if (mode & DRAW_OTHER_LAYER) return platform::raster::RGB(0, 0, 255);
    if (mode & DRAW_XOR) return platform::raster::RGB(255, 0, 0);
    return platform::raster::RGB(0, 255, 255);
}

// The marker that starts the font suffix of a comment's stored text.
inline constexpr std::string_view kCommentFontMarker = "&!:";

// The tallest comment font, in pixels: the comment-font dialog offers sizes up to 512. A height
// read from a comment's suffix is drawn no taller.
inline constexpr int kMaxCommentFontHeight = 512;

class CQarnFont {
public:
    CQarnFont();

    // Draws `text` with the bitmap font at (x, y), device coordinates already scaled by the
    // caller. length -1 takes the text up to its end (or first NUL). Only the part before a
    // font suffix "&!:" is drawn. anchorStart: the point is the start of the text (left end of
    // a horizontal text, bottom end of a vertical one), else its end (right end, top end).
    // The point lies on the bottom pixel row of a horizontal text and on the rightmost pixel
    // column of a vertical one. Zoomed out (mul < div) a solid box stands in for the glyphs.
    // Returns the extent in drawing units: (8n, 8) horizontal, (8, 8n) vertical.
    CSize PutFont(platform::raster::DeviceContext& dc, int x, int y, std::string_view text,
                  int length, platform::raster::ColorRef colour, DrawMode mode, bool vertical,
                  bool anchorStart, int mul, int div);

    // Draws the visible part of a comment text in the font of its suffix (without a suffix:
    // "System", height 19; a height beyond kMaxCommentFontHeight drawn at that height), the
    // text's bottom edge on (x, y) in drawing units scaled here by mul / div, the font itself
    // unscaled. Returns the text's measured size, unscaled.
    CSize PutWinFont(platform::raster::DeviceContext& dc, int x, int y, std::string_view text,
                     int length, platform::raster::ColorRef colour, DrawMode mode, int mul,
                     int div);

    // The layouts PutFont draws, left in the work buffer: horizontal stride = n rounded up to
    // even bytes, width 8 × stride, 9 rows (row 0 the overbar row); vertical stride 2, width
    // 16, 8n rows, the first character at the bottom. A set bit is a glyph pixel.
    void MakeHorzBitmap(std::string_view text);
    void MakeVertBitmap(std::string_view text);
    int GetStride() const { return m_nStride; }
    int GetBitmapWidth() const { return m_nWidth; }
    int GetBitmapHeight() const { return m_nHeight; }
    std::span<const std::uint8_t> GetBits() const {
        return {m_Work.data(), static_cast<std::size_t>(m_nStride) * m_nHeight};
    }
    // Rotated glyph byte j of glyph c (0..94): the glyph's pixel column 7 - j, its top pixel
    // in bit 7.
    std::uint8_t GetRotatedByte(int glyph, int j) const { return m_Rotated[glyph * 8 + j]; }
    // The font description of the last PutWinFont, as its suffix gives it.
    const LOGFONT& GetLogFont() const { return m_logFont; }
    // The size of the work bitmap of the last exclusive-or comment text: the part of the
    // text's box within the clip (0 x 0 when none of it was visible).
    CSize GetWinFontBitmapSize() const { return m_sizeWinFontBitmap; }

private:
    void BuildRotatedGlyphs();

    std::array<std::uint8_t, kGlyphTableBytes> m_Rotated{};
    int m_nStride = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<std::uint8_t> m_Work;
    LOGFONT m_logFont;
    CSize m_sizeWinFontBitmap{};
};

// --- Comment texts ---------------------------------------------------------------------------

// The part of a stored comment text before its first "&!:" (the whole text without one).
std::string_view VisibleCommentText(std::string_view stored);
// "&!:" + |height| + ":" + weight + ":" + italic + ":" + character set + ":" + pitch and family
// + ":" + face name, from the settings given.
std::string CommentFontSuffix(const LOGFONT& settings);
// Reads the font fields of a stored comment text into `lf` by the reading rule: face name after
// the last ":", then pitch and family, character set, italic, weight and height each after the
// next ":" from the right (a field with no ":" left is read from what remains; numbers read as
// their leading digits, 0 when there are none). The face name is kept to 31 bytes. Other
// fields of `lf` are left alone. Without "&!:" the fixed description "System", pitch and family
// 2, character set 128, italic 0, weight 400, height 19 is set and false returned.
bool ReadCommentFont(std::string_view stored, LOGFONT& lf);
// True when the text carries "&!:" followed by five numeric fields and a face name, each
// after its own ":".
bool HasCompleteCommentFont(std::string_view stored);

// --- [CommentFont] of the editor's settings file ----------------------------------------------

// Clears `lf` and fills it from [CommentFont] (drawing/drawingsettings.h): Height, IsBold into
// the weight, IsItalic, CharSet, PitchAndFamily, FaceName (kept to 31 bytes). Always true.
bool LoadCommentFont(const platform::Profile& profile, LOGFONT& lf);
// Writes the six keys; Height as the absolute value. False when a key could not be written (the
// keys after it are not tried).
[[nodiscard]] bool SaveCommentFont(platform::Profile& profile, const LOGFONT& lf);
