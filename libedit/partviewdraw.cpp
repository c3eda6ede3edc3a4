// The part view's drawing: ticks, body, pins with their marks, names and numbers, the cursor.
#include <algorithm>
#include <array>
#include <cstdint>

#include "libedit/dvofont.h"
#include "libedit/maskpaint.h"
#include "libedit/partview.h"
#include "libstore/ptndata.h"
#include "platform/raster/devicecontext.h"

using namespace platform::raster;

namespace {

constexpr ColorRef kBlue = RGB(0, 0, 255);
constexpr ColorRef kRed = RGB(255, 0, 0);
constexpr ColorRef kGreen = RGB(0, 255, 0);
constexpr ColorRef kGrey = RGB(192, 192, 192);

// The pin marks: for each kind (clock, negation, negated clock) and side (left, top, right,
// bottom) a bitmap 16 dots wide, 7 rows high for left and right and 15 for top and bottom, one
// 16-bit row word each (bit 15 the leftmost dot). Each bitmap holds the pin line too. Drawn
// with its top-left corner at the anchor plus kMarkOffset.
struct SMark {
    int rows;
    std::array<std::uint16_t, 15> bits;
};
constexpr std::uint16_t C1 = 0x1000;  // the pin line of a top or bottom pin
constexpr SMark kMarks[3][4] = {
    // Clock: a triangle 5 deep, its base on the body edge, its point inside the body.
    {{7, {0x0030, 0x0028, 0x0024, 0xFFE2, 0x0024, 0x0028, 0x0030}},
     {15, {C1, C1, C1, C1, C1, C1, C1, C1, C1, C1, 0xFE00, 0x8200, 0x4400, 0x2800, 0x1000}},
     {7, {0x1800, 0x2800, 0x4800, 0x8FFE, 0x4800, 0x2800, 0x1800}},
     {15, {0x1000, 0x2800, 0x4400, 0x8200, 0xFE00, C1, C1, C1, C1, C1, C1, C1, C1, C1, C1}}},
    // Negation: a circle 7 across just outside the edge, the rest of the line beyond it.
    {{7, {0x0380, 0x0440, 0x0820, 0xF820, 0x0820, 0x0440, 0x0380}},
     {15, {C1, C1, C1, C1, 0x3800, 0x4400, 0x8200, 0x8200, 0x8200, 0x4400, 0x3800, 0, 0, 0, 0}},
     {7, {0x0380, 0x0440, 0x0820, 0x083E, 0x0820, 0x0440, 0x0380}},
     {15, {0, 0, 0, 0, 0x3800, 0x4400, 0x8200, 0x8200, 0x8200, 0x4400, 0x3800, C1, C1, C1, C1}}},
    // Negated clock: both.
    {{7, {0x03B0, 0x0468, 0x0824, 0xF822, 0x0824, 0x0468, 0x03B0}},
     {15,
      {C1, C1, C1, C1, 0x3800, 0x4400, 0x8200, 0x8200, 0x8200, 0x4400, 0xFE00, 0x8200, 0x4400,
       0x2800, 0x1000}},
     {7, {0x1B80, 0x2C40, 0x4820, 0x883E, 0x4820, 0x2C40, 0x1B80}},
     {15,
      {0x1000, 0x2800, 0x4400, 0x8200, 0xFE00, 0x4400, 0x8200, 0x8200, 0x8200, 0x4400, 0x3800, C1,
       C1, C1, C1}}},
};
constexpr Point kMarkOffset[4] = {{-10, -3}, {-3, -10}, {-4, -3}, {-3, -4}};

MonoBitmap MarkBitmap(const SMark& mark) {
    std::array<std::uint8_t, 30> bytes{};
    for (int r = 0; r < mark.rows; ++r) {
        bytes[2 * r] = static_cast<std::uint8_t>(mark.bits[r] >> 8);
        bytes[2 * r + 1] = static_cast<std::uint8_t>(mark.bits[r] & 0xFF);
    }
    return MonoBitmap(16, mark.rows, std::span<const std::uint8_t>(bytes.data(), 2 * mark.rows));
}

void Line(DeviceContext& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// The first multiple of `step` at or after `v` (v >= 0).
int FirstMultiple(int v, int step) {
    return (v + step - 1) / step * step;
}

}  // namespace

void DrawPinLine(DeviceContext& dc, Point anchor, int side, int flags) {
    side = std::clamp(side, 0, 3);
    const int shape = flags & (CPinInfo::kClock | CPinInfo::kNegation);
    if (shape == 0) {
        const DCState saved = dc.SaveState();
        dc.SetPen(Pen::Solid(kBlack));
        static constexpr Point kOuter[4] = {{-10, 0}, {0, -10}, {10, 0}, {0, 10}};
        Line(dc, anchor.x + kOuter[side].x, anchor.y + kOuter[side].y, anchor.x, anchor.y);
        dc.RestoreState(saved);
        return;
    }
    const int kind = shape == CPinInfo::kClock ? 0 : shape == CPinInfo::kNegation ? 1 : 2;
    libedit::PaintMask(dc, anchor.x + kMarkOffset[side].x, anchor.y + kMarkOffset[side].y,
                       MarkBitmap(kMarks[kind][side]), kBlack);
}

bool RectsIntersect(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

std::string MakePinLabel(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size() && out.size() < 255; ++i) {
        if (name[i] != '\\') {
            out += name[i];
        } else if (i + 1 < name.size()) {
            out += static_cast<char>(static_cast<unsigned char>(name[++i]) | 0x80);
        }
    }
    return out;
}

void CPartView::DrawTicks(DeviceContext& dc, const Rect* paint) const {
    if (!m_pPart) return;
    const int right = kOrigin + kGrid * BodyX();
    const int bottom = kOrigin + kGrid * BodyY();
    const Size total = TotalSize();
    const Rect r = paint ? *paint : Rect{0, 0, total.cx, total.cy};

    // The frame, with the context's current pen.
    dc.MoveTo(kOrigin, kOrigin);
    dc.LineTo(kOrigin, bottom);
    dc.LineTo(right, bottom);
    dc.LineTo(right, kOrigin);
    dc.LineTo(kOrigin, kOrigin);

    const DCState saved = dc.SaveState();
    const int step = Step();
    // A tick at a whole grid point is green and 10 long; one halfway between (half grid only)
    // is grey and 6 long. `outer` is where a long tick starts, `edge` the body edge.
    auto tick = [&](bool vertical, int v, int outer, int edge) {
        const bool whole = (v - kOrigin) % kGrid == 0;
        dc.SetPen(Pen::Solid(whole ? kGreen : kGrey));
        const int start = whole ? outer : edge + (outer - edge) * 6 / 10;
        if (vertical) {
            Line(dc, v, start, v, edge);
        } else {
            Line(dc, start, v, edge, v);
        }
    };
    auto run = [&](int from, int to, auto&& each) {
        for (int v = FirstMultiple(std::max(from, kOrigin), step); v <= to; v += step) each(v);
    };
    if (r.left < kOrigin && r.right > kOrigin - 10)
        run(r.top, std::min(r.bottom, bottom), [&](int y) { tick(false, y, 50, kOrigin); });
    if (r.left < right + 10 && r.right > right)
        run(r.top, std::min(r.bottom, bottom), [&](int y) { tick(false, y, right + 10, right); });
    if (r.top < kOrigin && r.bottom > kOrigin - 10)
        run(r.left, std::min(r.right, right), [&](int x) { tick(true, x, 50, kOrigin); });
    if (r.top < bottom + 10 && r.bottom > bottom)
        run(r.left, std::min(r.right, right), [&](int x) { tick(true, x, bottom + 10, bottom); });
    dc.RestoreState(saved);
}

void CPartView::DrawBody(DeviceContext& dc) const {
    if (!m_pPart) return;
    const CPtnData* pattern = m_pPart->m_pPattern;
    if (!pattern) {
        const DCState saved = dc.SaveState();
        dc.SetPen(Pen::Solid(kBlack));
        const int right = kOrigin + kGrid * BodyX();
        const int bottom = kOrigin + kGrid * BodyY();
        dc.MoveTo(kOrigin, kOrigin);
        dc.LineTo(kOrigin, bottom);
        dc.LineTo(right, bottom);
        dc.LineTo(right, kOrigin);
        dc.LineTo(kOrigin, kOrigin);
        dc.RestoreState(saved);
        return;
    }
    // A pattern without its bitmap draws nothing.
    if (!pattern->HasBitmap()) return;
    const MonoBitmap bitmap(pattern->m_nWidth, pattern->m_nHeight, pattern->m_Bitmap);
    libedit::PaintMask(dc, kOrigin, kOrigin, bitmap, kBlack);
}

void CPartView::DrawPin(DeviceContext& dc, const Rect* paint, const CPinInfo* pin) const {
    if (!pin || !m_pPart) return;
    const int side = std::clamp(pin->m_nLTRB, 0, 3);
    const Point a = PinAnchor(*pin);
    const int x = a.x;
    const int y = a.y;
    const std::string label = MakePinLabel(pin->m_strName);
    const int n = static_cast<int>(label.size());

    if (paint) {
        Rect box;
        switch (side) {
            case CPinInfo::kTop:
                box = {x - 10, y - 50, x + 5, y + 8 * n + 5};
                break;
            case CPinInfo::kRight:
                box = {x - 8 * n - 5, y - 10, x + 50, y + 5};
                break;
            case CPinInfo::kBottom:
                box = {x - 10, y - 8 * n - 5, x + 5, y + 50};
                break;
            default:
                box = {x - 50, y - 10, x + 8 * n + 5, y + 5};
                break;
        }
        if (!RectsIntersect(box, *paint)) return;
    }

    DrawPinLine(dc, a, side, pin->m_nFlags);

    CDvoFont& font = DvoFont();
    constexpr int mode = CDvoFont::kModeColour;
    if (n > 0) {
        switch (side) {
            case CPinInfo::kTop:
                font.PutFont(dc, x + 4, y + 5, label, n, kBlue, mode, true, false);
                break;
            case CPinInfo::kRight:
                font.PutFont(dc, x - 5, y + 4, label, n, kBlue, mode, false, false);
                break;
            case CPinInfo::kBottom:
                font.PutFont(dc, x + 4, y - 5, label, n, kBlue, mode, true, true);
                break;
            default:
                font.PutFont(dc, x + 5, y + 4, label, n, kBlue, mode, false, true);
                break;
        }
    }

    // The number of the shown block, outside the body beside the pin line; red when block 1's
    // number is hidden.
    const auto block = static_cast<std::size_t>(m_nBlock);
    if (block >= pin->m_Numbers.size() || pin->m_Numbers[block].size() < 2) return;
    const std::string_view number = std::string_view(pin->m_Numbers[block]).substr(1);
    const bool hidden =
        !pin->m_Numbers.empty() && !pin->m_Numbers[0].empty() && pin->m_Numbers[0][0] == 'H';
    const ColorRef colour = hidden ? kRed : kBlue;
    const int d = (pin->m_nFlags & CPinInfo::kShort) ? 2 : 8;
    const int len = static_cast<int>(number.size());
    switch (side) {
        case CPinInfo::kTop:
            font.PutFont(dc, x - 2, y - d, number, len, colour, mode, true, true);
            break;
        case CPinInfo::kRight:
            font.PutFont(dc, x + d, y - 2, number, len, colour, mode, false, true);
            break;
        case CPinInfo::kBottom:
            font.PutFont(dc, x - 2, y + d, number, len, colour, mode, true, false);
            break;
        default:
            font.PutFont(dc, x - d, y - 2, number, len, colour, mode, false, false);
            break;
    }
}
