// A font description in the fields of the classic logical font: the comment-font settings, the
// font suffix of a comment text and the font the comment is drawn with.
#pragma once

#include <cstdint>
#include <string>

struct LOGFONT {
    // > 0: character cell height in pixels; < 0: minus the character (em) height; 0: default.
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    // 400 normal, 700 bold.
    int lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    // 128 = Shift-JIS.
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    // CP932 bytes; at most kFaceNameBytes (the field held 32 bytes with its NUL).
    std::string lfFaceName;

    static constexpr std::size_t kFaceNameBytes = 31;

    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};
