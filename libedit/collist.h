// The part-name list of the library editor's main dialog (child window 102): one line per name
// of the library, parts and aliases alike, in library order, each carrying its part. Between
// saves this list is the library's name list; every save rebuilds the library's names from it.
//
// The list keeps one selected line, scrolls by its scroll bar and the keys Up, Down, PageUp and
// PageDown, and lets the user drag the selected name to another place: pressing on the selected
// line starts the drag, a dotted drop line shows where the name would go, resting in the first
// or last line scrolls every 50 ms, and the release moves the name. The dialog hears of a new
// selection (kNotifySelChange) or a new order (kNotifyReorder), and of the end of a drag
// (kNotifyDragEnd); the operations called by the dialog itself notify only where they say so.
//
// Painting: the list keeps its picture in a backing image (Screen()). Changes mark it dirty and
// ask the host to show it; Flush draws it anew. The drop line is drawn at once by inverting, so
// drawing it twice removes it; its "shown" flag always says what the picture holds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "libedit/libedithost.h"
#include "platform/raster/bitmaps.h"
#include "platform/raster/font.h"
#include "platform/raster/types.h"

class CPartInfo;

namespace platform::raster {
class DeviceContext;
}

class CColList {
public:
    static constexpr int kControlId = 102;
    static constexpr int kNotifySelChange = 100;
    static constexpr int kNotifyReorder = 101;
    // Not a window notification: a drag has ended (moved or not), for whoever waits for it.
    static constexpr int kNotifyDragEnd = 200;
    static constexpr int kTimerAutoScroll = 1;
    static constexpr int kAutoScrollMs = 50;
    // An item colour that stands for the current window-text colour.
    static constexpr platform::raster::ColorRef kDefaultColour = 0x80000000;

    // The system colours the list draws with (the program sets them from its palette).
    struct SColours {
        platform::raster::ColorRef window = platform::raster::kWhite;
        platform::raster::ColorRef windowText = platform::raster::kBlack;
        platform::raster::ColorRef highlight = platform::raster::RGB(0, 120, 215);
        platform::raster::ColorRef highlightText = platform::raster::kWhite;
    };

    // `notify` receives kNotifySelChange and kNotifyReorder.
    CColList(libedit::CLibEditHost& host, std::function<void(int)> notify);

    // --- Items -------------------------------------------------------------------------------
    // A new item before `index` (appended for a negative index or one not below the count).
    // False for an empty text. The caller selects what it wants afterwards.
    bool InsertItem(int index, std::string text, CPartInfo* data,
                    platform::raster::ColorRef colour = kDefaultColour);
    // False for a bad index. Deleting the selected item keeps the selection on the same index
    // (the new last item when it was the last, none when the list is empty) and notifies
    // kNotifySelChange; deleting an item above the selection moves the selection back by one.
    bool DeleteItem(int index);
    // Empties the list: no selection, top 0, redrawing on, no drag.
    void ResetContent();
    bool SetItemText(int index, std::string text);
    // An empty text for a bad index.
    std::string GetItemText(int index) const;
    bool SetItemData(int index, CPartInfo* data);
    CPartInfo* GetItemData(int index) const;
    void SetItemColor(int index, platform::raster::ColorRef colour);
    // 0 for a bad index.
    platform::raster::ColorRef GetItemColor(int index) const;
    // False when `index` is not below the count; -1 selects nothing. No notification, no
    // scrolling.
    bool SetCurSel(int index);
    int GetCurSel() const { return m_nSel; }
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    // Off: changes are not drawn; switching it on draws the list anew.
    void SetRedraw(bool on);

    // --- Input -------------------------------------------------------------------------------
    void OnSize(int width, int height);
    void OnVScroll(libedit::EScroll code, int thumb);
    // True for the four keys the list uses (the dialog must not use them for itself).
    bool OnKeyDown(libedit::EKey key);
    // Client coordinates; a point outside the client area is outside the list.
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnTimer(int id);
    void OnSetFocus();
    void OnKillFocus();
    bool HasFocus() const { return m_bFocus; }
    // Stops a drag without moving anything (the window lost the mouse).
    void CancelDrag();

    // --- State -------------------------------------------------------------------------------
    bool IsDragging() const { return m_bDragging; }
    int GetDropIndex() const { return m_nDropIndex; }
    bool IsDropLineShown() const { return m_bDropLineShown; }
    int GetTop() const { return m_nTop; }
    // Lines that fit, the last one perhaps in part.
    int GetLines() const { return m_nLines; }
    int GetLineHeight() const { return m_nLineHeight; }
    // The scroll bar: range 0 .. count, a page of GetLines(), the position GetTop().
    int GetScrollMax() const;
    libedit::ECursor GetCursor() const { return m_Cursor; }
    void SetColours(const SColours& colours);
    // The font of the lines; the line height is its text height plus 2.
    void SetFont(const platform::raster::FontSpec& font);

    // --- Painting ----------------------------------------------------------------------------
    void Flush();
    const platform::raster::PixelBuffer& Screen() const { return m_Screen; }

private:
    struct SItem {
        std::string text;  // CP932
        CPartInfo* data = nullptr;
        platform::raster::ColorRef colour = kDefaultColour;
    };

    bool IsValid(int index) const { return index >= 0 && index < GetCount(); }
    void Invalidate();
    void RecalcLayout();
    void DrawItem(platform::raster::DeviceContext& dc, int index) const;
    void DrawInsertLine(bool show);
    // Moves the top line; true when it moved.
    bool ScrollTo(int index);
    bool ScrollBy(int lines) { return ScrollTo(m_nTop + lines); }
    int IndexAt(int y) const;
    bool Inside(int x, int y) const;
    void Notify(int code);
    // Stops a drag; false when none was under way.
    bool EndDrag();
    // The release of a drag at (x, y): moves the dragged item there.
    void MoveDragged(int x, int y);
    void SetCursor(libedit::ECursor cursor);

    libedit::CLibEditHost& m_Host;
    std::function<void(int)> m_Notify;
    int m_nSel = -1;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nTop = 0;
    int m_nLines = 0;
    int m_nLineHeight = 16;
    bool m_bRedraw = true;
    bool m_bDragging = false;
    int m_nDropIndex = -1;
    bool m_bDropLineShown = false;
    bool m_bFocus = false;
    int m_nLastX = 0;  // the pointer, as the last mouse message gave it
    int m_nLastY = 0;
    libedit::ECursor m_Cursor = libedit::ECursor::Arrow;
    SColours m_Colours;
    platform::raster::FontSpec m_Font;
    std::vector<SItem> m_Items;
    platform::raster::PixelBuffer m_Screen;
    bool m_bDirty = true;
};
