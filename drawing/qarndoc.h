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
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/docpartdata.h"
#include "drawing/qarnobj.h"

class CDocServices;

namespace platform {
class Profile;
}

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
    // The services outlive the document.
    explicit CQarnDoc(CDocServices& services);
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
    // The whole drawing (area and origin null) or a clipboard section of the temporary data
    // (area relative to the origin; the caller writes the end byte 0xFF after it). A drawing
    // file commits the floating data first and leaves out what lies wholly outside the sheet
    // less a 10-unit border. False when an object's record could not be written.
    bool WriteQX2(CQarnFile& file, const CRect* pArea, const CPoint* pOrigin);
    // One list in list order; the file's version code must be set (WriteQX2 does).
    bool WriteObjects(CQarnObjList& list, CQarnFile& file, const CPoint* pOrigin);
    // Loads into an empty document (origin null) or reads a clipboard stream into the empty
    // temporary list, shifted by the origin and put on the edit layer. False for a stream that
    // is not a drawing or is damaged; the objects read before the damage stay.
    bool ReadQX2(CQarnFile& file, const CPoint* pOrigin);
    // How much the last ReadQX2 took: the bytes up to the end of the last good record (0 when
    // the version byte or header was refused) and the objects kept.
    std::size_t GetReadBytes() const { return m_nReadBytes; }
    int GetReadObjects() const { return m_nReadObjects; }
    // Parts the drawing file holds but its loading left out, their library entry missing; a
    // save would lose them. Counted by every read, reset when a drawing is opened and when a
    // save the user confirmed has dropped them.
    int GetMissingPartCount() const { return m_nMissingParts; }
    // The library part names of those parts, each once, in the order the opening met them
    // (CP932); emptied with the count.
    const std::vector<std::string>& GetMissingPartNames() const { return m_missingPartNames; }
    // The version code the document's next save is written under: set by loading, moved on by
    // saving (0 for a new drawing).
    int GetDataVersion() const { return m_nDataVersion; }
    void SetDataVersion(int version) { m_nDataVersion = version; }

    // --- Loading and saving (the document handling of the class library) ---
    // Empties the document and reads the sheet size from the settings.
    bool OnNewDocument();
    // Empties the document and loads the file. A file that is no drawing or cannot be read
    // fails with a message; a damaged one opens with what could be read and a message saying
    // how much that was.
    bool OnOpenDocument(const std::string& path);
    // The last OnOpenDocument found the file damaged and opened only what it could read.
    bool IsReadInPart() const { return m_bReadInPart; }
    // Writes the drawing to the file (temporary file renamed over it), then empties the
    // document and reads the written bytes back. When the write fails, the document and the
    // old file stay as they were, a message says so, and the result is false.
    bool OnSaveDocument(const std::string& path);
    // The same into a named stream opened in a form of its own (an automatic backup, a save
    // that carries a back annotation).
    bool OnSaveDocument(CQarnFile& file);
    // The forms of a copy of the drawing (WriteCopy).
    enum class ECopyForm {
        Drawing,        // a normal drawing file with its side-file records (backups, packing)
        HandOver,       // "tmp.drw" for the parts list: hand-over records, one section
        HandOverPages,  // "tmp.drw" for the net programs: one section per page, 0 to 29
    };
    // Writes the drawing as the last commit left it to the file (temporary file renamed over
    // it) and changes nothing of the document: floating objects stay floating (the originals
    // of a floating selection are written, not their moved copies), the undo history, the
    // modified flag, the version code and the drawing's own path stay. Nothing else is
    // written: a hand-over's pin-number table and name go with it through the editor shell's
    // hand-over (editor/shell/handovercopy.h). False, without a message, when the file cannot
    // be written, with errno saying why (0 where the drawing could not be made into bytes).
    [[nodiscard]] bool WriteCopy(const std::string& path, ECopyForm form);
    // The same copy into the stream `file`, in memory: its name says where it is meant to go,
    // and nothing is written to the disk. False when the drawing could not be written whole
    // (a side file too large for its record, which the parts have said).
    [[nodiscard]] bool WriteCopy(CQarnFile& file, ECopyForm form);
    // Closing a drawing window: empties the document.
    void OnCloseDocument() { DeleteContents(); }
    // Stores (bStoring) into a named file or loads from it; see the two operations above.
    bool Serialize(CQarnFile& file, bool bStoring);
    // Commits floating data, destroys every object, clears the undo history and the modified
    // flag, deletes the numbering tables "*.por" and, unless a window was just made for the
    // document, counts "openf.opn" down.
    void DeleteContents();
    // A drawing window has just been made for the document: its first emptying (before the
    // new or opened drawing is filled in) does not count "openf.opn" down.
    void SetNewFrame(bool newFrame) { m_bNewFrame = newFrame; }
    // Called after a save's reload (not after an automatic backup's): the editor's document
    // redraws its views.
    virtual void UpdateAllViews() {}

    // Sheet size settings (drawing/drawingsettings.h): the index, and the user size clamped
    // into *pSize.
    static int LoadSheetSize(const platform::Profile& profile, CSize* pSize);
    static int LoadSheetSize(CSize* pSize);
    // Writes SheetSize, and SheetSizeX / SheetSizeY when a size is given; false when a key could
    // not be written (the keys after it are not tried).
    [[nodiscard]] static bool SaveSheetSize(platform::Profile& profile, int index,
                                            const CSize* pSize);

    // --- Clipboard ---
    // Copies the temporary data: bitmap 0 as a clipboard stream in the private format, else as
    // a picture through the DIB writer. The stream carries the copy command's version byte "g",
    // or "f" without copyVersion (a cut). Replaces the clipboard content; true when it did.
    bool Copy(int bitmap, bool copyVersion = true);
    // Copy (written with the version byte "f"), and only when that succeeded, delete the
    // temporary data.
    bool Cut();
    // The private format's id when the clipboard holds it, else 1 for text, else 0.
    unsigned CanPaste() const;
    // Pastes the clipboard at the origin as floating new objects. Text lines become labels
    // (kind 4), tags (kind 5) or comments (any other kind). Damaged drawing data pastes
    // nothing and says so. True when something floats afterwards.
    bool Paste(CPoint origin, int kind);
    // Plain CP932 text, one object per line (see Paste). With an origin into the empty
    // temporary list on the edit layer, else into generation 0 of an empty document at (0, 0).
    bool ReadText(CQarnFile& file, int kind, const CPoint* pOrigin);
    // Renders the objects of the list within the area into the file as a packed 1-bit
    // device-independent bitmap; the editor's first view provides it.
    using CDibWriter = std::function<bool(CQarnFile& file, CQarnObjList& list, const CRect& area)>;
    void SetDibWriter(CDibWriter writer) { m_dibWriter = std::move(writer); }

    // --- Services ---
    // What the document asks of the program; its objects' Attribute and its parts' data reach
    // the user through them too.
    CDocServices& Services() const { return m_services; }

    // --- Placed parts ---
    // What placed parts keep for this drawing (numbering tables, pin-number table): made on
    // first use through the services' part kind; null without one.
    CDocPartData* GetPartData();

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
    // The version byte of a write into the file; moves the document's version code on as the
    // byte says.
    std::uint8_t ChooseVersionByte(const CQarnFile& file);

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
    // The version byte and header of a drawing stream (the header's 59 bytes).
    using CStreamHeader = std::array<std::uint8_t, 59>;
    bool WriteDrawingSections(CQarnFile& file, bool selectionOriginals);
    // The steps of ReadQX2, in calling order.
    CQarnObjList* ReadTarget(const CPoint* pOrigin);
    bool ReadStreamHeader(CQarnFile& file, const CPoint* pOrigin, std::uint8_t& first,
                          CStreamHeader& header);
    bool ReadRecords(CQarnFile& file, const CPoint* pOrigin, CQarnObjList& target);
    void KeepSheetAndVersion(const CQarnFile& file, std::uint8_t first,
                             const CStreamHeader& header);
    void SetPastedArea(CPoint origin, const CStreamHeader& header, const CQarnObjList& target);
    // An empty object of the record type's kind: the placed part from the services' part kind,
    // the other kinds from the record-type table.
    std::unique_ptr<CQarnObj> CreateObject(int recordType) const;

    CDocServices& m_services;

    std::unique_ptr<CDocPartData> m_pPartData;
    bool m_bModified = false;
    int m_nDataVersion = 0;
    std::size_t m_nReadBytes = 0;
    int m_nReadObjects = 0;
    int m_nMissingParts = 0;
    std::vector<std::string> m_missingPartNames;
    bool m_bReadInPart = false;
    bool m_bNewFrame = false;
    CDibWriter m_dibWriter;
};
