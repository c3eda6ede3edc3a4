/*
 * Implements the sheet document's ring of generations, the floating temporary data and the edits
 * on it. A selection moves the originals out of their generation into m_listSelOrg, tagged with
 * the generation they came from as their level, and floats copies in the slot after the newest
 * generation; edits work only on those copies. FixTmpData commits: it flags the originals deleted,
 * moves them beside the copies and opens that slot as a new generation through BackUp.
 * AbandonSelection, Undo and an unmodified commit return the originals instead. SetSel and AddData
 * refuse while anything floats, so a commit or an undo must come first.
 */
#include "drawing/qarndoc.h"

#include <algorithm>

#include "drawing/docservices.h"
#include "platform/trace/trace.h"

using platform::trace::Trace;

// Starts on standard sheet index 1, 1000 by 750, which matches the field defaults.
CQarnDoc::CQarnDoc(CDocServices& services) : m_services(services) {
    SetSheetSize(1, nullptr);
}

CQarnDoc::~CQarnDoc() = default;

// ---------------------------------------------------------------------------------------
// Generations and temporary data

CQarnObjList* CQarnDoc::GetDataList(int n) {
    // n counts from the oldest generation, so GetDataList(0) is slot m_nBase & 3 and
    // GetDataList(m_nDepth) is the newest.
    if (n < 0 || n > m_nDepth) return nullptr;
    return &m_listData[GenSlot(n)];
}

CQarnObjList& CQarnDoc::GetTmpList() {
    return m_listData[TmpSlot()];
}

CQarnObj* CQarnDoc::GetTmpObj() {
    if (!(m_nTmpFlags & TMP_SINGLE)) return nullptr;
    CQarnObjList& tmp = GetTmpList();
    return tmp.empty() ? nullptr : tmp.front().get();
}

CDocPartData* CQarnDoc::GetPartData() {
    // The part data is made lazily, and only when the part kind offers a factory; otherwise the
    // result stays null and each later call asks again.
    if (!m_pPartData && m_services.PartKind().CreateDocPartData)
        m_pPartData = m_services.PartKind().CreateDocPartData(*this);
    return m_pPartData.get();
}

void CQarnDoc::BackUp() {
    SetModifiedFlag();
    // Below depth 2 the temporary slot, which is one past the newest generation, simply becomes
    // the newest generation. Example: base 0, depth 1 has its temporary slot at 2, and after the
    // increment generation 2 is slot 2.
    if (m_nDepth < 2) {
        ++m_nDepth;
    } else {
        // Fold the two oldest generations; the edits that deleted objects in them can no
        // longer be undone, so those objects are destroyed.
        CQarnObjList& a = m_listData[m_nBase & 3];
        // Example: base 0, depth 2, temporary slot 3. Slot 0's objects join slot 1, the base
        // becomes 1, slot 3 becomes generation 2, and the emptied slot 0 holds the next temporary
        // data.
        CQarnObjList& b = m_listData[(m_nBase + 1) & 3];
        std::erase_if(a, [](const auto& obj) { return obj->IsDeleted(); });
        b.splice(b.end(), a);
        ++m_nBase;
        std::erase_if(b, [](const auto& obj) { return obj->IsDeleted(); });
        if (m_pPartData) m_pPartData->GenerationsMerged(m_nBase);
    }
    // The part data is given the absolute number m_nBase + m_nDepth of the new generation; Undo
    // reports that same number when it drops the generation.
    if (m_pPartData) m_pPartData->GenerationOpened(m_nBase + m_nDepth);
}

void CQarnDoc::FixTmpData() {
    if (m_nTmpFlags == 0) return;
    const int t = TmpSlot();
    if (m_nTmpFlags & TMP_SELECTION) {
        // A selection that was never edited drops its copies and returns the originals, so no
        // empty generation is opened.
        if (!(m_nTmpFlags & TMP_MODIFIED)) {
            m_listData[t].clear();
            RestoreSel();
        } else {
            ClearSelectStus(t);
            // The flagged originals travel in the committed generation, so undoing it sends each
            // one back to the generation its level names.
            for (auto& obj : m_listSelOrg) obj->SetStatus(OBJ_DELETED);  // level stays
            m_listData[t].splice(m_listData[t].end(), m_listSelOrg);
            // Objects that report not valid, such as a comment without text, are destroyed before
            // the commit.
            DeleteInvalid(t);
            BackUp();
        }
    } else if (!((m_nTmpFlags & TMP_MODIFIED) && m_listData[t].empty())) {
        ClearSelectStus(t);
        DeleteInvalid(t);
        BackUp();
    }
    // Every branch ends with the flags at 0, so the next SetSel or AddData is accepted.
    m_nTmpFlags = 0;
}

