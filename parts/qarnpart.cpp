/*
 * Implements the placed part's geometry, hit tests, turning, mirroring, copying and binding to a
 * library entry. Every shape is derived from P1, the body size and the 4-bit pin-side mask, so
 * GetBodyRect underlies the area, the text area and all hit tests. Turning and mirroring only have
 * to keep those fields and the text offsets in step. SetGeometryFromEntry derives size and sides
 * from the bound entry, which GetNode also needs in order to find pins. PlacedPartKind hands the
 * document the creator, text-area and numbering hooks.
 */
#include "parts/qarnpart.h"

#include <algorithm>
#include <utility>

#include "drawing/editorglobals.h"
#include "drawing/objfactory.h"
#include "drawing/partindex.h"
#include "libstore/nodegeometry.h"
#include "parts/partnumbering.h"
#include "platform/trace/trace.h"

namespace {

int TextLength(const std::optional<std::string>& text) {
    // An absent text counts as length 0.
    return text ? static_cast<int>(text->size()) : 0;
}

bool IsEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

// The body widened by `margin` on each side that carries pins.
CRect Widen(CRect r, int sides, int margin) {
    // With sides 5 (left and right) only the left and right edges move.
    if (sides & kSideLeft) r.left -= margin;
    if (sides & kSideTop) r.top -= margin;
    if (sides & kSideRight) r.right += margin;
    if (sides & kSideBottom) r.bottom += margin;
    return r;
}

// A quarter turn of the pin sides: left -> top -> right -> bottom -> left; mirrored parts turn
// the other way round.
int TurnSides(int sides, bool mirrored) {
    // A 4-bit rotation: unmirrored, bottom 8 gives (16 | 1) & 15 = 1, left; mirrored, left 1 gives
    // (0 | 8) & 15 = 8, bottom.
    if (!mirrored) return ((sides << 1) | (sides >> 3)) & 15;
    return ((sides >> 1) | (sides << 3)) & 15;
}

int SwapLeftRight(int sides) {
    // Top and bottom bits stay and left and right are exchanged: 1 | 2 becomes 4 | 2 = 6.
    return (sides & (kSideTop | kSideBottom)) | ((sides & kSideLeft) ? kSideRight : 0) |
           ((sides & kSideRight) ? kSideLeft : 0);
}

int ToggleVertical(int v) {
    // Any value other than 1 becomes 1, so a stray 2 toggles to vertical.
    return v == 1 ? 0 : 1;
}

}  // namespace

CQarnPart::CQarnPart() {
    // A new part has no text selected for the selection frame.
    g_nFrameTarget = 0;
}

CQarnPart::~CQarnPart() = default;

CRect CQarnPart::GetBodyRect() const {
    // P1 (100,50) with body 31x21 gives (70,30)-(100,50); the minus 1 makes a width of 31 cover 31
    // points, edges included.
    return CRect{m_ptP1.x - (m_sizeBody.cx - 1), m_ptP1.y - (m_sizeBody.cy - 1), m_ptP1.x,
                 m_ptP1.y};
}

CRect CQarnPart::GetArea() const {
    // The 10-unit margin covers the pins drawn outside the body.
    return Widen(GetBodyRect(), m_nPinSides, 10);
}

CPoint CQarnPart::GetRefPoint() const {
    return GetArea().TopLeft();
}

int CQarnPart::TestRect(const CRect& rect) const {
    // Only the body is tested, not the pins or the texts.
    return IsCrossArea(GetBodyRect(), rect) ? TEST_BOTH : TEST_NONE;
}

CRect CQarnPart::TextBox(CPoint offset, int length, int vertical) const {
    const int x = m_ptP1.x + offset.x;
    const int y = m_ptP1.y + offset.y;
    // Offset (2,20) at P1 (100,50) with "R1" gives the horizontal box (102,61)-(118,69); a
    // vertical box is 8 wide to the left of x and runs 8 per byte downwards from y - 9.
    if (vertical == 1) return CRect{x - 8, y - 9, x, y + 8 * length};
    return CRect{x, y - 9, x + 8 * length, y - 1};
}

CRect CQarnPart::TextRectBox(CPoint offset, int length, int vertical) const {
    const int x = m_ptP1.x + offset.x;
    const int y = m_ptP1.y + offset.y;
    // The rectangle-test box is 7 high and ends on the baseline, while the point-test box ends 1
    // above it.
    if (vertical == 1) return CRect{x - 6, y - 7, x, y + 8 * length};
    return CRect{x, y - 7, x + 8 * length, y};
}

