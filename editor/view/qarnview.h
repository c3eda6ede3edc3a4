// The editing view of the schematic editor: one window onto one drawing document. It turns
// commands (and, with its input handlers, mouse and keyboard input) into edits of the
// document and paints the current page of the sheet.
//
// Plain C++: the window reaches it through CViewHost (screen, pointer, cursor, dialogs, other
// windows) and CTimerService (its numbered one-shot timers). The Qt widget that shows it only
// forwards events and copies pixels.
//
// The screen. The view owns its backing image: a client-sized pixel buffer that stands for the
// window's contents. The exclusive-or overlays (floating image, selection frame, rubber band,
// line preview, cross cursor) are drawn into it at once through a client context
// (CClientDC); each overlay has a "shown" flag that always says whether it is on the screen,
// so drawing an overlay a second time erases it. Invalidate only marks a rectangle out of
// date; the host then runs one Flush, which fills the rectangle with the black background,
// clips to it and runs OnPrepareDC and OnDraw there. Scrolling moves the pixels that stay
// visible and repaints the uncovered strip. Painting never changes the drawing, arms only the
// backup timer and writes no file but the drawing-name marker when the loaded name changed.
//
// Units: drawing units (10 to one grid pitch) and device pixels of the zoomed sheet, device =
// units × m_nZoomMul ÷ m_nZoomDiv truncated toward zero; the window shows the device pixels
// from the scroll position on.
//
// The view's state is private, in a few groups (the structs at the end of the class): the
// tool, the pointer and keys, the capture and drag, the overlays, zoom and scroll, the print
// options, the drawing switches and the placement conflict. The members keep their names inside
// their group. What every drawing window shares (grid, snap, cross cursor, the page chosen last
// ...) is the editor's CEditorOptions, which the host hands over.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "drawing/drawmode.h"
#include "drawing/geometry.h"
#include "drawing/qarnobj.h"
#include "editor/view/timerservice.h"
#include "editor/view/viewcommandids.h"
#include "editor/view/viewhost.h"
#include "platform/interaction/commandtarget.h"
#include "platform/raster/backingimage.h"
#include "platform/raster/bitmaps.h"
#include "platform/raster/devicecontext.h"

class CQarnDoc;
class CQarnFile;
class CPrintService;
class CPrintSink;
struct CPrintJob;
struct CPrintLayout;
struct CPrintPage;
class CQarnPart;
class CPartIndex;
class CSetLayer;
namespace platform {
class Profile;
}

// State of the mouse buttons and modifier keys that comes with a mouse event.
enum : unsigned {
    MOUSEKEY_LEFT = 0x1,  // the primary button
    MOUSEKEY_RIGHT = 0x2,
    MOUSEKEY_SHIFT = 0x4,
    MOUSEKEY_CTRL = 0x8,
};

// Keys the view handles: the tool letters are their upper-case ASCII codes 'A' to 'Z'.
enum : int {
    VIEWKEY_OTHER = 0,
    VIEWKEY_ENTER = 0x0D,
    VIEWKEY_SHIFT = 0x10,
    VIEWKEY_PAGEUP = 0x21,
    VIEWKEY_PAGEDOWN = 0x22,
    VIEWKEY_LEFT = 0x25,
    VIEWKEY_UP = 0x26,
    VIEWKEY_RIGHT = 0x27,
    VIEWKEY_DOWN = 0x28,
};

// Filter bits of DrawTmpData.
enum : int {
    DRAWFILTER_ONE_PICKED_END = 0x400,  // only objects with exactly one picked line end
    DRAWFILTER_ALL_PAGES = 0x800,       // no page filter
};

class CQarnView : public CCommandTarget {
public:
    CQarnView(CQarnDoc& doc, CViewHost& host, CTimerService& timers);
    CQarnView(const CQarnView&) = delete;
    CQarnView& operator=(const CQarnView&) = delete;
    ~CQarnView() override;

    CQarnDoc* GetDocument() const { return &m_doc; }
    CViewHost& Host() const { return m_host; }
    CTimerService& Timers() const { return m_timers; }