void CQarnDoc::RestoreSel() {
    while (!m_listSelOrg.empty()) {
        auto it = m_listSelOrg.begin();
        // The level holds the absolute generation the object came from. If that generation has
        // since been merged into the base, it goes to the base instead: level 0 with base 2
        // returns to slot 2.
        const int g = std::max((*it)->GetLevel(), m_nBase);
        (*it)->SetLevel(0);
        (*it)->SetStatus(0);
        CQarnObjList& to = m_listData[g & 3];
        to.splice(to.end(), m_listSelOrg, it);
    }
}

bool CQarnDoc::DuplicateBackUp() {
    // The copies go into the temporary slot in the order of the originals, so a single selection's
    // copy is the front element.
    CQarnObjList& tmp = GetTmpList();
    if (!tmp.empty()) {
        Trace(" Destination is not EMPTY. ", "CQarnDoc::DuplicateBackUp()");
        // Refused when copies already float, so a selection is never duplicated twice into the
        // same slot.
        return false;
    }
    for (auto& obj : m_listSelOrg) {
        std::unique_ptr<CQarnObj> copy = obj->Duplicate();
        if (!copy) {
            Trace(" Out of memory.", "CQarnDoc::DuplicateBackUp()");
            // Copies made before the failure stay in the slot; callers drop them through
            // AbandonSelection.
            return false;
        }
        tmp.push_back(std::move(copy));
    }
    return true;
}

void CQarnDoc::AbandonSelection() {
    GetTmpList().clear();
    RestoreSel();
    m_nTmpFlags = 0;
}

void CQarnDoc::DeleteInvalid(int slot) {
    if (slot < 0 || slot > 3) {
        Trace("Range Error", "CQarnDoc::DeleteInvalid()");
        return;
    }
    std::erase_if(m_listData[slot], [](const auto& obj) { return !obj->IsValid(); });
}

void CQarnDoc::ClearSelectStus(int slot) {
    if (slot < 0 || slot > 3) {
        Trace("Range Error", "CQarnDoc::ClearSelectStus()");
        return;
    }
    for (auto& obj : m_listData[slot]) obj->SetStatus(0);
}

void CQarnDoc::SetTmpModified() {
    SetModifiedFlag();
    m_nTmpFlags |= TMP_MODIFIED;
}

// ---------------------------------------------------------------------------------------
// Selection and new objects

CPoint CQarnDoc::GridOrigin(const CRect& area) {
    // Up to the next multiple of 10 for positive values (division truncates toward zero).
    return CPoint{(area.left + 9) / 10 * 10, (area.top + 9) / 10 * 10};
}

// The level is stored as the absolute generation m_nBase + n, so RestoreSel and Undo find the
// right slot even after the ring has turned.
void CQarnDoc::MoveToSelOrg(CQarnObjList& from, CQarnObjList::iterator it, int n, int status) {
    (*it)->SetLevel(m_nBase + n);
    (*it)->SetStatus(status);
    m_listSelOrg.splice(m_listSelOrg.end(), from, it);
}

