#include "drawing/qarnfont.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "drawing/drawingsettings.h"
#include "drawing/editorglobals.h"
#include "drawing/qarnobj.h"
#include "platform/profile/profile.h"
#include "platform/raster/devicecontext.h"
#include "platform/text/cp932.h"
#include "platform/text/leadingint.h"
#include "platform/trace/trace.h"

using namespace platform::raster;

CQarnFont theQarnFont;

namespace {

// At most this many characters are drawn per call.
constexpr std::size_t kMaxChars = 255;
// Classic raster operation "destination AND NOT source": glyph pixels turn black.
constexpr Rop3 kDstAndNotSrc = 0x00220326;

// The text a (text, length) pair names: length -1 up to the first NUL.
std::string_view TextOfLength(std::string_view text, int length) {
    if (length < 0) return text.substr(0, text.find('\0'));
    return text.substr(0, static_cast<std::size_t>(length));
}

// A font height as a positive size (the settings keep heights positive).
int AbsHeight(int height) {
    return height == INT_MIN ? INT_MAX : std::abs(height);
}

bool IsDecimalField(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

FontSpec ToFontSpec(const LOGFONT& lf) {
    FontSpec fontSpec;
    fontSpec.height = lf.lfHeight;
    fontSpec.width = lf.lfWidth;
    fontSpec.weight = lf.lfWeight;
    fontSpec.italic = lf.lfItalic != 0;
    fontSpec.charSet = lf.lfCharSet;
    fontSpec.pitchAndFamily = lf.lfPitchAndFamily;
    fontSpec.faceName = lf.lfFaceName;
    return fontSpec;
}

enum class Ink { Screen, Black, Xor, None };

Ink InkOf(DrawMode mode) {
    if (mode & DRAW_SCREEN) return Ink::Screen;
    if (mode & DRAW_BLACK) return Ink::Black;
    if (mode & DRAW_XOR) return Ink::Xor;
    return Ink::None;
}

// The solid box that stands in for a text when zoomed out.
void FillBox(DeviceContext& dc, const Rect& box, ColorRef colour, Ink ink) {
    if (ink == Ink::Black) {
        dc.FillSolidRect(box, kBlack);
        return;
    }
    const Brush previous = dc.GetBrush();
    dc.SetBrush(Brush::Solid(colour));
    dc.PatBlt(box, ink == Ink::Screen ? kPatCopy : kPatInvert);
    dc.SetBrush(previous);
}

}  // namespace

CQarnFont::CQarnFont() {
    BuildRotatedGlyphs();
    // The description is set anew by every PutWinFont; the fields it does not set stay 0.
    m_Work.reserve(4096);
}

void CQarnFont::BuildRotatedGlyphs() {
    for (int c = 0; c < kGlyphCount; ++c) {
        for (int j = 0; j < 8; ++j) {
            std::uint8_t byte = 0;
            for (int k = 0; k < 8; ++k)
                if ((QarnGlyphTable[c * 8 + k] >> j) & 1)
                    byte |= static_cast<std::uint8_t>(0x80 >> k);
            m_Rotated[c * 8 + j] = byte;
        }
    }
}

void CQarnFont::MakeHorzBitmap(std::string_view text) {
    const int n = static_cast<int>(text.size());
    m_nStride = (n + 1) / 2 * 2;
    m_nWidth = 8 * m_nStride;
    m_nHeight = 9;
    m_Work.assign(static_cast<std::size_t>(m_nStride) * m_nHeight, 0);
    for (int i = 0; i < n; ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        // The overbar row runs on unbroken over neighbouring overbarred characters.
        m_Work[i] = (ch & 0x80) ? 0xFF : 0x00;
        const auto glyph = QarnGlyph(ch & 0x7F);
        for (int r = 0; r < 8; ++r) m_Work[(r + 1) * m_nStride + i] = glyph[r];
    }
}

void CQarnFont::MakeVertBitmap(std::string_view text) {
    const int n = static_cast<int>(text.size());
    m_nStride = 2;
    m_nWidth = 16;
    m_nHeight = 8 * n;
    m_Work.assign(static_cast<std::size_t>(m_nStride) * m_nHeight, 0);
    for (int i = 0; i < n; ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        int code = ch & 0x7F;
        if (code < kGlyphFirstCode || code > kGlyphLastCode) code = kGlyphFirstCode;
        const int glyph = code - kGlyphFirstCode;
        // Character 0 takes the bottom cell; the text reads upwards. Cell row r from the top
        // holds rotated byte r, so the glyph lies turned a quarter turn counter-clockwise,
        // and its overbar becomes the column just left of it (pixel 7).
        const int cellTop = 8 * (n - 1 - i);
        for (int r = 0; r < 8; ++r) {
            m_Work[(cellTop + r) * 2] = (ch & 0x80) ? 0x01 : 0x00;
            m_Work[(cellTop + r) * 2 + 1] = m_Rotated[glyph * 8 + r];
        }
    }
}

CSize CQarnFont::PutFont(DeviceContext& dc, int x, int y, std::string_view text, int length,
                         ColorRef colour, DrawMode mode, bool vertical, bool anchorStart, int mul,
                         int div) {
    std::string_view s = TextOfLength(text, length);
    if (s.empty()) return {0, 0};
    // A double-byte character across the limit is left out whole.
    s = platform::text::CutToBytes(s, kMaxChars);
    s = VisibleCommentText(s);
    const int n = static_cast<int>(s.size());
    const CSize extent = vertical ? CSize{8, 8 * n} : CSize{8 * n, 8};
    const Ink ink = InkOf(mode);
    if (ink == Ink::None) {
        platform::trace::TraceRaw("\n不正な描画モード(CQarnFont::PutFont())");
        return extent;
    }
    if (n == 0) return extent;

    if (mul < div) {
        const int w = ScaleCoord(extent.cx, mul, div);
        const int h = ScaleCoord(extent.cy, mul, div);
        int left;
        int top;
        if (vertical) {
            left = x - 8;
            top = anchorStart ? y - extent.cy : y;
        } else {
            left = anchorStart ? x : x - extent.cx;
            top = y - 8;
        }
        FillBox(dc, Rect{left, top, left + w, top + h}, colour, ink);
        return extent;
    }

    int left;
    int top;
    if (vertical) {
        MakeVertBitmap(s);
        left = x - 15;
        top = anchorStart ? y + 1 - 8 * n : y;
    } else {
        MakeHorzBitmap(s);
        left = anchorStart ? x : x + 1 - 8 * n;
        top = y - 8;
    }
    const MonoBitmap bitmap(m_nWidth, m_nHeight, GetBits(), m_nStride);
    const ColorRef oldBk = dc.GetBkColor();
    const ColorRef oldText = dc.GetTextColor();
    // A set bit maps to the background colour, a clear bit to the text colour (black, which
    // leaves the destination as it is under each operation below).
    Rop3 rop = kSrcPaint;
    switch (ink) {
        case Ink::Screen:
            dc.SetBkColor(colour);
            break;
        case Ink::Black:
            dc.SetBkColor(kWhite);
            rop = kDstAndNotSrc;
            break;
        default:
            dc.SetBkColor(colour);
            rop = kSrcInvert;
            break;
    }
    dc.SetTextColor(kBlack);
    dc.BitBlt(left, top, m_nWidth, m_nHeight, bitmap, 0, 0, rop);
    dc.SetBkColor(oldBk);
    dc.SetTextColor(oldText);
    return extent;
}

CSize CQarnFont::PutWinFont(DeviceContext& dc, int x, int y, std::string_view text, int length,
                            ColorRef colour, DrawMode mode, int mul, int div) {
    const std::string_view whole = TextOfLength(text, length);
    if (whole.empty()) return {0, 0};
    const std::string_view visible =
        platform::text::CutToBytes(VisibleCommentText(whole), kMaxChars);
    ReadCommentFont(whole, m_logFont);
    FontSpec fontSpec = ToFontSpec(m_logFont);
    // A suffix may ask for any height; the text is drawn no taller than the comment-font dialog
    // lets a user choose.
    fontSpec.height = std::clamp(fontSpec.height, -kMaxCommentFontHeight, kMaxCommentFontHeight);

    const FontSpec oldFont = dc.GetFont();
    dc.SetFont(fontSpec);
    const Size measured = dc.TextExtent(visible);
    const int cx = measured.cx;
    const int cy = measured.cy;
    const Ink ink = InkOf(mode);

    if (ink == Ink::None) {
        platform::trace::TraceRaw("\n不正な描画モード(CQarnFont::PutWinFont())");
    } else if (mul < div) {
        const int left = ScaleCoord(x, mul, div);
        const int top = ScaleCoord(y - cy, mul, div);
        FillBox(dc,
                Rect{left, top, left + ScaleCoord(cx, mul, div), top + ScaleCoord(cy, mul, div)},
                colour, ink);
    } else {
        const int left = ScaleCoord(x, mul, div);
        const int top = ScaleCoord(y, mul, div) - cy;
        if (ink == Ink::Xor) {
            // The text is rendered white on black into a work bitmap that is inverted onto the
            // target. Only the part of the text's box that the clip lets through is rendered:
            // the image is redrawn on every mouse move, and a long text in a large font would
            // otherwise need a bitmap of its whole size each time.
            const Rect box{left, top, left + std::max(cx, 16), top + cy};
            const Rect part = box.Intersect(dc.ClipBox());
            m_sizeWinFontBitmap = CSize{};
            if (!part.IsEmpty()) {
                MonoBitmap bitmap(part.Width(), part.Height(), false);
                m_sizeWinFontBitmap = CSize{bitmap.Width(), bitmap.Height()};
                {
                    DeviceContext mem(bitmap);
                    mem.SetFont(fontSpec);
                    mem.SetTextColor(kWhite);
                    mem.SetBkMode(BkMode::Transparent);
                    mem.TextOut(box.left - part.left, box.top - part.top, visible);
                }
                const ColorRef oldBk = dc.GetBkColor();
                const ColorRef oldText = dc.GetTextColor();
                dc.SetBkColor(colour);
                dc.SetTextColor(kBlack);
                dc.BitBlt(part.left, part.top, part.Width(), part.Height(), bitmap, 0, 0,
                          kSrcInvert);
                dc.SetBkColor(oldBk);
                dc.SetTextColor(oldText);
            }
        } else {
            const ColorRef oldText = dc.GetTextColor();
            const BkMode oldMode = dc.GetBkMode();
            dc.SetTextColor(ink == Ink::Screen ? colour : kBlack);
            dc.SetBkMode(BkMode::Transparent);
            dc.TextOut(left, top, visible);
            dc.SetTextColor(oldText);
            dc.SetBkMode(oldMode);
        }
    }
    dc.SetFont(oldFont);
    return {cx, cy};
}

std::string_view VisibleCommentText(std::string_view stored) {
    // The marker's bytes are all below 0x40, so they never occur as the second byte of a
    // double-byte character: a plain byte search is safe.
    return stored.substr(0, stored.find(kCommentFontMarker));
}

std::string CommentFontSuffix(const LOGFONT& s) {
    std::string out(kCommentFontMarker);
    out += std::to_string(AbsHeight(s.lfHeight));
    out += ':' + std::to_string(s.lfWeight);
    out += ':' + std::to_string(s.lfItalic);
    out += ':' + std::to_string(s.lfCharSet);
    out += ':' + std::to_string(s.lfPitchAndFamily);
    out += ':' + s.lfFaceName;
    return out;
}

bool ReadCommentFont(std::string_view stored, LOGFONT& lf) {
    if (stored.find(kCommentFontMarker) == std::string_view::npos) {
        lf.lfFaceName = "System";
        lf.lfPitchAndFamily = 2;
        lf.lfCharSet = 128;
        lf.lfItalic = 0;
        lf.lfWeight = 400;
        lf.lfHeight = 19;
        return false;
    }
    // ":" (0x3A) is never the second byte of a double-byte character.
    std::string_view rest = stored;
    std::size_t colon = rest.rfind(':');
    lf.lfFaceName = std::string(platform::text::CutToBytes(
        rest.substr(colon == std::string_view::npos ? 0 : colon + 1), LOGFONT::kFaceNameBytes));
    int fields[5] = {};  // pitch and family, character set, italic, weight, height
    for (int& field : fields) {
        colon = rest.rfind(':');
        if (colon != std::string_view::npos) rest = rest.substr(0, colon);
        colon = rest.rfind(':');
        field = platform::text::LeadingInt(
            colon == std::string_view::npos ? rest : rest.substr(colon + 1));
    }
    lf.lfPitchAndFamily = static_cast<std::uint8_t>(fields[0]);
    lf.lfCharSet = static_cast<std::uint8_t>(fields[1]);
    lf.lfItalic = static_cast<std::uint8_t>(fields[2]);
    lf.lfWeight = fields[3];
    lf.lfHeight = fields[4];
    return true;
}

bool HasCompleteCommentFont(std::string_view stored) {
    const std::size_t marker = stored.find(kCommentFontMarker);
    if (marker == std::string_view::npos) return false;
    std::string_view rest = stored.substr(marker + kCommentFontMarker.size());
    for (int i = 0; i < 5; ++i) {
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos || !IsDecimalField(rest.substr(0, colon))) return false;
        rest.remove_prefix(colon + 1);
    }
    return true;
}