    // --- Window events (qarnview.cpp, qarnviewscreen.cpp) ---
    // First display of the drawing: options from the settings, backup timer, scroll sizes.
    void OnInitialUpdate();
    // The drawing's file name (without folder) as last read; names the drawing's backup.
    void SetFileName(std::string name) { m_strFileName = std::move(name); }
    // The client area has a new size (pixels).
    void OnSize(int cx, int cy);
    // The posted repaint: draws the out-of-date rectangle of the backing image.
    void Flush();
    // Scrolls by `delta` device pixels, limited to the sheet (the scroll bars and panning).
    // With doScroll 0 it only says whether anything would move. The overlays that a move
    // would tear are erased before and drawn again after.
    bool OnScrollBy(CSize delta, bool doScroll = true);
    // Scrolls to the device position, limited to the sheet, without touching the overlays.
    void ScrollToPosition(CPoint pos);
    CPoint GetScrollPosition() const { return m_zoom.m_ptScroll; }
    CSize GetClientSize() const { return {m_screen.Width(), m_screen.Height()}; }
    CScrollBars GetScrollBars() const;
    // A fired timer.
    void OnTimer(int id);
    // The backing image: what the window shows.
    const platform::raster::BackingImage& Screen() const { return m_screen; }

    // Marks the whole client area, or a client rectangle, for the next flush.
    void Invalidate();
    void Invalidate(const CRect& client);

    // A device context on the backing image prepared with OnPrepareDC: the client context
    // of the handlers' overlays. When it ends, the host is told to show the changed pixels.
    class CClientDC {
    public:
        explicit CClientDC(CQarnView& view);
        ~CClientDC();
        CClientDC(const CClientDC&) = delete;
        CClientDC& operator=(const CClientDC&) = delete;
        operator platform::raster::DeviceContext&() { return m_dc; }
        platform::raster::DeviceContext* operator->() { return &m_dc; }

    private:
        CQarnView& m_view;
        platform::raster::DeviceContext m_dc;
    };

    // --- Mouse (qarnviewmouse.cpp) ---
    // Client points; `keys` the MOUSEKEY_ state that came with the event.
    void OnMouseMove(CPoint point, unsigned keys);
    void OnLButtonDown(CPoint point, unsigned keys);
    void OnLButtonUp(CPoint point, unsigned keys);
    void OnLButtonDblClk(CPoint point, unsigned keys);
    void OnRButtonDown(CPoint point, unsigned keys);
    // The right-button release, then the context menu at the point.
    void OnRButtonUp(CPoint point, unsigned keys);
    void OnContextMenu(CPoint point);
    // One wheel event (120 = one notch); true when it zoomed.
    bool OnMouseWheel(int delta);
    // Puts the cursor position (units) into the status bar.
    void ShowCursorPos();
    // Edge bits of the pointer: 1 left, 2 top, 4 right, 8 bottom; 0 while a text moves.
    int GetAutoScrollDir() const;
    // One scroll step towards the first edge of `dir`, then timer 2 paces the next.
    void AutoScroll(int dir);

    // --- Keyboard (qarnviewkeys.cpp) ---
    // `key` a VIEWKEY_ value or a letter; `repeat` for an auto-repeat; `ctrl` with Ctrl held.
    void OnKeyDown(int key, bool repeat, bool ctrl);
    void OnKeyUp(int key);
    void OnKillFocus();

    // --- Placement (qarnviewplace.cpp) ---
    // Each returns false only when a new object could not be made; a cancelled dialog or a
    // refused wire is done too.
    bool PlaceJunction(platform::raster::DeviceContext& dc);
    bool PlaceEntry(platform::raster::DeviceContext& dc);
    bool PlaceTag(platform::raster::DeviceContext& dc, CPoint point);
    bool PlaceLabel(platform::raster::DeviceContext& dc, CPoint point);
    bool PlaceComment(platform::raster::DeviceContext& dc, CPoint point);
    // Snaps `point` in place and puts the chosen part's reference point on it.
    bool PlacePart(platform::raster::DeviceContext& dc, CPoint& point);
    // From m_ptAnchor over the elbow to m_ptCurrent; refused when it would run through a pin.
    bool PlaceWire(platform::raster::DeviceContext& dc);
    bool PlaceBus(platform::raster::DeviceContext& dc);
    bool PlaceDash(platform::raster::DeviceContext& dc);
    bool PlaceSolidLine(platform::raster::DeviceContext& dc);

    // --- Placement conflict (qarnviewconflict.cpp) ---
    // The floating data against the drawing's pins and parts: 1 a conflict (m_ptConflict1
    // holds the place, m_bConflictSilent is set for a part overlap), 0 none, -1 not tested.
    int TestPlacementConflict();
    // The segment m_ptConflict1-m_ptConflict2 against the rect: 0x50000 first end inside,
    // 0x60000 second end inside (0x70000 both), 0x40000 crossing, 0 apart.
    int LineInRect(const CRect& rect) const;