// Selects every live object on the edit layer that the rectangle touches, across all generations
// from oldest to newest, and floats copies of them; returns how many.
int CQarnDoc::SetSel(const CRect& rect) {
    if (m_nTmpFlags) {
        Trace("Temporary data is not empty.", "CQarnDoc::SetSel(CRect*)");
        return 0;
    }
    int count = 0;
    CRect area{};
    for (int n = 0; n <= m_nDepth; ++n) {
        CQarnObjList& list = m_listData[GenSlot(n)];
        for (auto it = list.begin(); it != list.end();) {
            // The iterator is advanced first because MoveToSelOrg splices the current element out
            // of this list.
            auto cur = it++;
            CQarnObj& obj = **cur;
            if (obj.IsDeleted() || obj.GetLayer() != m_nEditLayer) continue;
            if (obj.TestRect(rect) == 0) continue;
            if (count == 0)
                area = obj.GetArea();
            else
                UniteRect(area, obj.GetArea());
            MoveToSelOrg(list, cur, n, OBJ_SELECTED);
            ++count;
        }
    }
    // Duplication runs before the count check; with nothing selected it copies nothing and only
    // checks that the slot is empty.
    if (!DuplicateBackUp()) {
        AbandonSelection();
        return 0;
    }
    if (count == 0) {
        m_nTmpFlags = 0;
        return 0;
    }
    m_rcTmpArea = area;
    // One object floats with its own reference point as origin. Several float with the area's
    // top-left rounded up to a multiple of 10: left 23, top 40 gives (30, 40).
    if (count == 1) {
        m_nTmpFlags = TMP_SINGLE;
        m_ptTmpOrg = GetTmpList().front()->GetRefPoint();
    } else {
        m_nTmpFlags = TMP_SEVERAL;
        m_ptTmpOrg = GridOrigin(area);
    }
    m_nTmpFlags |= TMP_SELECTION;
    return count;
}

int CQarnDoc::SetSel(CPoint pt) {
    if (m_nTmpFlags) {
        Trace("Temporary data is not empty.", "CQarnDoc::SetSel(CPoint*)");
        return 0;
    }
    // Starting below any weight lets the first hit win its first comparison.
    int best = -1;
    int bestGen = 0;
    CQarnObjList::iterator bestIt;
    for (int n = 0; n <= m_nDepth; ++n) {
        CQarnObjList& list = m_listData[GenSlot(n)];
        for (auto it = list.begin(); it != list.end(); ++it) {
            const CQarnObj& obj = **it;
            if (obj.IsDeleted() || obj.GetLayer() != m_nEditLayer) continue;
            const int h = obj.HitTest(pt, HITMODE_TEXTS);
            // Strictly greater: of equal weights the one found first wins.
            if (h != 0 && (h & HIT_WEIGHT_MASK) > best) {
                best = h & HIT_WEIGHT_MASK;
                bestGen = n;
                bestIt = it;
            }
        }
    }
    if (best < 0) {
        m_nTmpFlags = 0;
        return 0;
    }
    // The reference stays usable after the splice, because splicing relinks the list element
    // without moving the object.
    CQarnObj& obj = **bestIt;
    MoveToSelOrg(m_listData[GenSlot(bestGen)], bestIt, bestGen, OBJ_SELECTED);
    m_ptTmpOrg = obj.GetRefPoint();
    m_rcTmpArea = obj.GetArea();
    m_nTmpFlags = TMP_SINGLE | TMP_SELECTION;
    // Here the flags are set before duplication; on failure AbandonSelection resets them to 0.
    if (!DuplicateBackUp()) {
        AbandonSelection();
        return 0;
    }
    return 1;
}

bool CQarnDoc::AddData(std::unique_ptr<CQarnObj> obj) {
    if (m_nTmpFlags) {
        Trace("Error TmpData is not void. ", "CQarnDoc::AddData()");
        return false;
    }
    // The origin and area are read before the move, while obj still owns the object.
    m_ptTmpOrg = obj->GetRefPoint();
    m_rcTmpArea = obj->GetArea();
    GetTmpList().push_back(std::move(obj));
    m_nTmpFlags = TMP_SINGLE | TMP_NEW;
    return true;
}

// ---------------------------------------------------------------------------------------
// Edits of the temporary data

void CQarnDoc::MoveTmpData(CSize d) {
    CQarnObjList& tmp = GetTmpList();
    if (tmp.empty()) return;
    // Every floating object moves, then the origin and area are shifted by the same offset instead
    // of being recomputed.
    for (auto& obj : tmp) obj->Move(d);
    m_ptTmpOrg.x += d.cx;
    m_ptTmpOrg.y += d.cy;
    m_rcTmpArea.left += d.cx;
    m_rcTmpArea.right += d.cx;
    m_rcTmpArea.top += d.cy;
    m_rcTmpArea.bottom += d.cy;
    SetTmpModified();
}

void CQarnDoc::MoveTmpData(CPoint offset) {
    MoveTmpData(CSize{offset.x, offset.y});
}