void CQarnPart::GetTextArea(CRect& area) const {
    // Both texts are added as horizontal boxes whatever their vertical flag.
    area = Widen(GetBodyRect(), m_nPinSides, 40);
    if (!IsEmpty(m_strName)) UniteRect(area, TextBox(m_ptNameOffset, TextLength(m_strName), 0));
    if (!IsEmpty(m_strRef)) UniteRect(area, TextBox(m_ptRefOffset, TextLength(m_strRef), 0));
}

std::uint32_t CQarnPart::HitTestRect(const CRect& rect, int withTexts) const {
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!withTexts) {
        if (m_nPinSides & kSideLeft) left = 10;
        if (m_nPinSides & kSideTop) top = 10;
        if (m_nPinSides & kSideRight) right = 10;
        if (m_nPinSides & kSideBottom) bottom = 10;
    } else {
        // Room for the pin numbers and names drawn outside the body.
        if (m_nPinSides & kSideLeft) {
            left = 40;
            top = 10;
            bottom = 5;
        }
        if (m_nPinSides & kSideRight) {
            right = 40;
            top = 10;
            bottom = 5;
        }
        if (m_nPinSides & kSideTop) {
            // Top or bottom pins replace the 10 or 5 set for left or right pins, because they are
            // handled after them; max keeps a larger side margin.
            top = 40;
            left = std::max(left, 10);
            right = std::max(right, 5);
        }
        if (m_nPinSides & kSideBottom) {
            bottom = 40;
            left = std::max(left, 10);
            right = std::max(right, 5);
        }
    }
    CRect body = GetBodyRect();
    body.left -= left;
    body.top -= top;
    body.right += right;
    body.bottom += bottom;

    std::uint32_t hit = IsCrossArea(body, rect) ? HIT_BODY : 0;
    if (withTexts) {
        if (IsCrossArea(TextRectBox(m_ptNameOffset, TextLength(m_strName), m_nNameVertical), rect))
            hit |= HIT_NAME;
        if (IsCrossArea(TextRectBox(m_ptRefOffset, TextLength(m_strRef), m_nRefVertical), rect))
            hit |= HIT_REF;
    }
    return hit;
}

int CQarnPart::HitTest(CPoint pt, int mode) const {
    int hit = 0;
    // The area or the bare body is weighed according to the mode; any nonzero weight also sets
    // HIT_BODY.
    const int weight = HitWeight(pt, (mode & HITMODE_AREA) ? GetArea() : GetBodyRect());
    if (weight) hit = weight | HIT_BODY;
    if (mode & HITMODE_TEXTS) {
        // Unlike GetTextArea, the point tests honour the vertical flags and skip empty texts.
        if (!IsEmpty(m_strName) &&
            PtInArea(pt, TextBox(m_ptNameOffset, TextLength(m_strName), m_nNameVertical)))
            hit |= HIT_NAME;
        if (!IsEmpty(m_strRef) &&
            PtInArea(pt, TextBox(m_ptRefOffset, TextLength(m_strRef), m_nRefVertical)))
            hit |= HIT_REF;
    }
    return hit;
}

int CQarnPart::HitTestArea(CRect& body, CRect& name, CRect& ref, CPoint pt, int mul, int div,
                           int mode) const {
    // Without text mode the out rects are left untouched.
    if (!(mode & HITMODE_TEXTS)) return 0;
    // While the attribute dialog is editing, its texts are measured instead of the part's, and the
    // body is never tested.
    const bool dialogTexts = g_bPartAttrEditing;
    const std::string* nameText = dialogTexts ? &g_strPartAttrEditName : GetName();
    const std::string* refText = dialogTexts ? &g_strPartAttrEditRef : GetRef();

    // The device rect of a text box: 8 device units thick, as long as the unscaled text.
    // `lift` raises the lower end of a vertical box (5 for the reference).
    auto scaled = [&](const CRect& box, int vertical, int lift) {
        CRect r;
        if (vertical == 1) {
            // The top is moved down by 8 times the integer ratio mul / div, so at 2/1 it moves 16
            // and at 1/2 it moves 0; the height stays unscaled.
            r.right = ScaleCoord(box.right, mul, div);
            r.left = r.right - 8;
            r.top = ScaleCoord(box.top, mul, div) + 8 * (mul / div);
            r.bottom = r.top - lift + box.Height();
        } else {
            r.left = ScaleCoord(box.left, mul, div);
            const int bottom = ScaleCoord(box.bottom, mul, div);
            r.top = bottom - 6;
            // The box runs from 6 above to 2 below the scaled baseline.
            r.bottom = bottom + 2;
            r.right = r.left + box.Width();
        }
        return r;
    };

    int hit = 0;
    if (nameText && !nameText->empty()) {
        const CRect box =
            TextBox(m_ptNameOffset, static_cast<int>(nameText->size()), m_nNameVertical);
        // The point is tested against the unscaled box, but the scaled rect is reported whether or
        // not it was hit.
        if (PtInArea(pt, box)) hit |= HIT_NAME;
        name = scaled(box, m_nNameVertical, 0);
    }
    if (refText && !refText->empty()) {
        const CRect box = TextBox(m_ptRefOffset, static_cast<int>(refText->size()), m_nRefVertical);
        if (PtInArea(pt, box)) hit |= HIT_REF;
        ref = scaled(box, m_nRefVertical, 5);
    }
    if (!hit && !dialogTexts) {
        body = (mode & HITMODE_AREA) ? GetArea() : GetBodyRect();
        const int weight = HitWeight(pt, body);
        // The body rect is written only when no text was hit.
        if (weight) hit = weight | HIT_BODY;
    }
    return hit;
}