    // --- Commands (qarnviewcommands.cpp) ---
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;
    static const CCommandTable<CQarnView>& GetCommandTable();

    // Tool commands: choose the tool `id` (a command id of the tool table).
    void OnTool(int id);
    void OnUpdateTool(CCmdUI& ui);
    // Fixes the floating objects into the drawing (with the numbering commit) and ends the
    // operation of the current tool; nothing while the placement-conflict lock is set.
    void FinishOperation(int oldTool, int newTool);
    // Under the placement-conflict lock: shows the refusal (unless the conflict was a silent
    // one) and returns true; the caller then does nothing.
    bool RefusedByConflict();
    // Before a command writes the drawing: floating objects are drawn in their final form and
    // fixed into the drawing with the numbering commit, as a tool change does. Nothing while
    // nothing floats or under the placement-conflict lock (the floating objects then stay out
    // of what is written).
    void CommitFloating();

    // --- Automatic backup (qarnviewbackup.cpp) ---
    // Timer 4: copies every library of [Library] to "Back/LIB/back_<name>" and, while the
    // program has the focus and no mouse operation or modal dialog is under way, the drawing as
    // its last commit left it to "Back/DRW/back_<file name>" (an untitled drawing to
    // "Back/DRW/back_untitled.drw"); the drawing itself is not touched. Then re-arms timer 4
    // with the interval of "timeout.txt".
    void AutoBackup();

    void OnViewZoomIn(int id);
    void OnViewZoomOut(int id);
    void OnUpdateViewZoomIn(CCmdUI& ui);
    void OnUpdateViewZoomOut(CCmdUI& ui);
    void OnViewRefresh(int id);
    void OnViewPartFrame(int id);
    void OnUpdateViewPartFrame(CCmdUI& ui);
    void OnViewGrid(int id);
    void OnUpdateViewGrid(CCmdUI& ui);
    // Find (qarnviewfind.cpp): the floating data is fixed, the find dialog runs, and after a
    // jump the pointer goes to the object jumped to.
    void OnEditFind(int id);

    // --- Edit commands (qarnviewedit.cpp) ---
    // Each acts on the floating data and keeps the screen right around the change: the
    // overlays are erased before it and drawn again after it.
    void OnEditUndo(int id);
    void OnUpdateEditUndo(CCmdUI& ui);
    void OnEditDelete(int id);
    void OnUpdateEditDelete(CCmdUI& ui);
    void OnEditCopy(int id);
    void OnEditCut(int id);
    void OnEditBitmapCopy(int id);
    // Copy, cut and bitmap copy: a selection or new objects float under a selecting or a
    // floating-placement tool.
    void OnUpdateEditCopy(CCmdUI& ui);
    // At the pointer when it is over the view (not within 20 units of the sheet's right or
    // bottom edge), else at the centre of the visible sheet; plain text asks its kind first.
    void OnEditPaste(int id);
    void OnUpdateEditPaste(CCmdUI& ui);
    // With an entry tool both switch the tool's slant and move its marker.
    void OnEditRotate(int id);
    void OnUpdateEditRotate(CCmdUI& ui);
    void OnEditMirror(int id);
    void OnUpdateEditMirror(CCmdUI& ui);
    void OnEditAttribute(int id);
    void OnUpdateEditAttribute(CCmdUI& ui);
    void OnEditAlternate(int id);
    void OnUpdateEditAlternate(CCmdUI& ui);
    void OnViewCrossCursor(int id);
    void OnUpdateViewCrossCursor(CCmdUI& ui);
    // Opens the file that the single floating comment names, relative to the drawing's folder.
    void OnFileOpenCommentFile(int id);
    void OnUpdateFileOpenCommentFile(CCmdUI& ui);

    // --- Pages and jumps (qarnviewpages.cpp) ---
    // Move the floating selection to page 0 .. 7 (commands 32814 .. 32821).
    void OnEditMoveToLayer(int id);
    void OnUpdateEditMoveToLayer(CCmdUI& ui);
    bool CanMoveToLayer(int layer);
    void MoveToLayer(int layer);
    // The modeless page dialog, and its message: CSetLayer::kApply copies its state into the
    // drawing, 1 or CSetLayer::kClose closes its window (after fixing nothing).
    void OnEditSetLayer(int id);
    void OnSetLayerMsg(int wParam);
    CSetLayer& SetLayerDialog() { return *m_pSetLayerDlg; }
    // Another drawing window became the active one: the page dialog's window closes (its
    // object stays for the next opening). The shell calls it when the active view changes.
    void OnActivateView(bool activate);
    // The jump dialog; the pointer follows the view when it jumped.
    void OnViewJump(int id);

