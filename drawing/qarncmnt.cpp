/*
 * Implements the comment's geometry, drawing, editing and copying around two cached values: the
 * stored text and the extent from its last draw. Draw fills the extent and marks it valid.
 * SetText, Attribute and Duplicate mark it not valid, so the area, mirroring and rectangle tests
 * fall back to eight units per stored byte until the next draw. MakeStoredText builds every stored
 * text from the visible text and the current comment font suffix.
 */
#include "drawing/qarncmnt.h"

#include <algorithm>

#include "drawing/docservices.h"
#include "drawing/editorglobals.h"
#include "drawing/qarnfont.h"

CPoint CQarnComment::GetRefPoint() const {
    return CPoint{m_ptP1.x, m_ptP1.y - 10};
}

CRect CQarnComment::GetArea() const {
    const CPoint p = m_ptP1;
    if (m_bExtentValid)
        return CRect{p.x, p.y - m_sizeExtent.cy - 2, p.x + m_sizeExtent.cx, p.y - 2};
    // Fallback example: style 0 at (100, 50) with a 12-byte stored text gives (100, 40) to (196,
    // 48).
    return CRect{p.x, p.y - (m_nStyle == 0 ? 10 : 18), p.x + 8 * StoredLength(), p.y - 2};
}

bool CQarnComment::IsValid() const {
    return m_strText && !m_strText->empty();
}

void CQarnComment::Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
                        const CRect*, const CDrawContext& context) {
    const auto colour = QarnTextColour(mode);
    if (!context.m_bSuppressBody) {
        const std::string_view text = m_strText ? std::string_view(*m_strText) : std::string_view();
        if (m_nStyle == 0) {
            // Style 0 is given the point already scaled to the device; the size it returns becomes
            // the cached extent.
            m_sizeExtent = theQarnFont.PutFont(dc, ScaleCoord(m_ptP1.x, mul, div),
                                               ScaleCoord(m_ptP1.y - 2, mul, div), text, -1, colour,
                                               mode, false, true, mul, div);
        } else {
            // The font scales the point itself; the text's bottom edge lies on y - 2.
            m_sizeExtent = theQarnFont.PutWinFont(dc, m_ptP1.x, m_ptP1.y - 2, text, -1, colour,
                                                  mode, mul, div);
        }
    }
    m_bExtentValid = true;
}

int CQarnComment::TestRect(const CRect& rect) const {
    return IsCrossArea(GetArea(), rect) ? TEST_BOTH : TEST_NONE;
}

void CQarnComment::MirrorAt(int a) {
    // Example: with a = 100, x = 30 and width 40, x becomes 130, so the new right edge at 170
    // mirrors the old left edge at 30.
    const int width = m_bExtentValid ? m_sizeExtent.cx : 8 * StoredLength();
    m_ptP1.x = 2 * a - width - m_ptP1.x;
}

bool CQarnComment::Attribute(CDocServices& services, CDocPartData*) {
    std::string text(
        VisibleCommentText(m_strText ? std::string_view(*m_strText) : std::string_view()));
    bool useBuiltInFont = m_nStyle == 0;
    // A cancelled dialog leaves the text and style unchanged and reports no edit.
    if (!services.AttributeDialogs().EditComment(text, useBuiltInFont)) return false;
    m_nStyle = useBuiltInFont ? 0 : 1;
    m_strText = MakeStoredText(text);
    // The new text has another size: until the next draw the area falls back to the stored
    // length, so that nothing working on the area (a copy, a repaint) cuts the new text off.
    m_bExtentValid = false;
    return true;
}

std::unique_ptr<CQarnObj> CQarnComment::Duplicate() {
    try {
        auto copy = NewQarnObj<CQarnComment>(*this);
        // The copy has never been drawn, so its area falls back to the stored length until its
        // first draw.
        if (copy) copy->m_bExtentValid = false;
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::uint32_t CQarnComment::HitTestRect(const CRect& rect, int) const {
    if (!m_bExtentValid) return HITRECT_ALL;
    return IsCrossArea(GetArea(), rect) ? HITRECT_ALL : 0;
}

int CQarnComment::HitTest(CPoint pt, int) const {
    const int weight = HitWeight(pt, GetArea());
    return weight > 0 ? HIT_BODY | weight : 0;
}

int CQarnComment::HitTestArea(CRect&, CRect&, CRect&, CPoint pt, int, int, int mode) const {
    return HitTest(pt, mode);
}

void CQarnComment::SetText(std::optional<std::string_view> visible) {
    if (visible)
        m_strText = MakeStoredText(*visible);
    else
        m_strText.reset();
    m_bExtentValid = false;
}

std::string CQarnComment::MakeStoredText(std::string_view visible) {
    std::string stored(visible);
    stored += CommentFontSuffix(CommentFontSettings);
    return stored;
}

int CQarnComment::MaxVisibleBytes() {
    const int suffix = static_cast<int>(CommentFontSuffix(CommentFontSettings).size());
    // Example: a 20-byte suffix leaves 43 visible bytes; a suffix of 63 bytes or more leaves 0.
    return std::max(0, kMaxStoredBytes - suffix);
}
