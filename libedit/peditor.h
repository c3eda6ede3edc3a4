// The pattern editor (child window 105 of the pattern dialog): one pattern edited dot by dot,
// enlarged five times over a grid or at actual size, with four tools (a rectangular selection
// that lifts the dots it holds and moves them, a freehand pen, a straight line, an ellipse),
// one level of undo, and cut, copy, paste and delete of a selection through the clipboard as a
// 1-bit picture. It edits the pattern's bitmap in place.
//
// Geometry (logical units of one screen pixel, the scroll position as the window origin): dot
// (i, j) covers the square from (20 + i * zoom, 20 + j * zoom), zoom pixels wide; the whole
// picture is (width * zoom + 40) x (height * zoom + 40). Zoom is 5 (the start) or 1.
//
// What the picture shows: a light grey window; the dots, set black and clear white; at zoom 5 a
// line along every dot boundary, blue for the two lines framing every tenth row and column of
// dots (the grid), light red for those framing every fifth when the half-grid guide is on, light
// grey for the others; at zoom 1 short blue ticks outside the dots at every tenth row and
// column. Over it, by exclusive-or with red (each set dot of the overlay inverts the red
// component of its cell), the floating selection and the preview of a line or ellipse being
// dragged; and the dotted selection rectangle (inverted pixels) from the centre of the first to
// one pixel beyond the centre of the last dot of the selection.
//
// Buttons: with the pen, line and ellipse the left button sets dots and the right button clears
// them; the selection uses the left button only. A press is ignored while a drag is under way;
// a drag ends with the release of the button that started it.
//
// Painting: the editor keeps its picture in a backing image (Screen()). Changes mark parts of it
// out of date and ask the host to show it; Flush draws them anew from the state. Overlays that
// follow the mouse are inverted into the picture at once (after a Flush), and a flag for each
// says whether the picture holds it, so a repaint draws exactly what is shown. Painting changes
// no state.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "libedit/libedithost.h"
#include "libedit/scrollaxis.h"
#include "libstore/ptndata.h"
#include "platform/raster/backingimage.h"
#include "platform/raster/types.h"

namespace platform::raster {
class DeviceContext;
}

class CPEditor {
public:
    static constexpr int kControlId = 105;
    static constexpr int kMargin = 20;
    static constexpr int kZoomLarge = 5;
    static constexpr int kZoomSmall = 1;
    enum ETool { kToolSelect = 0, kToolPen = 1, kToolLine = 2, kToolCircle = 3 };

    static constexpr platform::raster::ColorRef kBackground = platform::raster::RGB(192, 192, 192);
    static constexpr platform::raster::ColorRef kGridColour = platform::raster::RGB(0, 0, 255);
    static constexpr platform::raster::ColorRef kGuideColour = platform::raster::RGB(255, 128, 128);
    static constexpr platform::raster::ColorRef kLineColour = platform::raster::RGB(192, 192, 192);
    // What an overlay's set dot inverts.
    static constexpr platform::raster::ColorRef kXorColour = platform::raster::RGB(255, 0, 0);

    explicit CPEditor(libedit::CLibEditHost& host);
    CPEditor(const CPEditor&) = delete;
    CPEditor& operator=(const CPEditor&) = delete;

    // --- What is edited ----------------------------------------------------------------------
    // Merges a floating selection into the old pattern, then edits `pattern` (not owned) or
    // none: scroll (0, 0), undo unavailable, the whole picture repainted.
    void SetPattern(CPtnData* pattern);
    CPtnData* GetPattern() const { return m_pPattern; }
    // Merges a floating selection and hides the selection rectangle.
    void SetTool(int tool);
    int GetTool() const { return m_nTool; }
    void ZoomIn() { SetZoom(kZoomLarge); }
    void ZoomOut() { SetZoom(kZoomSmall); }
    int GetZoom() const { return m_nZoom; }
    void ToggleGuide() { m_bGuide = !m_bGuide; }
    bool GetGuide() const { return m_bGuide; }
    // Merges a floating selection and repaints everything.
    void Redraw();

    // --- Selection, clipboard, undo -------------------------------------------------------
    bool HasFloating() const { return m_pFloat != nullptr; }
    // The select tool is active and a selection floats.
    bool CanCopy() const;
    // The floating selection onto the clipboard as a 1-bit picture (set dots black); false when
    // there is nothing to copy or the clipboard refused it.
    bool CopyToClipboard();
    // Discards the floating selection (its dots have left the pattern).
    void DeleteFloating();
    // The clipboard's picture, at most the pattern's size of it, as a floating selection at the
    // top-left dot of the window; switches to the select tool first.
    void PasteFromClipboard();
    bool CanUndo() const { return m_bUndo; }
    void Undo();
    // ORs the floating selection into the pattern (what lies outside it is dropped); true when
    // there was one.
    bool MergeFloating();
    // Set by every change of the pattern's dots; never cleared.
    bool IsModified() const { return m_bModified; }
    // The window goes: a floating selection is merged.
    void OnDestroy() { MergeFloating(); }