    // --- Zoom, scaling, grid and snap (qarnviewzoom.cpp) ---
    // Level -2 .. 2: the ratio 30/10, 20/10, 10/10, 5/10, 5/20.
    void SetZoom(int level);
    // In place: v × numerator ÷ denominator, and back.
    void LogToDevPoint(CPoint& pt) const;
    void LogToDevSize(CSize& size) const;
    void LogToDevRect(CRect& rect) const;
    void DevToLogPoint(CPoint& pt) const;
    void DevToLogSize(CSize& size) const;
    void DevToLogRect(CRect& rect) const;
    // Rounds to the 10-unit grid, or the 5-unit half grid, while snapping is on.
    void SnapToGrid(CPoint& pt) const;
    // The device scroll position that centres the point, limited to the zoomed sheet.
    CPoint CenterOnPoint(CPoint pt) const;
    // Clamps the point to the sheet, centres the view on it and puts the cursor position there.
    void JumpToPoint(CPoint& pt);
    // One zoom step, about the pointer when followCursor and the pointer is over the sheet.
    void ChangeZoom(bool zoomIn, bool followCursor);
    // Framework update: scroll sizes, bitmap-cache drop, pending centring, invalidate.
    void OnUpdate();
    // OnUpdate with the point (units) centred in the window, as a zoom step does.
    void UpdateCentredOn(CPoint pt);
    // Screen: window origin at the scroll position, clipped to the sheet, m_rcPrintArea from
    // the clip box. Printing: left alone.
    void OnPrepareDC(platform::raster::DeviceContext& dc, bool printing = false);
    // The centre of the visible part of the sheet (units).
    CPoint GetViewCenter() const;

    // [Option] keys of the editor's settings file (editor/view/viewsettings.h). A value the
    // file cannot take is reported (SaySettingsNotSaved): the option is in force in this window,
    // but other windows and the next start read the old one.
    static int GetUseCrossCursor();
    static int GetDisplayGrid();
    static int GetDisplayPartFrame();
    static int GetPrintRes();
    void SetUseCrossCursor(int value);
    void SetDisplayGrid(int value);
    void SetDisplayPartFrame(int value);
    void SetPrintRes(int value);
    // Tells the user that a choice just made could not be written to `profile`, naming it.
    void SaySettingsNotSaved(const platform::Profile& profile);

    // --- Painting (qarnviewpaint.cpp, qarnviewoverlay.cpp) ---
    void OnDraw(platform::raster::DeviceContext& dc);
    void DrawGrid(platform::raster::DeviceContext& dc);
    // flags 0x1: screen colours (yellow); else black, for printing.
    void DrawSheetFrame(platform::raster::DeviceContext& dc, DrawMode flags);
    void DrawZoneLetters(platform::raster::DeviceContext& dc, platform::raster::ColorRef colour,
                         int y, DrawMode flags);
    void DrawZoneDigits(platform::raster::DeviceContext& dc, platform::raster::ColorRef colour,
                        int x, DrawMode flags);
    // The objects of the current page; flags 1 on screen, 2 for output. The parts show the
    // pin-number swaps of the document's part data.
    void DrawDocData(platform::raster::DeviceContext& dc, CQarnDoc* pDoc, DrawMode flags);
    // One list, its parts with the pin-number swaps of `partData` (null: the library's
    // numbers); returns the number of objects drawn.
    int DrawTmpData(platform::raster::DeviceContext& dc, CQarnObjList& list, DrawMode mode,
                    int filter, CDocPartData* partData);
    // The floating objects: mode 4 with show 1 or 0 (XOR image on or off), mode 1 (final form),
    // mode 2 (erase in black from the screen; what they covered is painted again at the next
    // flush). The parts show the pin-number swaps of the document's part data; the cached image
    // drawn by PrepareBmpTmpCache shows the library's numbers.
    void DrawTmp(platform::raster::DeviceContext& dc, CQarnDoc* pDoc, DrawMode mode, bool show);
    // The monochrome image of the floating objects for fast moves; true when one was built.
    bool PrepareBmpTmpCache();
    void DrawSelectFrame(platform::raster::DeviceContext& dc, CQarnDoc* pDoc, bool show);
    void DrawRubberBand(platform::raster::DeviceContext& dc, bool show);
    void DrawCrossCursor(platform::raster::DeviceContext& dc, bool show);
    void DrawLinePreview(platform::raster::DeviceContext& dc, bool show);
    // What every object's Draw gets from this view: its drawing switches (m_draw), the
    // editor-wide part-frame option and `partData`, the part data of the drawing whose lists
    // are painted (DrawDocData, DrawTmp). The view's other pictures of single objects (the
    // floating objects' cached image, placement and text previews, the clipboard picture) are
    // drawn without it: their parts show the library's pin numbers.
    CDrawContext DrawContext(CDocPartData* partData = nullptr);

