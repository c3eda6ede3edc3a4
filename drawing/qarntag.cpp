/*
 * Implements the signal tag's geometry, drawing, hit tests, mirroring, attribute editing and text
 * storage. The box width comes from GetWidth of the text's byte count and is worked out again on
 * each use. GetArea, the drawn frame, the text centring, the second node and MirrorAt all depend
 * on it, so a text change moves the right end and resizes everything at once.
 */
#include "drawing/qarntag.h"

#include "drawing/docservices.h"
#include "drawing/editorglobals.h"
#include "drawing/qarnfont.h"
#include "libstore/nodegeometry.h"
#include "platform/raster/devicecontext.h"
#include "platform/trace/trace.h"

using namespace platform::raster;

int CQarnTag::GetWidth(int n) {
    return TagWidth(n);
}

CRect CQarnTag::GetArea() const {
    const CPoint p = m_ptP1;
    // The box is 10 units tall and centred on y. For example, at (100, 50) with width W it spans
    // (100, 45) to (100 + W, 55).
    return CRect{p.x, p.y - 5, p.x + GetWidth(TextLength()), p.y + 5};
}

void CQarnTag::Draw(DeviceContext& dc, DrawMode mode, int mul, int div, const CRect*,
                    const CDrawContext& context) {
    ColorRef colour;
    Rop2 rop = Rop2::CopyPen;
    // The flags are tested in this order, so a mode carrying several takes the first match. Only
    // the exclusive-or mode draws with XorPen; the others copy the pen.
    if (mode & DRAW_OTHER_LAYER) {
        colour = RGB(0, 0, 255);
    } else if (mode & DRAW_SCREEN) {
        colour = RGB(255, 255, 0);
    } else if (mode & DRAW_BLACK) {
        colour = RGB(0, 0, 0);
    } else if (mode & DRAW_XOR) {
        colour = RGB(255, 0, 0);
        rop = Rop2::XorPen;
    } else {
        // With none of the four flags set, the mode is traced and nothing is drawn, not even the
        // text.
        platform::trace::TraceRaw("\n不正な描画モード(CQarnTag::Draw())");
        return;
    }
    const int n = TextLength();
    const int w = GetWidth(n);
    const int x = m_ptP1.x;
    const int y = m_ptP1.y;

    if (!context.m_bSuppressBody) {
        std::array<CPoint, 6> corners;
        int count;
        // Kinds 1 and 2 cut a 5-unit point into one end of the box. The default branch serves kind
        // 3 and any other stored value.
        switch (m_nStyle) {
            case 0:
                corners = {{{x, y - 5}, {x + w, y - 5}, {x + w, y + 5}, {x, y + 5}}};
                count = 4;
                break;
            case 1:
                corners = {
                    {{x + w, y - 5}, {x + 5, y - 5}, {x, y}, {x + 5, y + 5}, {x + w, y + 5}}};
                count = 5;
                break;
            case 2:
                corners = {
                    {{x, y - 5}, {x + w - 5, y - 5}, {x + w, y}, {x + w - 5, y + 5}, {x, y + 5}}};
                count = 5;
                break;
            default:
                corners = {{{x + 5, y - 5},
                            {x, y},
                            {x + 5, y + 5},
                            {x + w - 5, y + 5},
                            {x + w, y},
                            {x + w - 5, y - 5}}};
                count = 6;
                break;
        }
        // The caller's pen and raster operation are put back after the outline, so later drawing
        // on the same context is unaffected.
        const Pen oldPen = dc.GetPen();
        const Rop2 oldRop = dc.GetRop2();
        dc.SetPen(Pen::Solid(colour, 1));
        dc.SetRop2(rop);
        auto scaled = [&](CPoint p) {
            return Point{ScaleCoord(p.x, mul, div), ScaleCoord(p.y, mul, div)};
        };
        // A closed outline: every corner starts exactly one edge, so exclusive-or draws each
        // pixel once.
        dc.MoveTo(scaled(corners[0]));
        for (int i = 1; i < count; ++i) dc.LineTo(scaled(corners[i]));
        dc.LineTo(scaled(corners[0]));
        dc.SetRop2(oldRop);
        dc.SetPen(oldPen);
    }
    // The text is drawn even when the body is suppressed. At 8 units per byte it is centred: for n
    // = 3 it starts at x + (w - 24) / 2.
    if (!(mode & DRAW_NO_TEXT) && m_strText) {
        // Centred in the box; at 1:1 the overbar row lies on the frame's top edge y - 5.
        theQarnFont.PutFont(dc, ScaleCoord(x + (w - 8 * n) / 2, mul, div),
                            ScaleCoord(y + 3, mul, div), *m_strText, n, QarnTextColour(mode), mode,
                            false, true, mul, div);
    }
}

int CQarnTag::TestRect(const CRect& rect) const {
    // The whole box counts: any overlap with rect gives both, and no overlap gives none.
    return IsCrossArea(GetArea(), rect) ? TEST_BOTH : TEST_NONE;
}

void CQarnTag::SwapPointedEnds() {
    // Kinds 0 and 3 look the same from either side, so they stay as they are.
    if (m_nStyle == 1)
        m_nStyle = 2;
    else if (m_nStyle == 2)
        m_nStyle = 1;
}

void CQarnTag::Rotate() {
    SwapPointedEnds();
}

void CQarnTag::Mirror() {
    SwapPointedEnds();
}

void CQarnTag::MirrorAt(int a) {
    // The right end x + W lands on 2a - (x + W), which becomes the new left end. For a = 100, x =
    // 60 and W = 40, the span 60..100 becomes 100..140.
    m_ptP1.x = 2 * a - GetWidth(TextLength()) - m_ptP1.x;
    SwapPointedEnds();
}

bool CQarnTag::Attribute(CDocServices& services, CDocPartData*) {
    // A missing text is edited as an empty one. After the dialog is accepted, SetText stores an
    // empty string rather than no text.
    std::string text = m_strText.value_or(std::string());
    int frame = m_nStyle;
    // A cancelled dialog leaves the style and text untouched.
    if (!services.AttributeDialogs().EditTag(text, frame)) return false;
    m_nStyle = frame;
    SetText(text);
    return true;
}

std::unique_ptr<CQarnObj> CQarnTag::Duplicate() {
    try {
        // An allocation failure yields null instead of throwing.
        return NewQarnObj<CQarnTag>(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::uint32_t CQarnTag::HitTestRect(const CRect& rect, int) const {
    return IsCrossArea(GetArea(), rect) ? HITRECT_ALL : 0;
}

int CQarnTag::HitTest(CPoint pt, int) const {
    const int weight = HitWeight(pt, GetArea());
    // HitWeight's positive value is merged with HIT_BODY; zero means a miss.
    return weight > 0 ? HIT_BODY | weight : 0;
}

int CQarnTag::HitTestArea(CRect&, CRect&, CRect&, CPoint pt, int, int, int mode) const {
    // The output rectangles and the scale are left untouched; only the point is tested.
    return HitTest(pt, mode);
}

bool CQarnTag::GetNode(int index, CPoint& pt) const {
    if (index == 0) {
        pt = m_ptP1;
        return true;
    }
    if (index == 1) {
        pt = CPoint{m_ptP1.x + GetWidth(TextLength()), m_ptP1.y};
        return true;
    }
    return false;
}

void CQarnTag::SetText(std::optional<std::string_view> text) {
    // A null text removes the string. An empty view keeps an empty string, which Draw still passes
    // to the font with length 0.
    if (text)
        m_strText.emplace(*text);
    else
        m_strText.reset();
}
