// What placed parts keep per drawing: the reference-numbering tables with their state, and the
// pin-number table. Each document has its own (CQarnDoc::GetPartData), so two drawings number
// independently and never show each other's pin swaps.
//
// The numbering, as the editing view drives it:
//   placement   the left press with nothing floating clears the row-pending flag
//               (ClearRowPending); the part selection dialog opens rows when the user changes
//               either list (OpenRows); PlacePart binds the new part (Bind, with the prefix the
//               user typed, if any) and lets it float;
//   paste       after the clipboard brought exactly one part, NumberPastedPart gives it the
//               next free reference (a power symbol keeps its own);
//   fix         every tool command, FinishOperation, EndFloating and the left press that fixes
//               floating data set the request flags (RequestCommit), draw, then Commit, then
//               the document fixes the floating data (CQarnDoc::FixTmpData);
//   undo        nothing to do: a commit keeps the tables as they stood before it, and undoing
//               the generation that its fix opened puts them back (through CDocPartData).
// A commit advances the tables only for a placed or pasted part that is still floating,
// carries the reference the numbering gave it, and has not been committed yet.
//
// Numbers are handed out free: a new package never gets a number that a part row holds for a
// package in progress or that a part of the drawing carries.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "drawing/docpartdata.h"
#include "parts/pinnumbertable.h"
#include "parts/refnumbertables.h"

class CDocMessageSink;
class CQarnDoc;
class CQarnPart;
class CPartIndex;

// The numbering state beside the tables.
struct RefNumberState {
    // 0 after the tables were reset; 1 once numbering has started or tables were read. Only a
    // reset clears it: otherwise the next binding would start the tables again at 1.
    bool m_bInitialised = false;
    // The next binding may open a new part row (a new placement session).
    bool m_bRowPending = false;
    // Library name of the part placed or pasted last (CP932); after a read, the name of the
    // last part row.
    std::string m_strFloatingPartName;
    // Block (0-based) and number of the last binding; the reference it made.
    int m_nCurrentBlock = 0;
    int m_nCurrentNumber = 1;
    std::string m_strLastRef;
    // The prefix of the last binding or numbered paste, which its commit keeps.
    std::string m_strLastPrefix;
    // A numbered paste waits for its commit.
    bool m_bPastePending = false;
    // The floating part has been committed (EndFloating before a print, then the fix).
    bool m_bCommitted = false;
};

class CPartNumbering : public CDocPartData {
public:
    // `doc` is the drawing whose parts count as in use (null: the tables only).
    explicit CPartNumbering(CQarnDoc* doc = nullptr) : m_pDoc(doc) {}

    RefNumberTables m_Tables;
    RefNumberState m_State;
    CPinNumberTable m_PinTable;

    // The start form of a new drawing window and of the new-from-frame command: empty tables,
    // not initialised, no undo snapshots. The pin-number table stays.
    void Reset();

    // --- Flags the view sets ---------------------------------------------------------------
    // Tool commands, FinishOperation, EndFloating and the left press that fixes floating data,
    // before their final drawing: tables initialised, rows open.
    void RequestCommit();
    // A selection change in a list of the part selection dialog.
    void OpenRows() { m_State.m_bRowPending = true; }
    // The left-button press with nothing floating.
    void ClearRowPending() { m_State.m_bRowPending = false; }

    // --- Placement, paste, commit ---------------------------------------------------------
    // Binds a new part to its library entry: size and pins from the entry, name, default text
    // offsets, no turn or mirror, block and automatic reference. `typedPrefix` (upper case)
    // is the prefix the user typed in the part selection dialog, or empty: it replaces the
    // library's prefix for this part name from now on.
    void Bind(CQarnPart& part, CPartIndex& entry, std::string_view typedPrefix = {});
    // A part that the clipboard brought alone: block and reference of its next free package
    // (or of the package in progress), set once; a power symbol keeps its reference. True
    // when it was numbered (its commit then comes with the fix).
    bool NumberPastedPart(CQarnPart& part);
    // Advances the tables after the floating part, placed or pasted, is fixed: the next block
    // of its package, or the next package. `underPartTool`: the view's current tool is the
    // part placement tool; placed parts are committed only under it, numbered pastes under any.
    void Commit(bool underPartTool);