    // --- Printing and bitmap export (qarnviewprint.cpp, qarnviewexport.cpp) ---
    // The print, print-all, preview, print-options and bitmap-export commands.
    void OnFilePrint(int);
    void OnFilePrintAll(int);
    void OnFilePrintPreview(int);
    void OnPrintOptions(int);
    void OnExportBmp(int);
    // The shell's print request: every printed page of the current page, as one job named
    // after the drawing, for the printer the request names (no dialog, none of the guards of
    // the print command). The job draws from this view: it must not outlive it.
    CPrintJob DirectPrintJob();
    // Ends a floating operation before an output or hand-over command: the floating objects
    // are drawn once in their final form and the reference numbering is committed (they stay
    // floating until FinishOperation fixes them). Nothing when nothing floats.
    void EndFloating();
    // The output state: zoom 1:1, no grid and no part frames, the sheet frame, references
    // and part names as the print options say. RestorePrintOptions puts the display back and
    // turns the three print switches on again.
    void LoadPrintOptions();
    void RestorePrintOptions();
    // Draws every printed page of the drawing's current page onto the sink at the resolution
    // of the settings (or the printer's default). False after a message when the layout
    // refuses the device, or when the sink broke the job off.
    bool PrintTo(CPrintSink& sink);
    // The sheet area (units) in black on white paper at one pixel per unit, as printed:
    // the sheet frame when the print options ask for it, the current page's objects.
    platform::raster::MonoBitmap RenderSheetArea(const CRect& area);
    // One printed page: the area rendered, then stretched to the page's size in dots (in the
    // compatible mode the sink stretches it).
    platform::raster::MonoBitmap RenderPrintPage(const CPrintPage& page);
    // The whole sheet as a 1-bit ".bmp" file, written through a temporary file. False when
    // the picture is too large (errno 0) or the file cannot be written (errno says why; the old
    // file then stays).
    [[nodiscard]] bool WriteBmpFile(const std::string& path);
    // The objects of the list within the area (units) as a packed 1-bit picture, drawn in
    // bands of 500 rows from the bottom up, its parts with the library's pin numbers. The caller
    // brackets it with LoadPrintOptions and RestorePrintOptions. False when the area is empty or
    // too large.
    [[nodiscard]] bool WriteDib(CQarnFile& file, CQarnObjList& list, const CRect& area);

private:
    // Exactly one of the two picked-end bits: a wire that a drag stretches.
    static bool HasOnePickedEnd(const CQarnObj& obj);
    // The device sheet size (the zoomed sheet in pixels).
    CSize DeviceSheetSize() const;
    // The scroll position limited to the zoomed sheet and the client size.
    CPoint ClampScroll(CPoint pos) const;
    void SetScrollSizes(CSize total, CSize page, CSize line);
    void RequestFlush();
    void UpdateScrollBars();
    // Marks out of date the client pixels that drawing the list in `mode` with `filter` (and
    // `partData`, as DrawTmpData) paints on the screen.
    void InvalidateDrawn(CQarnObjList& list, DrawMode mode, int filter, CDocPartData* partData);
    // What DrawTmpData does once after objects were drawn: the remembered page and the rotate
    // selector follow the paint.
    void AfterObjectsDrawn();
    // --- The reference numbering as the view drives it (qarnviewnumbering.cpp) ---
    // Before the final drawing of floating data that is to be fixed: the commit is requested.
    void RequestNumberingCommit();
    // The numbering commit that goes with fixing a placed part.
    void CommitNumberingOnFix();
    // A left press with nothing floating: the request and the undo marks are cleared.
    void ClearNumberingOnPress();
    // Binds a new part to its entry with the drawing's next reference.
    void BindNewPart(CQarnPart& part, CPartIndex& entry, const CPartChoice& choice);

