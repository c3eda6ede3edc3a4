// The document of one schematic sheet: it owns every drawing object and implements the
// editing model the view drives.
//
// The drawing lives in up to three generations held in a ring of four lists; the slot after
// the newest generation holds the temporary data (floating objects). The drawing shown and
// saved is the union of the generations less the objects flagged deleted. Each edit step
// opens a new generation holding the objects it created and, flagged deleted, the objects
// it replaced; undo throws the newest generation away and returns the flagged objects. When
// a fourth generation would be needed the two oldest are merged, so at most two steps can
// be undone.
//
// Ownership: every object is owned by exactly one of the ring's lists, m_listSelOrg, or (for
// the time of one drag selection) an entry of m_listDragJunc. Objects move between them
// without being copied; list order is kept because the drawing file and every netlist
// written from it follow it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/qarnobj.h"

// Temporary-data flags (m_nTmpFlags); 0 = nothing floats.
enum : int {
    TMP_SEVERAL = 0x1,
    TMP_SINGLE = 0x2,     // GetTmpObj returns the one object
    TMP_SELECTION = 0x4,  // copies of selected objects; the originals wait in m_listSelOrg
    TMP_NEW = 0x8,        // placed or pasted objects without counterparts in the drawing
    TMP_MODIFIED = 0x10,
    TMP_DRAG = 0x20,  // made by the drag selection: only picked line ends move
};

class CQarnDoc {
public:
    CQarnDoc();
    CQarnDoc(const CQarnDoc&) = delete;
    CQarnDoc& operator=(const CQarnDoc&) = delete;
    virtual ~CQarnDoc();

    // --- Generations and temporary data ---
    // Generation n (0 = oldest .. GetDepth() = newest); null when n is out of range. The
    // stream reader fills generation 0 of an empty document through it.
    CQarnObjList* GetDataList(int n);
    CQarnObjList& GetTmpList();
    CQarnObj* GetTmpObj();
    int GetTmpFlags() const { return m_nTmpFlags; }
    CPoint GetTmpOrigin() const { return m_ptTmpOrg; }
    CRect GetTmpArea() const { return m_rcTmpArea; }
    int GetBase() const { return m_nBase; }
    int GetDepth() const { return m_nDepth; }
    // The selected objects as they stood before the edit, while their copies float.
    const CQarnObjList& GetSelOrgList() const { return m_listSelOrg; }

    void BackUp();
    void FixTmpData();
    bool DuplicateBackUp();
    void RestoreSel();
    void DeleteInvalid(int slot);
    void ClearSelectStus(int slot);
    void SetTmpModified();
    // The floating area, after an edit that changed the single floating object's size.
    void SetTmpArea(const CRect& area) { m_rcTmpArea = area; }

    // --- Selection and new objects ---
    int SetSel(const CRect& rect);
    int SetSel(CPoint pt);
    // Drag selection: wires leading out of the rect follow at their inner end. Returns the
    // number of selected objects, 0 when nothing was selected or something already floats,
    // -1 on failure (the drawing is then as it was, cut wires aside).
    int SetDrag(const CRect& rect);
    int SetDragAt(CPoint pt);
    // The object becomes the temporary data (flags 10). Refused while something floats: the
    // object is then destroyed, so a caller keeps no pointer to it after a false result.
    bool AddData(std::unique_ptr<CQarnObj> obj);

    // --- Edits of the temporary data ---
    void MoveTmpData(CSize offset);
    void MoveTmpData(CPoint offset);
    void RotateTmp();
    void MirrorTmp();
    void MirrorTmpAll();
    bool AttributeTmp();
    bool SetTmpLayer(int layer);
    void DelTmpData();
    void Undo();

    // --- Queries for the view ---
    bool IsTmpSelection() const { return (m_nTmpFlags & (TMP_SELECTION | TMP_NEW)) != 0; }
    bool CanUndo() const;
    bool CanAttribute();
    bool CanRotate();
    bool CanMirror();
    bool CanEditTmpAll();
    // 0, or 1 body / 2 name text / 4 reference text (bits may combine for a single object).
    int IsOnTmpData(CPoint pt);
    // One of 2 (name), 4 (reference), 1 (body), else 0; the part's areas are copied out.
    int HitTestTmpData(CPoint pt, CRect& body, CRect& name, CRect& ref, int mul, int div);

    // --- Drawing stream ---
    // The whole drawing (area and origin null) or a clipboard section of the temporary data.
    bool WriteQX2(CQarnFile& file, const CRect* pArea, const CPoint* pOrigin);
    bool WriteObjects(CQarnObjList& list, CQarnFile& file, const CPoint* pOrigin);
    // Loads into an empty document (origin null) or reads a clipboard stream into the empty
    // temporary list, shifted by the origin.
    bool ReadQX2(CQarnFile& file, const CPoint* pOrigin);

    // --- Document state ---
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    // Index 0..4 a standard sheet, 255 a user size (clamped to 640..5000 × 400..3000).
    void SetSheetSize(int index, CSize* pSize);
    int GetSheetSize(CSize* pSize) const;
    int m_nSheetSize = 1;
    CSize m_sizeSheet{1000, 750};
    std::uint16_t m_wLayerMask = 0xFF;
    int m_nEditLayer = 0;
    int m_bHighLightEditLayer = 0;

protected:
    int TmpSlot() const { return (m_nBase + m_nDepth + 1) & 3; }
    int GenSlot(int n) const { return (m_nBase + n) & 3; }
    // Takes an object out of generation n into m_listSelOrg with the given status and level.
    void MoveToSelOrg(CQarnObjList& from, CQarnObjList::iterator it, int n, int status);
    // Drops the copies of a selection whose duplication failed part-way and gives the
    // selected objects back, so that no later commit deletes an original without its copy.
    void AbandonSelection();
    static CPoint GridOrigin(const CRect& area);

    // Wire dragging, in calling order.
    void SelectJuncForDrag(const CRect& rect);
    bool SelectWireForDrag(const CRect& rect);
    void SelectObjForDrag(const CRect& rect);
    bool SelectWireForDrag2(const CRect& rect);
    void ClearNeedScanWire();
    void ReleaseDragJunc();
    void MarkWireEndsAt(CPoint pt);
    // Selecting during a drag: into m_listSelOrg, area grows, count grows.
    void SelectForDrag(std::unique_ptr<CQarnObj> obj, int level, int status);
    bool CutWireForDrag(CQarnObjList& list, CQarnObjList::iterator it, int n, int test,
                        const CRect& rect);

    std::array<CQarnObjList, 4> m_listData;
    int m_nBase = 0;
    int m_nDepth = 0;
    CQarnObjList m_listSelOrg;
    int m_nTmpFlags = 0;
    CPoint m_ptTmpOrg{};
    CRect m_rcTmpArea{};

    // A junction gathered by the drag selection: the entry owns it until it is selected,
    // then it is owned by m_listSelOrg and the entry only refers to it.
    struct CDragJunc {
        CQarnObj* pJunc;
        std::unique_ptr<CQarnObj> held;
    };
    std::vector<CDragJunc> m_listDragJunc;
    // Selected objects with connection points whose area is not wholly inside the drag rect;
    // references into m_listSelOrg.
    std::vector<CQarnObj*> m_listNeedScanWire;
    int m_nDragCount = 0;

private:
    bool m_bModified = false;
};