void CQarnPart::Rotate() {
    switch (g_nPartRotateSelector) {
        case 1:
            // P1 stays where it is and the text offsets keep their values; only the size, the
            // sides and the direction turn.
            std::swap(m_sizeBody.cx, m_sizeBody.cy);
            m_nPinSides = TurnSides(m_nPinSides, m_nMirror != 0);
            m_nDirection = (m_nDirection + 1) % 4;
            break;
        case 2:
            m_nNameVertical = ToggleVertical(m_nNameVertical);
            break;
        case 3:
            m_nRefVertical = ToggleVertical(m_nRefVertical);
            break;
        default:
            break;
    }
}

void CQarnPart::Mirror() {
    m_nPinSides = SwapLeftRight(m_nPinSides);
    // P1 and the size stay the same.
    m_nMirror = m_nMirror ? 0 : 1;
    m_ptNameOffset = kPartNameOffset;
    m_ptRefOffset = kPartRefOffset;
}

void CQarnPart::MirrorAt(int a) {
    m_nPinSides = SwapLeftRight(m_nPinSides);
    m_nMirror = m_nMirror ? 0 : 1;
    const int width = m_sizeBody.cx;
    // The old left edge is mirrored to become the new right edge: a = 0, P1.x = 100, width 31
    // gives a left edge of 70 and a new P1.x of -70.
    m_ptP1.x = 2 * a - (m_ptP1.x - (width - 1));
    // The texts keep their place relative to the mirrored body: they end where they started.
    if (m_strName)
        m_ptNameOffset.x = -(width + (8 * TextLength(m_strName) - 1) - 2 + m_ptNameOffset.x);
    if (m_strRef) m_ptRefOffset.x = -(width + 8 * TextLength(m_strRef) - 2 + m_ptRefOffset.x);
}

std::unique_ptr<CQarnObj> CQarnPart::Duplicate() {
    // Values other than 0 and 1 are not kept: the source is corrected as well, so the two
    // parts stay alike.
    if (m_nNameVertical != 0 && m_nNameVertical != 1) m_nNameVertical = 0;
    if (m_nRefVertical != 0 && m_nRefVertical != 1) m_nRefVertical = 0;
    std::unique_ptr<CQarnPart> copy = NewQarnObj<CQarnPart>();
    // If NewQarnObj gives null, null is returned; the copy then shares the same unowned library
    // entry.
    if (!copy) return nullptr;
    copy->m_nStyle = m_nStyle;
    copy->m_nStatus = m_nStatus;
    copy->m_nLevel = m_nLevel;
    copy->m_ptP1 = m_ptP1;
    copy->m_nLayer = m_nLayer;
    copy->m_sizeBody = m_sizeBody;
    copy->m_nPinSides = m_nPinSides;
    copy->m_pPartIndex = m_pPartIndex;
    copy->m_strName = m_strName;
    copy->m_ptNameOffset = m_ptNameOffset;
    copy->m_strRef = m_strRef;
    copy->m_ptRefOffset = m_ptRefOffset;
    copy->m_nBlock = m_nBlock;
    copy->m_nMirror = m_nMirror;
    copy->m_nDirection = m_nDirection;
    copy->m_nNameVertical = m_nNameVertical;
    copy->m_nRefVertical = m_nRefVertical;
    return copy;
}