    // Client pixels <-> drawing units through the scroll position and the zoom.
    CPoint ClientToUnits(CPoint client) const;
    CPoint UnitsToClient(CPoint units) const;
    // Client pixels -> device pixels of the zoomed sheet (the scroll position added).
    CPoint ClientToDevice(CPoint client) const;
    bool IsInClient(CPoint client) const;
    // The cursor shape for the cursor position and the current operation.
    void UpdateCursorShape();
    // Posts a mouse move at the pointer's current place.
    void PostMouseMove();
    // One scroll line: dir 1 left, 4 right, 2 up, 8 down.
    void ScrollLine(int dir);
    // --- The steps of the mouse handlers (qarnviewmouse.cpp, qarnviewclick.cpp) ---
    // A move: the mouse and cursor positions taken, the cross cursor erased, the position
    // shown in the status bar.
    void TakeMovePoint(platform::raster::DeviceContext& dc, CPoint point);
    // A move: the first that applies of panning, moving a part's text, moving the floating
    // data, stretching the rubber band, stretching a line and moving a marker.
    void FollowPointer(platform::raster::DeviceContext& dc);
    void PanToPointer();
    void MoveFloatingText(platform::raster::DeviceContext& dc);
    void MoveFloating(platform::raster::DeviceContext& dc);
    void StretchRubberBand(platform::raster::DeviceContext& dc);
    void StretchLine(platform::raster::DeviceContext& dc);
    // The elbow direction of a wire or bus from how far m_ptCurrent lies from m_ptAnchor.
    void DecideElbow();
    void MoveMarker(platform::raster::DeviceContext& dc);
    // A move: edge auto-scroll while a drag holds the button.
    void AutoScrollWhileHeld(unsigned keys);
    // A left press with nothing floating: the last click, the page-switch and chain-end marks
    // and the numbering's press marks.
    void NotePressWithNothingFloating(CPoint point);
    // A left press while an operation is open: the capture ends, a move or rubber band ends,
    // a line is laid. True when a refused wire starts again at its start.
    bool EndOperationAtPress(platform::raster::DeviceContext& dc);
    // A left press: the mouse and cursor positions, or the refused wire's start.
    void TakePressPoint(CPoint point, bool restart);
    // What a left press did with the floating data.
    enum class EPressOnFloating {
        Nothing,   // none floats
        PickedUp,  // pressed on it: m_nMoveMode says what moves
        Fixed,     // pressed beside it: fixed into the drawing
        Refused,   // beside it with the select tool under the conflict lock
    };
    EPressOnFloating PressOnFloating(platform::raster::DeviceContext& dc);
    // A left press with a line, selecting or moving operation: the capture and the anchor.
    void StartDrag();
    // A left press of a placing tool, inside the sheet's margin; a press that just fixed
    // floating data places no floating object.
    void PlaceAtCursor(platform::raster::DeviceContext& dc, bool justFixed);
    // A left release while an operation is open: a drag ends, a line keeps following.
    void EndOperationAtRelease(platform::raster::DeviceContext& dc);
    // A left release with the select or part tool: the conflict test sets or clears the lock.
    void LockOnPlacementConflict();
    // --- The steps of the key handler (qarnviewkeys.cpp) ---
    // Without an operation in progress: the zoom keys and the tool letters. False for the
    // other keys.
    bool RunCommandKey(int key);
    // Enter: a left click at the pointer (also the second click of a line that follows it).
    void ClickAtPointer(CPoint pointer);
    // Shift: a left press at the pointer, and the button counts as held until Shift is let go.
    void HoldButtonAtPointer(CPoint pointer);
    // The arrow keys: the pointer one step on (one pixel with Ctrl), the sheet scrolled at the
    // window's edge.
    void MovePointerByArrow(CPoint pointer, int key, bool repeat, bool ctrl);
    CPoint PixelStep(CPoint pointer, int key) const;
    CPoint GridStep(CPoint pointer, int key) const;
    void MovePointerOrScroll(CPoint pointer, CPoint next);
    // The end of a rubber band: a point or area selection, shown floating.
    void FinishRubberBand(platform::raster::DeviceContext& dc);
    // The end of a move of floating data: the image is drawn now if its timer still waits.
    void EndMove(platform::raster::DeviceContext& dc);
    // The end of a drag at a button: a move stops, a rubber band selects. False when the
    // tool draws lines and no move was in progress (the caller ends the line).
    bool EndDrag(platform::raster::DeviceContext& dc);
    void StopAutoScroll();
    // Fixes the floating data: drawn in its final form, the numbering committed, a new
    // generation opened.
    void FixFloating(platform::raster::DeviceContext& dc, DrawMode finalMode = DRAW_SCREEN);
    // The mouse pointer onto the cursor position (after a jump).
    void MovePointerToCursor();
    // A new object on the edit page, fixed at once and drawn in its final form; false when it
    // could not be made.
    bool FixNewObject(platform::raster::DeviceContext& dc, std::unique_ptr<CQarnObj> obj,
                      bool modified);
    template <class T>
    bool LayLine(platform::raster::DeviceContext& dc, CPoint a, CPoint b);
    // Draws one new object of the temporary data in its XOR image and frames it.
    void ShowNewFloating(platform::raster::DeviceContext& dc, CQarnObj& obj);
    // Delete and cut: the floating data is erased from the screen (drawn in black) and its
    // cached image dropped before `take` removes it; `take` returns false when it stays, and
    // it is then shown again.
    void TakeFloating(const std::function<bool()>& take);
    // Runs `edit` on the floating data between erasing its image and frame and drawing them
    // again. The erasing drawing notes whether it drew footprint arcs: `edit` then leaves a
    // part as it is.
    void EditFloating(const std::function<void()>& edit);
    // Rotate and mirror with an entry tool: the other slant, its marker 10 units to the right
    // (or back).
    void SwitchSlant();
    // The start of print and print all: refused while a wire runs through a pin; otherwise the
    // output flag is raised and the floating operation ended and fixed, so that the drawing is
    // printed as it stands. Null when refused or when there is no print service.
    CPrintService* StartPrintCommand();

