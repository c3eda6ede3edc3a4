// Font descriptions of texts drawn through a device context.
//
// A FontSpec holds what a text's font suffix or the [CommentFont] settings give: the fields of
// the classic logical font. It is mapped to an installed font when a text is measured or drawn:
// - face names of the Japanese system fonts go to the IPA fonts: "System", "ＭＳ ゴシック" and
//   "MS Gothic" to IPAGothic, "ＭＳ 明朝" / "MS Mincho" to IPAMincho, "ＭＳ Ｐゴシック" /
//   "MS PGothic" and "ＭＳ ＵＩ Gothic" to IPAPGothic, "ＭＳ Ｐ明朝" / "MS PMincho" to
//   IPAPMincho;
// - an installed family is used as it is;
// - any other face (or none) goes to IPAMincho when the family bits of pitchAndFamily say
//   roman (0x10), else to IPAGothic.
// Text is rasterised without anti-aliasing: every pixel is either ink or not.
#pragma once

#include <cstdint>
#include <string>

namespace platform::raster {

struct FontSpec {
    // > 0: the height of the character cell (ascent + descent) in pixels: texts measure exactly
    // that tall, the glyphs taking the largest whole pixel size whose cell fits; < 0: minus the
    // character height (the em size); 0: the default cell height of 16.
    int height = 0;
    // Average character width in pixels; 0 = the font's own.
    int width = 0;
    // 100 (thin) to 900 (black); 400 normal, 700 bold; 0 = 400.
    int weight = 400;
    bool italic = false;
    // Character set (128 = Shift-JIS); kept for the caller, the IPA fonts cover it.
    std::uint8_t charSet = 128;
    // Low nibble pitch (1 fixed, 2 variable), high nibble family (0x10 roman, 0x20 swiss,
    // 0x30 modern ...).
    std::uint8_t pitchAndFamily = 0;
    // Face name as CP932 bytes.
    std::string faceName = "System";

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The installed family (UTF-8) that `fontSpec` is drawn with.
std::string ResolveFontFamily(const FontSpec& fontSpec);

}  // namespace platform::raster