void CQarnDoc::RotateTmp() {
    CQarnObj* obj = GetTmpObj();
    // Only a single floating object whose kind allows rotation is rotated; otherwise nothing
    // changes and nothing is marked modified.
    if (!obj || !(obj->GetEditCaps() & CAP_ROTATE)) return;
    obj->Rotate();
    m_ptTmpOrg = obj->GetRefPoint();
    m_rcTmpArea = obj->GetArea();
    SetTmpModified();
}

void CQarnDoc::MirrorTmp() {
    CQarnObj* obj = GetTmpObj();
    if (!obj || !(obj->GetEditCaps() & CAP_MIRROR)) return;
    obj->Mirror();
    m_ptTmpOrg = obj->GetRefPoint();
    m_rcTmpArea = obj->GetArea();
    SetTmpModified();
}

void CQarnDoc::MirrorTmpAll() {
    CQarnObjList& tmp = GetTmpList();
    if (tmp.empty()) return;
    // The axis lies on a multiple of 5 (both divisions truncate toward zero).
    int x = (m_rcTmpArea.left + m_rcTmpArea.right) / 2;
    // Example: left 13 and right 40 give 26, which rounds to the nearest multiple of 5, here 25.
    x = (x + 2) / 5 * 5;
    bool first = true;
    CRect area{};
    for (auto& obj : tmp) {
        obj->MirrorAt(x);
        if (first)
            area = obj->GetArea();
        else
            UniteRect(area, obj->GetArea());
        first = false;
    }
    m_rcTmpArea = area;
    // The origin follows the same rule as SetSel: the reference point for one object, the rounded
    // grid origin for several.
    m_ptTmpOrg = tmp.size() == 1 ? tmp.front()->GetRefPoint() : GridOrigin(area);
    SetTmpModified();
}

bool CQarnDoc::AttributeTmp() {
    // A part's attributes reach this drawing's pin-number table.
    CQarnObj* obj = GetTmpObj();
    // A cancelled or refused attribute change leaves the origin, area and flags as they were.
    if (!obj || !obj->Attribute(m_services, GetPartData())) return false;
    m_ptTmpOrg = obj->GetRefPoint();
    // The attributes may have changed the object's size (a longer text): keep the area
    // right, a later copy clips to it.
    m_rcTmpArea = obj->GetArea();
    SetTmpModified();
    return true;
}

bool CQarnDoc::SetTmpLayer(int layer) {
    CQarnObjList& tmp = GetTmpList();
    if (tmp.empty()) return false;
    for (auto& obj : tmp) obj->SetLayer(layer);
    SetTmpModified();
    return true;
}

void CQarnDoc::DelTmpData() {
    CQarnObjList& tmp = GetTmpList();
    if (tmp.empty()) return;
    // New objects are simply destroyed. A selection's originals are flagged deleted and moved into
    // the emptied slot, and BackUp opens that slot as a generation, so the deletion can be undone.
    tmp.clear();
    if (m_nTmpFlags & TMP_SELECTION) {
        for (auto& obj : m_listSelOrg) obj->SetStatus(OBJ_DELETED);
        tmp.splice(tmp.end(), m_listSelOrg);
        BackUp();
    }
    m_nTmpFlags = 0;
}

void CQarnDoc::Undo() {
    // A floating selection or floating new data is undone first, without touching the generations.
    if (m_nTmpFlags & (TMP_SELECTION | TMP_NEW)) {
        GetTmpList().clear();
        if (m_nTmpFlags & TMP_SELECTION) RestoreSel();
        m_nTmpFlags = 0;
        return;
    }
    if (m_nDepth == 0) return;
    // The part data is told about the drop before the generation's objects are destroyed or
    // returned.
    if (m_pPartData) m_pPartData->GenerationUndone(m_nBase + m_nDepth);
    CQarnObjList& newest = m_listData[GenSlot(m_nDepth)];
    while (!newest.empty()) {
        auto it = newest.begin();
        if (!(*it)->IsDeleted()) {
            newest.erase(it);  // made by the step being undone
            continue;
        }
        // Deleted objects go back by the same rule as in RestoreSel.
        const int g = std::max((*it)->GetLevel(), m_nBase);
        (*it)->SetLevel(0);
        (*it)->SetStatus(0);
        CQarnObjList& to = m_listData[g & 3];
        to.splice(to.end(), newest, it);
    }
    // The emptied slot becomes the temporary slot again, since TmpSlot lies one past the newest
    // generation.
    --m_nDepth;
}