    // --- The view's state ---

    // The tool (a command id of the tool table) and what placing with it leaves for the next
    // placement.
    struct CToolState {
        int m_nTool = ID_TOOL_SELECT;
        CPoint m_ptMarker;  // units: the junction or entry marker that follows the cursor
        // The tool whose operation fixed the floating data last; a left press forgets it
        // unless the tool is part placement.
        int m_nLastFixTool = 0;
        int m_nLastLibrary = 0;    // the library slot chosen last in the part dialog
        int m_nTextPasteKind = 6;  // what pasted text lines become: 6 comment, 5 tag, 4 label

        bool IsSelect() const { return m_nTool == ID_TOOL_SELECT; }
        bool IsDrag() const { return m_nTool == ID_TOOL_DRAG; }
        bool IsPart() const { return m_nTool == ID_TOOL_PART; }
        bool IsWire() const { return m_nTool == ID_TOOL_WIRE; }
        bool IsJunction() const { return m_nTool == ID_TOOL_JUNCTION; }
        // Select or drag.
        bool Selects() const { return IsSelectingTool(m_nTool); }
        // Wire, bus, dashed or solid line.
        bool DrawsLines() const { return IsLineTool(m_nTool); }
        // Wire or bus: two legs with an elbow.
        bool DrawsElbows() const { return m_nTool == ID_TOOL_WIRE || m_nTool == ID_TOOL_BUS; }
        // Junction or an entry: a marker follows the cursor.
        bool PlacesMarker() const { return IsMarkerTool(m_nTool); }
        bool PlacesEntry() const { return IsEntryTool(m_nTool); }
    };

    // The pointer and the keys that stand in for it.
    struct CPointerState {
        CPoint m_ptMouse;             // client pixels: the last mouse position received
        CPoint m_ptCursor;            // units: the cursor on the sheet, not snapped
        bool m_bShiftButton = false;  // Shift holds the left button
        bool m_bInKeyDown = false;    // a key other than a tool letter is being handled
        int m_nArrowRepeat = 0;       // auto-repeats of the held arrow key
        int m_nWheelDelta = 0;        // wheel rotation not yet turned into zoom steps
        // The buttons and modifiers of the last mouse event, for the moves the view posts.
        unsigned m_nLastMouseKeys = 0;
    };