    // Where the messages about this drawing's tables and side files go: its document's
    // services; standard error for tables of no drawing.
    CDocMessageSink& Messages() const;

    // Whether undo would find tables to restore (for tests and diagnostics).
    bool HasUndoSnapshots() const { return !m_Snapshots.empty() || m_PendingSnapshot.has_value(); }

    // The problem with a prefix typed in the part selection dialog, or nullopt: the rows
    // separate their fields with ':' and ',', so a prefix holding either is refused.
    static std::optional<std::string> PrefixProblem(std::string_view prefix);

    // --- CDocPartData -------------------------------------------------------------------------
    void GenerationOpened(int generation) override;
    void GenerationUndone(int generation) override;
    void GenerationsMerged(int base) override;
    void Emptied() override;
    void LoadStarting(const CQarnFile& file) override;

private:
    // The number `counter` or the next one above it that no part row holds for a package in
    // progress with this prefix and no part of the drawing (other than `self`) carries as
    // prefix + number.
    int FreeNumber(std::string_view prefix, int counter, const CQarnPart* self) const;
    // A part of the drawing other than `self` carries `ref` with block `block`.
    bool BlockInDrawing(const std::string& ref, int block, const CQarnPart* self) const;
    // Calls fn for every part of the drawing (generations and floating data, not deleted)
    // other than `self`.
    template <class Fn>
    void ForEachDrawingPart(const CQarnPart* self, Fn fn) const;
    // Index of the first part row with ",+*@" whose name is `name`, or -1.
    int FindPartRow(std::string_view name) const;
    // Index of the first prefix row of `prefix`, or -1.
    int FindPrefixRow(std::string_view prefix) const;
    // Sets the prefix row to `counter` (appending it when missing).
    void SetPrefixRow(std::string_view prefix, int counter);
    // Raises the prefix row to `counter` when it holds less (appending it when missing).
    void RaisePrefixRow(std::string_view prefix, int counter);
    // Replaces or appends a row; a row that does not fit (99 bytes, 1000 rows with the end
    // row) is refused with a message and the table stays as it is.
    void PutRow(std::vector<std::string>& rows, int index, std::string row);
    // Gives the part its block and reference and notes them for the commit.
    void Assign(CQarnPart& part, const std::string& prefix, int number, int block);
    // The prefix a part of this entry is numbered with; `row` is its part row or -1.
    std::string PrefixOf(const CPartIndex& entry, int row) const;
    // The single floating part that was placed or pasted, or null.
    CQarnPart* FloatingNewPart() const;

    CQarnDoc* m_pDoc;
    // Tables as they stood before the last commit, waiting for the generation its fix opens.
    std::optional<RefNumberTables> m_PendingSnapshot;
    // Tables to restore when a generation is undone, by absolute generation.
    std::map<int, RefNumberTables> m_Snapshots;
    // A full table has been reported; reported once per drawing.
    bool m_bFullReported = false;
};

// The part data of a document (made on first use). A document whose services register no
// part kind has none of its own: it gets NumberingOfNoDrawing.
CPartNumbering& PartNumbering(CQarnDoc& doc);
// The numbering that a drawing's part data is, as a stream, a draw context or the attribute
// command carries it; null (no document's data): NumberingOfNoDrawing.
CPartNumbering& NumberingOf(CDocPartData* data);
// The tables of no drawing, where the callers without a drawing's part data land (a drawing
// whose services register no part kind, a part written or read through a stream that no
// document opened). Process-wide: one stand-in for every such caller, whose tables carry on
// from one call to the next as a drawing's would.
CPartNumbering& NumberingOfNoDrawing();
// The pin-number table of a drawing's part data, or null for none (the parts then show the
// library's numbers).
const CPinNumberTable* PinTableOf(const CDocPartData* data);