// ---------------------------------------------------------------------------------------
// Queries

bool CQarnDoc::CanUndo() const {
    return m_nDepth > 0 || (m_nTmpFlags & (TMP_SELECTION | TMP_NEW));
}

bool CQarnDoc::CanAttribute() {
    CQarnObj* obj = GetTmpObj();
    // Refused during a drag selection, where only the picked line ends move.
    return obj && !(m_nTmpFlags & TMP_DRAG) && (obj->GetEditCaps() & CAP_ATTRIBUTE);
}

bool CQarnDoc::CanRotate() {
    CQarnObj* obj = GetTmpObj();
    return obj && !(m_nTmpFlags & TMP_DRAG) && (obj->GetEditCaps() & CAP_ROTATE);
}

bool CQarnDoc::CanMirror() {
    CQarnObj* obj = GetTmpObj();
    return obj && !(m_nTmpFlags & TMP_DRAG) && (obj->GetEditCaps() & CAP_MIRROR);
}

bool CQarnDoc::CanEditTmpAll() {
    // Allowed only when a selection or new data floats as something other than a single object.
    return !GetTmpObj() && (m_nTmpFlags & (TMP_SELECTION | TMP_NEW)) && !(m_nTmpFlags & TMP_DRAG);
}

int CQarnDoc::IsOnTmpData(CPoint pt) {
    if (m_nTmpFlags == 0) return 0;
    CQarnObj* obj = GetTmpObj();
    // A single object answers with its own hit parts; several objects, or a drag selection, answer
    // only with the shared area.
    if (obj && !(m_nTmpFlags & TMP_DRAG)) {
        const int h = obj->HitTest(pt, HITMODE_TEXTS | HITMODE_AREA);
        int result = 0;
        if (h & HIT_BODY) result |= 1;
        if (h & HIT_NAME) result |= 2;
        if (h & HIT_REF) result |= 4;
        return result;
    }
    return CQarnObj::PtInArea(pt, m_rcTmpArea) ? 1 : 0;
}

int CQarnDoc::HitTestTmpData(CPoint pt, CRect& body, CRect& name, CRect& ref, int mul, int div) {
    if (m_nTmpFlags == 0) return 0;
    CQarnObj* obj = GetTmpObj();
    if (obj && !(m_nTmpFlags & TMP_DRAG)) {
        const int h = obj->HitTestArea(body, name, ref, pt, mul, div, HITMODE_TEXTS | HITMODE_AREA);
        // The name and reference are checked before the body, so a text lying over the body is the
        // one picked.
        if (h & HIT_NAME) return 2;
        if (h & HIT_REF) return 4;
        if (h & HIT_BODY) return 1;
        return 0;
    }
    return CQarnObj::PtInArea(pt, m_rcTmpArea) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// Sheet size

void CQarnDoc::SetSheetSize(int index, CSize* pSize) {
    static constexpr CSize kStandard[5] = {
        {640, 400}, {1000, 750}, {1600, 1200}, {2000, 1500}, {3000, 2000}};
    // A bad index without a user size falls back to the first standard size and leaves a trace.
    if (!pSize && (index < 0 || index > 4)) {
        Trace("Range error ", "CQarnDoc::SetSheetSize");
        index = 0;
    }
    // pSize cannot be null here, because such an index was reset above. Each side is clamped, so
    // 7000 by 100 becomes 5000 by 400, stored under index 255.
    if (index >= 5) {
        m_nSheetSize = 255;
        m_sizeSheet.cx = std::clamp(pSize->cx, 640, 5000);
        m_sizeSheet.cy = std::clamp(pSize->cy, 400, 3000);
        return;
    }
    // A negative index that comes with a size is taken as 0.
    if (index < 0) index = 0;
    m_nSheetSize = index;
    m_sizeSheet = kStandard[index];
    // For a standard sheet, the chosen size is written back to the caller.
    if (pSize) *pSize = m_sizeSheet;
}

int CQarnDoc::GetSheetSize(CSize* pSize) const {
    if (pSize) *pSize = m_sizeSheet;
    return m_nSheetSize;
}