    // The capture and the drag in progress, and the timers that pace them.
    struct CCaptureState {
        bool m_bCapture = false;     // a button is down and an operation is in progress
        bool m_bRubberBand = false;  // an area selection is being dragged
        int m_nMoveMode = 0;         // what moves: 1 floating data, 2 name text, 4 reference text
        bool m_bRightDown = false;   // the right button is held (a grab)
        bool m_bScrollHandMode = false;   // the grab pans the view
        bool m_bElbowFixed = false;       // the elbow of the wire or bus is decided
        bool m_bHorzFirst = false;        // the elbow: horizontal leg first
        CPoint m_ptAnchor;                // units: the start of the drag
        CPoint m_ptCurrent;               // units: the moving end of the drag
        bool m_bTimerRedraw = false;      // timer 1 armed
        bool m_bTimerAutoScroll = false;  // timer 2 armed
        bool m_bTimerPanHold = false;     // timer 3 armed

        bool IsPanning() const { return m_bRightDown && m_bScrollHandMode; }
        // The name or reference text of the single floating part moves.
        bool MovesText() const { return (m_nMoveMode & (2 | 4)) != 0; }
    };

    // The exclusive-or overlays: what is on the screen, and the cached image of the floating
    // objects.
    struct COverlayState {
        bool m_bRubberBandShown = false;
        bool m_bTmpShown = false;
        bool m_bLinePreviewShown = false;
        bool m_bSelectFrameShown = false;
        bool m_bCrossCursorShown = false;
        std::unique_ptr<platform::raster::MonoBitmap> m_pBmpTmpCache;
        CSize m_sizeBmpTmpCache;  // units: the cached image's offset against the 10-unit grid
    };

    // Zoom, scroll position and sizes, and the area the current paint covers.
    struct CZoomState {
        int m_nZoomMul = 10;
        int m_nZoomDiv = 10;
        int m_nZoomLevel = 0;
        CPoint m_ptCenter;  // units: centred by the update while m_bCenterPending is set
        bool m_bCenterPending = false;
        CPoint m_ptScroll;  // device pixels
        CSize m_sizeTotal{100, 100};
        CSize m_sizePage{200, 200};
        CSize m_sizeLine{50, 50};
        CRect m_rcPrintArea;  // units: what the current paint covers
    };

    // The print options of the current output, and the display that the output state keeps.
    struct CPrintState {
        // The sheet frame, and the compatible print path in which the printer stretches the
        // page.
        bool m_bPrintFrame = true;
        bool m_bPrint058 = false;
        struct CSavedDisplay {
            int zoomMul = 10;
            int zoomDiv = 10;
            int zoomLevel = 0;
            bool grid = false;
            bool partFrames = false;
        } m_savedDisplay;
    };

    // The switches this view's DrawContext hands to every object's Draw.
    struct CDrawSwitches {
        // The floating objects' bodies come from the cached image (the fast path of DrawTmp),
        // and the drag tool's stretched wires are stroked all the same.
        bool m_bSuppressBody = false;
        bool m_bDragDraw = false;
        // Output to a printer or a bitmap runs: set by print, print all, preview and bitmap
        // export; cleared after a single print and by the paint after a preview.
        bool m_bPrintingMode = false;
        // Part references and part names are drawn: the print options in the output state,
        // else on.
        bool m_bPrintPartNumFlag = true;
        bool m_bPrintPartNameFlag = true;
        // Set by the part drawing when it drew a footprint arc; rotate and mirror clear it
        // before they erase the floating objects.
        bool m_bFootprintArcsDrawn = false;
    };

    // The placement-conflict lock and the place it reports.
    struct CConflictState {
        bool m_bPlacementConflict = false;
        CPoint m_ptConflict1;  // units: after a conflict, the place reported
        CPoint m_ptConflict2;
        bool m_bConflictSilent = false;  // the last conflict was a part overlap: no message
    };

    friend class CQarnViewTestAccess;  // the tests' one way to the state

    CQarnDoc& m_doc;
    CViewHost& m_host;
    CTimerService& m_timers;
    CEditorOptions& m_options;  // the host's, shared by every view
    platform::raster::BackingImage m_screen;
    bool m_bFlushPending = false;
    std::string m_strFileName;
    std::unique_ptr<CSetLayer> m_pSetLayerDlg;
    CToolState m_tool;
    CPointerState m_pointer;
    CCaptureState m_capture;
    COverlayState m_overlay;
    CZoomState m_zoom;
    CPrintState m_print;
    CDrawSwitches m_draw;
    CConflictState m_conflict;
};

// The refusal shown while the placement-conflict lock holds (UTF-8).
extern const char kPlacementConflictMessage[];