bool LoadCommentFont(const platform::Profile& profile, LOGFONT& lf) {
    using namespace editorsettings;
    lf = LOGFONT{};
    lf.lfHeight = profile.Get(kCommentFontHeight);
    lf.lfWeight = profile.Get(kCommentFontWeight);
    lf.lfItalic = static_cast<std::uint8_t>(profile.Get(kCommentFontItalic));
    lf.lfCharSet = static_cast<std::uint8_t>(profile.Get(kCommentFontCharSet));
    lf.lfPitchAndFamily = static_cast<std::uint8_t>(profile.Get(kCommentFontPitchAndFamily));
    lf.lfFaceName = std::string(
        platform::text::CutToBytes(profile.Get(kCommentFontFaceName), LOGFONT::kFaceNameBytes));
    return true;
}

bool SaveCommentFont(platform::Profile& profile, const LOGFONT& lf) {
    using namespace editorsettings;
    return profile.SetAll({{kCommentFontHeight, AbsHeight(lf.lfHeight)},
                           {kCommentFontWeight, lf.lfWeight},
                           {kCommentFontItalic, lf.lfItalic},
                           {kCommentFontCharSet, lf.lfCharSet},
                           {kCommentFontPitchAndFamily, lf.lfPitchAndFamily},
                           {kCommentFontFaceName, lf.lfFaceName}});
}
