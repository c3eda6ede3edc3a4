/*
 * Implements the net label. Its area comes from the text length at 8 units per character and
 * drives the reference point, the rect tests and the hit weighting. Draw passes the text to the
 * shared bitmap font with orientation flags, and Attribute edits a copy through the document's
 * dialog.
 */
#include "drawing/qarnlbl.h"

#include "drawing/docservices.h"
#include "drawing/editorglobals.h"
#include "drawing/qarnfont.h"

CPoint CQarnLabel::GetRefPoint() const {
    return GetArea().TopLeft();
}

CRect CQarnLabel::GetArea() const {
    // Example: text CLK (n = 3) at (100, 50) gives (100, 40)-(124, 48) horizontally and (90,
    // 50)-(98, 74) vertically. With no text the area has zero extent along the text.
    const int n = TextLength();
    const CPoint p = m_ptP1;
    if (IsVertical()) return CRect{p.x - 10, p.y, p.x - 2, p.y + 8 * n};
    return CRect{p.x, p.y - 10, p.x + 8 * n, p.y - 2};
}

bool CQarnLabel::IsValid() const {
    return m_strText && !m_strText->empty();
}

void CQarnLabel::Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
                      const CRect*, const CDrawContext& context) {
    if (!IsValid() || context.m_bSuppressBody) return;
    const auto colour = QarnTextColour(mode);
    const int n = TextLength();
    if (IsVertical()) {
        // The point is the top end of the column whose right edge is x - 2: the text reads
        // upwards, its last character next to y.
        theQarnFont.PutFont(dc, ScaleCoord(m_ptP1.x - 2, mul, div), ScaleCoord(m_ptP1.y, mul, div),
                            *m_strText, n, colour, mode, true, false, mul, div);
    } else {
        // The point is the left end of the bottom row: rows y - 10 (overbar) to y - 2 at 1:1.
        theQarnFont.PutFont(dc, ScaleCoord(m_ptP1.x, mul, div), ScaleCoord(m_ptP1.y - 2, mul, div),
                            *m_strText, n, colour, mode, false, true, mul, div);
    }
}

int CQarnLabel::TestRect(const CRect& rect) const {
    return IsCrossArea(GetArea(), rect) ? TEST_BOTH : TEST_NONE;
}

void CQarnLabel::Rotate() {
    m_nStyle = m_nStyle ? 0 : 1;
}

void CQarnLabel::MirrorAt(int a) {
    if (IsVertical()) {
        m_ptP1.x = 2 * a - m_ptP1.x;
        return;
    }
    // Example: n = 3 gives width 24, which rounds up to 30. With a = 100 and x = 100, the new x is
    // 200 - 30 - 100 = 70.
    const int width = (8 * TextLength() + 9) / 10 * 10;
    m_ptP1.x = 2 * a - width - m_ptP1.x;
}

bool CQarnLabel::Attribute(CDocServices& services, CDocPartData*) {
    // A label without text opens the dialog empty. A confirmed edit always stores a text, even an
    // empty one, which IsValid then rejects.
    std::string text = m_strText.value_or(std::string());
    if (!services.AttributeDialogs().EditLabel(text)) return false;
    SetText(text);
    return true;
}

std::unique_ptr<CQarnObj> CQarnLabel::Duplicate() {
    // Nothrow new covers only the allocation. Copying the text can still throw bad_alloc, which is
    // turned into the null that Duplicate promises.
    try {
        return NewQarnObj<CQarnLabel>(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::uint32_t CQarnLabel::HitTestRect(const CRect& rect, int) const {
    return IsCrossArea(GetArea(), rect) ? HITRECT_ALL : 0;
}

int CQarnLabel::HitTest(CPoint pt, int) const {
    // For the area (100, 40)-(124, 48), the point (112, 44) weighs 8 × 8 + 1 = 65. A point on an
    // edge weighs 0 and is no hit, unlike in the junction's edge-inclusive test.
    const int weight = HitWeight(pt, GetArea());
    return weight > 0 ? HIT_BODY | weight : 0;
}

int CQarnLabel::HitTestArea(CRect&, CRect&, CRect&, CPoint pt, int, int, int mode) const {
    return HitTest(pt, mode);
}

void CQarnLabel::SetText(std::optional<std::string_view> text) {
    if (text)
        m_strText.emplace(*text);
    else
        m_strText.reset();
}
