// The drag selection: objects inside the rect move whole, wires leading out of it follow at
// their inner end. An axis-parallel wire through the rect is first cut at the junctions on
// it, so that only the pieces between the moved junctions and the first fixed junction
// outside stretch.
//
// Every scan runs over generations 0..m_nDepth in order and over each list in order, and
// sees only objects that are not deleted and lie on the edit layer.
#include <algorithm>
#include <string>

#include "drawing/qarndoc.h"
#include "drawing/qarnline.h"
#include "platform/trace/trace.h"

using platform::trace::Trace;
using platform::trace::TraceRaw;

namespace {

bool OnEditLayer(const CQarnObj& obj, int layer) {
    return !obj.IsDeleted() && obj.GetLayer() == layer;
}

bool SamePoint(CPoint a, CPoint b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

int CQarnDoc::SetDragAt(CPoint pt) {
    return SetDrag(CRect{pt.x - 2, pt.y - 2, pt.x + 2, pt.y + 2});
}

int CQarnDoc::SetDrag(const CRect& rect) {
    m_nDragCount = 0;
    if (m_nTmpFlags) {
        Trace("Temporary data is not empty.", "CQarnDoc::SetSel(CRect*)");
        return 0;
    }
    SelectJuncForDrag(rect);
    if (!SelectWireForDrag(rect)) {
        TraceRaw("\nError. CQarnDoc::SetDrag()  SelectWireForDrag()");
        ReleaseDragJunc();
        ClearNeedScanWire();
        RestoreSel();  // nothing floats, so the selected objects go back to the drawing
        return -1;
    }
    SelectObjForDrag(rect);
    if (!SelectWireForDrag2(rect)) {
        TraceRaw("\nError. CQarnDoc::SetDrag()  SelectWireForDrag2()");
        ReleaseDragJunc();
        ClearNeedScanWire();
        RestoreSel();
        return -1;
    }
    ClearNeedScanWire();
    ReleaseDragJunc();
    if (!DuplicateBackUp()) {
        AbandonSelection();
        return -1;
    }
    if (m_nDragCount == 0) {
        m_nTmpFlags = 0;
        return 0;
    }
    if (m_nDragCount == 1) {
        m_nTmpFlags = TMP_SINGLE;
        m_ptTmpOrg = GetTmpList().front()->GetRefPoint();
    } else {
        m_nTmpFlags = TMP_SEVERAL;
        m_ptTmpOrg = GridOrigin(m_rcTmpArea);
    }
    m_nTmpFlags |= TMP_SELECTION | TMP_DRAG;
    return m_nDragCount;
}

void CQarnDoc::SelectForDrag(std::unique_ptr<CQarnObj> obj, int level, int status) {
    obj->SetLevel(level);
    obj->SetStatus(status);
    const CRect area = obj->GetArea();
    if (m_nDragCount == 0) {
        m_rcTmpArea = area;
    } else {
        m_rcTmpArea.left = std::min(m_rcTmpArea.left, area.left);
        m_rcTmpArea.top = std::min(m_rcTmpArea.top, area.top);
        m_rcTmpArea.right = std::max(m_rcTmpArea.right, area.right);
        m_rcTmpArea.bottom = std::max(m_rcTmpArea.bottom, area.bottom);
    }
    m_listSelOrg.push_back(std::move(obj));
    ++m_nDragCount;
}

void CQarnDoc::SelectJuncForDrag(const CRect& rect) {
    for (int n = 0; n <= m_nDepth; ++n) {
        CQarnObjList& list = m_listData[GenSlot(n)];
        for (auto it = list.begin(); it != list.end();) {
            auto cur = it++;
            if (!OnEditLayer(**cur, m_nEditLayer) || (*cur)->GetType() != QARN_JUNC) continue;
            std::unique_ptr<CQarnObj> junc = std::move(*cur);
            list.erase(cur);
            CQarnObj* p = junc.get();
            p->SetLevel(m_nBase + n);
            if (p->TestRect(rect) & TEST_CROSS) {
                SelectForDrag(std::move(junc), m_nBase + n, OBJ_SELECTED);
                m_listDragJunc.push_back(CDragJunc{p, nullptr});
            } else {
                p->SetStatus(0);
                m_listDragJunc.push_back(CDragJunc{p, std::move(junc)});
            }
        }
    }
}

bool CQarnDoc::SelectWireForDrag(const CRect& rect) {
    for (int n = 0; n <= m_nDepth; ++n) {
        CQarnObjList& list = m_listData[GenSlot(n)];
        // Only the objects the list held when its scan began: pieces that stay are appended.
        std::size_t remaining = list.size();
        for (auto it = list.begin(); remaining > 0; --remaining) {
            auto cur = it++;
            CQarnObj& wire = **cur;
            if (!OnEditLayer(wire, m_nEditLayer) || wire.GetType() != QARN_WIRE) continue;
            const int t = wire.TestRect(rect);
            if (t == 0) continue;
            const CPoint p1 = wire.GetP1();
            const CPoint p2 = wire.GetP2();
            const bool diagonal = p1.x != p2.x && p1.y != p2.y;
            int status = 0;
            if ((t & OBJ_PICK_P1) && (t & OBJ_PICK_P2))
                status = OBJ_SEL_WHOLE;
            else if (diagonal && (t & OBJ_PICK_P1))
                status = OBJ_SEL_P1;
            else if (diagonal && (t & OBJ_PICK_P2))
                status = OBJ_SEL_P2;
            if (status) {
                std::unique_ptr<CQarnObj> obj = std::move(*cur);
                list.erase(cur);
                SelectForDrag(std::move(obj), m_nBase + n, status);
                continue;
            }
            if (diagonal) continue;  // it only crosses: diagonal wires are never cut
            if (!CutWireForDrag(list, cur, n, t, rect)) return false;
        }
    }
    return true;
}

// Cuts an axis-parallel wire at the junctions on it. Six positions S0..S5 along the wire:
// piece k runs from S_k to S_k+1 and exists when S_k < S_k+1. Pieces 0 and 4 stay where they
// are; piece 1 follows at its second end, piece 2 moves, piece 3 follows at its first end.
bool CQarnDoc::CutWireForDrag(CQarnObjList& list, CQarnObjList::iterator cur, int n, int t,
                              const CRect& rect) {
    CQarnObj& wire = **cur;
    const CPoint p1 = wire.GetP1();
    const CPoint p2 = wire.GetP2();
    const bool horizontal = p1.y == p2.y;
    const int c1 = horizontal ? p1.x : p1.y;
    const int c2 = horizontal ? p2.x : p2.y;
    const int cross = horizontal ? p1.y : p1.x;
    const int lo = horizontal ? rect.left : rect.top;
    const int hi = horizontal ? rect.right : rect.bottom;
    int s[6] = {c1, c1, 0, 0, c2, c2};
    if (t & OBJ_PICK_P1) {
        s[2] = s[3] = c1;
    } else if (t & OBJ_PICK_P2) {
        s[2] = s[3] = c2;
    } else {
        s[2] = c2;
        s[3] = c1;
    }
    for (const CDragJunc& dj : m_listDragJunc) {
        const CPoint j = dj.pJunc->GetP1();
        const int jc = horizontal ? j.x : j.y;
        const int jcross = horizontal ? j.y : j.x;
        if (jcross != cross || jc < c1 || jc > c2) continue;
        if (jc < lo) {
            s[1] = std::max(s[1], jc);
        } else if (jc > hi) {
            s[4] = std::min(s[4], jc);
        } else {
            s[2] = std::min(s[2], jc);
            s[3] = std::max(s[3], jc);
        }
    }
    if (s[3] < s[2]) return true;  // crosses the rect with no junction inside
    bool exists[5];
    for (int k = 0; k < 5; ++k) exists[k] = s[k] < s[k + 1];
    if (!exists[1] && !exists[2] && !exists[3]) return true;

    // Make every piece before the wire goes, so that a piece that cannot be made leaves the
    // wire whole.
    std::unique_ptr<CQarnObj> pieces[5];
    for (int k = 0; k < 5; ++k) {
        if (!exists[k]) continue;
        pieces[k] = wire.Duplicate();
        auto* line = dynamic_cast<CQarnLine*>(pieces[k].get());
        if (!line) return false;
        const CPoint a = horizontal ? CPoint{s[k], cross} : CPoint{cross, s[k]};
        const CPoint b = horizontal ? CPoint{s[k + 1], cross} : CPoint{cross, s[k + 1]};
        line->SetStyle(0);
        line->SetStatus(0);
        line->SetLevel(0);
        line->SetP1(a);
        line->SetP2(b);
        line->SetLayer(m_nEditLayer);
    }
    list.erase(cur);
    static constexpr int kStatus[5] = {0, OBJ_SEL_P2, OBJ_SEL_WHOLE, OBJ_SEL_P1, 0};
    for (int k = 0; k < 5; ++k) {
        if (!pieces[k]) continue;
        if (k == 0 || k == 4)
            list.push_back(std::move(pieces[k]));
        else
            SelectForDrag(std::move(pieces[k]), m_nBase + n, kStatus[k]);
    }
    return true;
}

void CQarnDoc::SelectObjForDrag(const CRect& rect) {
    for (int n = 0; n <= m_nDepth; ++n) {
        CQarnObjList& list = m_listData[GenSlot(n)];
        for (auto it = list.begin(); it != list.end();) {
            auto cur = it++;
            CQarnObj& obj = **cur;
            if (!OnEditLayer(obj, m_nEditLayer)) continue;
            if (obj.GetType() == QARN_JUNC || obj.GetType() == QARN_WIRE) continue;
            const int t = obj.TestRect(rect);
            if (!(t & (OBJ_PICK_P1 | OBJ_PICK_P2))) continue;
            CQarnObj* p = cur->get();
            std::unique_ptr<CQarnObj> owned = std::move(*cur);
            list.erase(cur);
            SelectForDrag(std::move(owned), m_nBase + n,
                          OBJ_SELECTED | (t & (OBJ_PICK_P1 | OBJ_PICK_P2)));
            if (p->GetNodeCount() != 0 && !IsRectInRect(rect, p->GetArea()))
                m_listNeedScanWire.push_back(p);
        }
    }
}

void CQarnDoc::MarkWireEndsAt(CPoint q) {
    for (auto& obj : m_listSelOrg) {
        if (obj->GetType() != QARN_WIRE) continue;
        const int st = obj->GetStatus();
        if ((st & OBJ_PICK_P1) && !(st & OBJ_PICK_P2) && SamePoint(obj->GetP2(), q))
            obj->SetStatus(st | OBJ_PICK_P2);
        else if (!(st & OBJ_PICK_P1) && SamePoint(obj->GetP1(), q))
            obj->SetStatus(st | OBJ_PICK_P1);
    }
}

bool CQarnDoc::SelectWireForDrag2(const CRect& rect) {
    for (CQarnObj* obj : m_listNeedScanWire) {
        const int count = obj->GetNodeCount();
        for (int i = 0; i < count; ++i) {
            CPoint q{};
            if (!obj->GetNode(i, q)) break;
            if (q.x >= rect.left && q.x <= rect.right && q.y >= rect.top && q.y <= rect.bottom)
                continue;
            MarkWireEndsAt(q);
            if (!SelectWireForDrag(CRect{q.x, q.y, q.x, q.y})) return false;
            for (CDragJunc& dj : m_listDragJunc) {
                if (!dj.held || !SamePoint(dj.pJunc->GetP1(), q)) continue;
                // Its level was set when it was gathered.
                SelectForDrag(std::move(dj.held), dj.pJunc->GetLevel(), OBJ_SELECTED);
            }
        }
    }
    return true;
}

void CQarnDoc::ClearNeedScanWire() {
    TraceRaw("\n m_listNeedScanWire.GetCount()=" + std::to_string(m_listNeedScanWire.size()));
    m_listNeedScanWire.clear();
}

void CQarnDoc::ReleaseDragJunc() {
    for (CDragJunc& dj : m_listDragJunc) {
        if (!dj.held) continue;  // selected: owned by m_listSelOrg
        const int g = dj.held->GetLevel();
        dj.held->SetLevel(0);
        dj.held->SetStatus(0);
        m_listData[g & 3].push_back(std::move(dj.held));
    }
    m_listDragJunc.clear();
}