bool CQarnPart::MoveNameText(CSize offset) {
    m_ptNameOffset.x += offset.cx;
    m_ptNameOffset.y += offset.cy;
    // Always true.
    return true;
}

bool CQarnPart::MoveRefText(CSize offset) {
    m_ptRefOffset.x += offset.cx;
    m_ptRefOffset.y += offset.cy;
    return true;
}

void CQarnPart::SetGeometryFromEntry(CPartIndex* entry, int direction, bool mirrored) {
    if (!entry) return;
    m_pPartIndex = entry;
    // Masking maps direction 5 to 1.
    m_nDirection = direction & 3;
    m_nMirror = mirrored ? 1 : 0;
    const CSize size = entry->GetSize();
    // A library size of 3x2 grid steps gives 31x21, since both edges are included.
    m_sizeBody = CSize{size.cx * 10 + 1, size.cy * 10 + 1};
    if (m_nDirection & 1) std::swap(m_sizeBody.cx, m_sizeBody.cy);
    // The library's sides turned by the direction (a rotation by a quarter per step), then
    // left and right exchanged for a mirrored part.
    int sides = (entry->GetPinSides() & 15) << m_nDirection;
    // Bits shifted past the top wrap round: bottom 8 at direction 1 gives (16 | 1) & 15 = 1, left.
    // Mirroring is applied after the turn.
    sides = (sides | (sides >> 4)) & 15;
    m_nPinSides = m_nMirror ? SwapLeftRight(sides) : sides;
}

void CQarnPart::BindPartIndex(CPartIndex* entry, CPartNumbering& numbering,
                              std::string_view typedPrefix) {
    // The numbering sets geometry, texts and reference; a null entry is ignored.
    if (entry) numbering.Bind(*this, *entry, typedPrefix);
}

void CQarnPart::BindGeometry(CPartIndex* entry) {
    if (!entry) return;
    SetGeometryFromEntry(entry, 0, false);
    m_strName = entry->GetName();
    m_ptNameOffset = kPartNameOffset;
    m_ptRefOffset = kPartRefOffset;
    m_nBlock = 0;
    m_nNameVertical = 0;
    m_nRefVertical = 0;
    // Without a prefix the reference is just "?".
    m_strRef = (entry->GetPrefix() ? *entry->GetPrefix() : std::string{}) + "?";
}

int CQarnPart::GetNodeCount() const {
    // 0 while unbound.
    return m_pPartIndex ? m_pPartIndex->GetPinCount() : 0;
}

bool CQarnPart::GetNode(int index, CPoint& pt) const {
    if (!m_pPartIndex) return false;
    const std::uint32_t status = m_pPartIndex->GetPinStatus(index);
    // An index out of range gives kNoPin and so false.
    if (status == kNoPin) return false;
    int side = 0;
    // The side is not needed here and is discarded.
    return GetPinEnd(status, pt, side);
}

bool CQarnPart::GetPinEnd(std::uint32_t pinStatus, CPoint& pt, int& side) const {
    // Half-pitch entries place pins 5 apart, others 10; an unbound part uses 10.
    const int pitch = (m_pPartIndex && m_pPartIndex->IsHalfPitch()) ? 5 : 10;
    const CPinEnd end =
        PinEndOffset(pinStatus, m_nDirection, m_nMirror != 0, m_sizeBody.cx, m_sizeBody.cy, pitch);
    side = end.side;
    pt = CPoint{m_ptP1.x + end.dx, m_ptP1.y + end.dy};
    return true;
}

namespace {
std::unique_ptr<CQarnObj> CreatePart() {
    return NewQarnObj<CQarnPart>();
}

CRect PartTextArea(const CQarnObj& obj) {
    CRect area = obj.GetArea();
    // GetTextArea overwrites the area, so a part reports its text area and any other object its
    // plain area.
    if (const auto* part = dynamic_cast<const CQarnPart*>(&obj)) part->GetTextArea(area);
    return area;
}

std::unique_ptr<CDocPartData> CreatePartNumbering(CQarnDoc& doc) {
    return std::make_unique<CPartNumbering>(&doc);
}

}  // namespace

const CPartKindHooks& PlacedPartKind() {
    // One shared instance of constant hooks.
    static constexpr CPartKindHooks kind{&CreatePart, &PartTextArea, &CreatePartNumbering};
    return kind;
}