    // --- Input (client coordinates) -----------------------------------------------------------
    void OnSize(int width, int height);
    void OnScroll(bool horizontal, libedit::EScroll code, int thumb);
    void OnButtonDown(libedit::EButton button, int x, int y);
    void OnButtonUp(libedit::EButton button, int x, int y);
    void OnMouseMove(int x, int y);
    // The cursor the last mouse move chose.
    libedit::ECursor Cursor() const { return m_Cursor; }
    bool IsDragging() const { return m_Capture.has_value(); }

    // --- Geometry -----------------------------------------------------------------------------
    // The centre of a dot's cell, logical.
    platform::raster::Point DotToPoint(platform::raster::Point dot) const;
    // The dot under a logical point, clamped into the pattern; false when it had to clamp or
    // when there is no pattern. (x - 20) / zoom truncates toward zero, so the four pixels left
    // of the dots at zoom 5 still count as dot 0.
    bool PointToDot(platform::raster::Point logical, platform::raster::Point& dot) const;
    platform::raster::Size TotalSize() const;
    const libedit::CScrollAxis& HScroll() const { return m_Scroll[0]; }
    const libedit::CScrollAxis& VScroll() const { return m_Scroll[1]; }
    // The floating selection's top-left dot and its dots.
    platform::raster::Point FloatPosition() const { return m_FloatPos; }
    const CPtnData* Floating() const { return m_pFloat.get(); }

    // --- Painting ------------------------------------------------------------------------------
    void Flush();
    const platform::raster::PixelBuffer& Screen() const { return m_Screen.Pixels(); }
    // The picture into a context whose window origin is set, limited to `paint` (logical).
    void Paint(platform::raster::DeviceContext& dc, const platform::raster::Rect& paint) const;

private:
    struct SCapture {
        libedit::EButton button;
        bool band = false;  // select tool: a rubber band (else the selection is moved)
    };

    platform::raster::Point Logical(int x, int y) const;
    bool OnFloating(platform::raster::Point dot) const;
    static platform::raster::Rect DotBox(platform::raster::Point a, platform::raster::Point b);

    // Marks dots out of date (P1-P2 of any order), or everything.
    void InvalidateDots(platform::raster::Point a, platform::raster::Point b);
    void InvalidateAll();
    // Brings the picture up to date and runs `draw` on it at once.
    template <class F>
    void DrawNow(F&& draw);
    void DrawDots(platform::raster::DeviceContext& dc) const;
    void DrawGrid(platform::raster::DeviceContext& dc, const platform::raster::Rect& paint) const;
    // Inverts red under the set dots of `bits` inside `part` (dots of `bits`), its dot (0, 0)
    // at the pattern's dot `at`.
    void XorDots(platform::raster::DeviceContext& dc, const CPtnData& bits,
                 platform::raster::Point at, const platform::raster::Rect& part) const;
    void DrawFloating(platform::raster::DeviceContext& dc) const;
    void DrawOverlay(platform::raster::DeviceContext& dc) const;
    void DrawSelectRect(platform::raster::DeviceContext& dc) const;
    // The rubber band or selection rectangle and the line or ellipse preview, inverted at
    // once: each call shows or hides it.
    void ToggleSelectRect();
    void ToggleOverlay();
    // The floating selection and its rectangle, inverted at once (hidden before a move, shown
    // after it).
    void XorFloatingNow();

    void SaveUndo();
    void LiftSelection();
    // Ends a drag that is under way, taking its rubber band or preview off the picture.
    void CancelDrag();
    void SetCapture(std::optional<SCapture> capture);
    // Rasterises the line or ellipse P1-P2 into the overlay.
    void BuildOverlay();
    void PutShape(bool ink);
    void SetCursor(libedit::ECursor cursor);
    void SetZoom(int zoom);
    void UpdateTotal();

    libedit::CLibEditHost& m_Host;
    CPtnData* m_pPattern = nullptr;
    std::vector<unsigned char> m_UndoBits;
    bool m_bUndo = false;
    libedit::CScrollAxis m_Scroll[2];  // x, y
    int m_nZoom = kZoomLarge;
    int m_nTool = kToolSelect;
    std::optional<SCapture> m_Capture;
    platform::raster::Point m_P1;  // dots: the drag's start and end, or the selection's box
    platform::raster::Point m_P2;
    bool m_bSelShown = false;
    std::unique_ptr<CPtnData> m_pFloat;  // the floating selection
    platform::raster::Point m_FloatPos;
    platform::raster::Point m_DragOffset;  // floating position minus the dot under the mouse
    std::unique_ptr<CPtnData> m_pOverlay;  // the line or ellipse being dragged
    bool m_bOverlayShown = false;
    bool m_bModified = false;
    bool m_bGuide = false;
    libedit::ECursor m_Cursor = libedit::ECursor::Arrow;
    platform::raster::BackingImage m_Screen;
};
