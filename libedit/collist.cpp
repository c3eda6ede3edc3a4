/*
 * Keeps the part-name list's items in a vector with a selected index, a top line, a count of
 * visible lines and a drag-to-reorder mode. Input handlers change this state and call Invalidate,
 * which marks the backing image dirty and asks the host to show it; Flush then redraws the visible
 * lines and puts back the drop line. The drop line is drawn by inverting pixels, so DrawInsertLine
 * toggles it and keeps m_bDropLineShown matching the picture. While dragging, auto-scroll runs on
 * a host timer that OnTimer kills on each tick and OnMouseMove arms again while the pointer stays
 * in the first or last line.
 */
#include "libedit/collist.h"

#include <algorithm>

#include "platform/raster/devicecontext.h"

using namespace platform::raster;
using libedit::ECursor;
using libedit::EKey;
using libedit::EScroll;
using libedit::EWindow;

namespace {

// The font of the lines: a cell of this height, two more pixels between lines.
FontSpec DefaultFont() {
    FontSpec font;
    font.height = 16;
    font.faceName = "MS UI Gothic";
    return font;
}

}  // namespace

CColList::CColList(libedit::CLibEditHost& host, std::function<void(int)> notify)
    : m_Host(host), m_Notify(std::move(notify)), m_Font(DefaultFont()) {
    // For the default 16-pixel font this gives 18-pixel lines.
    m_nLineHeight = m_Font.height + 2;
}

// --- Items ---------------------------------------------------------------------------------------

bool CColList::InsertItem(int index, std::string text, CPartInfo* data, ColorRef colour) {
    // The item is not added, and the count stays as it was.
    if (text.empty()) return false;
    SItem item{std::move(text), data, colour};
    if (index < 0 || index >= GetCount()) {
        m_Items.push_back(std::move(item));
    } else {
        m_Items.insert(m_Items.begin() + index, std::move(item));
    }
    // While redrawing is off, the layout waits until SetRedraw(true) recalculates it.
    if (m_bRedraw) RecalcLayout();
    return true;
}

bool CColList::DeleteItem(int index) {
    if (!IsValid(index)) return false;
    m_Items.erase(m_Items.begin() + index);
    if (m_bRedraw) RecalcLayout();
    // The same index now holds the next item. For example, with 3 items, deleting the selected
    // item 2 moves the selection to 1.
    if (index == m_nSel) {
        if (m_Items.empty()) {
            m_nSel = -1;
        } else if (m_nSel >= GetCount()) {
            m_nSel = GetCount() - 1;
        }
        Invalidate();
        Notify(kNotifySelChange);
    } else if (index < m_nSel) {
        --m_nSel;
        Invalidate();
    }
    return true;
}

void CColList::ResetContent() {
    // Ends any drag first, so the timer is killed and the mouse is released before the items go.
    EndDrag();
    m_Items.clear();
    m_nSel = -1;
    m_nTop = 0;
    m_bRedraw = true;
    m_nDropIndex = -1;
    RecalcLayout();
}

bool CColList::SetItemText(int index, std::string text) {
    if (!IsValid(index)) return false;
    m_Items[static_cast<std::size_t>(index)].text = std::move(text);
    Invalidate();
    return true;
}

std::string CColList::GetItemText(int index) const {
    return IsValid(index) ? m_Items[static_cast<std::size_t>(index)].text : std::string();
}

bool CColList::SetItemData(int index, CPartInfo* data) {
    if (!IsValid(index)) return false;
    m_Items[static_cast<std::size_t>(index)].data = data;
    return true;
}

CPartInfo* CColList::GetItemData(int index) const {
    return IsValid(index) ? m_Items[static_cast<std::size_t>(index)].data : nullptr;
}

void CColList::SetItemColor(int index, ColorRef colour) {
    if (!IsValid(index)) return;
    SItem& item = m_Items[static_cast<std::size_t>(index)];
    if (item.colour == colour) return;
    item.colour = colour;
    Invalidate();
}

ColorRef CColList::GetItemColor(int index) const {
    return IsValid(index) ? m_Items[static_cast<std::size_t>(index)].colour : 0;
}

bool CColList::SetCurSel(int index) {
    if (index >= GetCount()) return false;
    // Any negative index becomes -1; for example, -5 clears the selection.
    m_nSel = std::max(index, -1);
    Invalidate();
    return true;
}

void CColList::SetRedraw(bool on) {
    m_bRedraw = on;
    if (on) RecalcLayout();
}

int CColList::GetScrollMax() const {
    return std::max(0, GetCount() + 1 - m_nLines);
}

void CColList::SetColours(const SColours& colours) {
    m_Colours = colours;
    Invalidate();
}

void CColList::SetFont(const FontSpec& font) {
    m_Font = font;
    // A missing or non-positive height falls back to 16. The line height must stay positive
    // because RecalcLayout and IndexAt divide by it.
    m_nLineHeight = std::max(1, (font.height > 0 ? font.height : 16) + 2);
    RecalcLayout();
}

// --- Layout and scrolling ------------------------------------------------------------------------

void CColList::RecalcLayout() {
    // Rounds up, so the partly shown bottom line counts: a height of 100 with 18-pixel lines gives
    // 6 lines.
    m_nLines = (m_nHeight + m_nLineHeight - 1) / m_nLineHeight;
    // This limit is one line tighter than ScrollTo's count + 1 - lines.
    m_nTop = std::clamp(m_nTop, 0, std::max(0, GetCount() - m_nLines));
    Invalidate();
}

void CColList::OnSize(int width, int height) {
    m_nWidth = std::max(0, width);
    m_nHeight = std::max(0, height);
    // The backing image follows the client size and is filled with the window colour.
    m_Screen.Resize(m_nWidth, m_nHeight, m_Colours.window);
    RecalcLayout();
}

bool CColList::ScrollTo(int index) {
    // The new top is clamped to 0 .. count + 1 - lines. False when the top is unchanged, which
    // tells OnTimer that nothing scrolled.
    const int top = std::max(0, std::min(index, GetCount() + 1 - m_nLines));
    if (top == m_nTop) return false;
    m_nTop = top;
    Invalidate();
    return true;
}

void CColList::OnVScroll(EScroll code, int thumb) {
    m_Host.SetFocus(EWindow::List);
    switch (code) {
        case EScroll::LineUp:
            ScrollBy(-1);
            break;
        case EScroll::LineDown:
            ScrollBy(1);
            break;
        case EScroll::PageUp:
            // A page is a fixed 5 lines, whatever the window height.
            ScrollBy(-5);
            break;
        case EScroll::PageDown:
            ScrollBy(5);
            break;
        case EScroll::ThumbPosition:
        case EScroll::ThumbTrack:
            ScrollTo(thumb);
            break;
        case EScroll::Other:
            break;
    }
}

// --- Keys and mouse ------------------------------------------------------------------------------

bool CColList::OnKeyDown(EKey key) {
    int step;
    switch (key) {
        case EKey::Up:
            step = -1;
            break;
        case EKey::Down:
            step = 1;
            break;
        case EKey::PageUp:
            step = -5;
            break;
        case EKey::PageDown:
            step = 5;
            break;
        default:
            return false;
    }
    // The four keys are consumed even for an empty list or during a drag, so the dialog never acts
    // on them.
    if (m_Items.empty() || m_bDragging) return true;
    // With no selection (-1), both Down and Up select item 0. At either end the index stays put
    // and nothing happens.
    const int index = std::clamp(m_nSel + step, 0, GetCount() - 1);
    if (index == m_nSel) return true;
    SetCurSel(index);
    // Into view: above the top it becomes the top; in the last, partly shown line or below it,
    // it becomes the last whole line.
    if (index < m_nTop) {
        ScrollTo(index);
    } else if (index >= m_nTop + m_nLines - 1) {
        ScrollTo(index - m_nLines + 2);
    }
    Notify(kNotifySelChange);
    return true;
}

bool CColList::Inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight;
}

int CColList::IndexAt(int y) const {
    // The result is not range-checked; callers test it with IsValid or clamp it.
    return y / m_nLineHeight + m_nTop;
}

void CColList::OnLButtonDown(int x, int y) {
    m_Host.SetFocus(EWindow::List);
    m_nLastX = x;
    m_nLastY = y;
    // The position is recorded even outside the list, so OnTimer knows where the pointer rests.
    if (!Inside(x, y) || m_bDragging) return;
    const int index = IndexAt(y);
    // Pressing on the selected line starts a drag. The mouse is captured so moves outside still
    // arrive, and the drop line starts on the dragged item.
    if (index == m_nSel && IsValid(index)) {
        m_Host.CaptureMouse(EWindow::List, true);
        m_bDragging = true;
        m_nDropIndex = index;
        DrawInsertLine(true);
    } else if (IsValid(index)) {
        SetCurSel(index);
        Notify(kNotifySelChange);
    }
}

void CColList::OnMouseMove(int x, int y) {
    m_nLastX = x;
    m_nLastY = y;
    if (!m_bDragging) {
        // Outside a drag, the up-down cursor marks the selected line as draggable.
        SetCursor(Inside(x, y) && m_nSel >= 0 && IndexAt(y) == m_nSel ? ECursor::UpDown
                                                                      : ECursor::Arrow);
        return;
    }
    if (!Inside(x, y)) {
        SetCursor(ECursor::NoEntry);
        return;
    }
    SetCursor(ECursor::UpDown);
    // Resting in the first or last line arms the timer. Each tick kills it, so scrolling repeats
    // only while moves keep arriving.
    if (y < m_nLineHeight || y > m_nHeight - m_nLineHeight)
        m_Host.SetTimer(kTimerAutoScroll, kAutoScrollMs);
    // The drop index may equal the count, which means below the last item.
    const int drop = std::min(IndexAt(y), GetCount());
    if (drop != m_nDropIndex) {
        // The old line is inverted again to erase it before the index changes.
        DrawInsertLine(false);
        m_nDropIndex = drop;
        DrawInsertLine(true);
    }
}

void CColList::OnTimer(int id) {
    if (id != kTimerAutoScroll) return;
    m_Host.KillTimer(kTimerAutoScroll);
    if (!m_bDragging) return;
    // After a scroll the image is dirty, so showing the line only sets the flag and Flush draws it
    // at its new place.
    DrawInsertLine(false);
    bool scrolled = false;
    if (m_nLastY < m_nLineHeight) {
        scrolled = ScrollBy(-1);
    } else if (m_nLastY > m_nHeight - m_nLineHeight) {
        scrolled = ScrollBy(1);
    }
    DrawInsertLine(true);
    // The drop index follows the scrolled list, and the timer runs on while the pointer stays
    // at the edge.
    if (scrolled) OnMouseMove(m_nLastX, m_nLastY);
}

bool CColList::EndDrag() {
    // The timer is killed even when no drag was under way.
    m_Host.KillTimer(kTimerAutoScroll);
    if (!m_bDragging) return false;
    m_Host.CaptureMouse(EWindow::List, false);
    m_bDragging = false;
    DrawInsertLine(false);
    return true;
}

void CColList::CancelDrag() {
    // The dialog hears kNotifyDragEnd only if a drag was actually running.
    if (EndDrag()) Notify(kNotifyDragEnd);
}

void CColList::OnLButtonUp(int x, int y) {
    m_nLastX = x;
    m_nLastY = y;
    // MoveDragged sends kNotifyReorder before this drag-end notification.
    if (!EndDrag()) return;
    MoveDragged(x, y);
    Notify(kNotifyDragEnd);
}

void CColList::MoveDragged(int x, int y) {
    // A release outside the list, or with no valid selection, leaves the order unchanged.
    if (!Inside(x, y) || !IsValid(m_nSel)) return;
    const int target = IndexAt(y);
    // On the dragged item itself, or just below it, the order would stay as it is.
    if (target == m_nSel || target == m_nSel + 1) return;
    const int from = m_nSel;
    // The item is moved out, leaving an empty slot, and inserted before the target; the empty slot
    // is then erased. From 1 to target 4 the item ends at 3; from 3 to target 0 the slot shifts to
    // 4 and the item ends at 0.
    SItem item = std::move(m_Items[static_cast<std::size_t>(from)]);
    if (target >= GetCount()) {
        m_Items.push_back(std::move(item));
    } else {
        m_Items.insert(m_Items.begin() + target, std::move(item));
    }
    m_Items.erase(m_Items.begin() + (from < target ? from : from + 1));
    m_nSel = std::clamp(from < target ? target - 1 : target, 0, GetCount() - 1);
    Notify(kNotifyReorder);
    Invalidate();
}

void CColList::OnSetFocus() {
    m_bFocus = true;
    Invalidate();
}

void CColList::OnKillFocus() {
    m_bFocus = false;
    Invalidate();
}

void CColList::Notify(int code) {
    // Without a callback, notifications are dropped.
    if (m_Notify) m_Notify(code);
}

void CColList::SetCursor(ECursor cursor) {
    // The cursor is cached, so the host is called only when the shape changes.
    if (cursor == m_Cursor) return;
    m_Cursor = cursor;
    m_Host.SetCursor(EWindow::List, cursor);
}

// --- Painting ------------------------------------------------------------------------------------

void CColList::Invalidate() {
    m_bDirty = true;
    // The image is marked dirty even with redrawing off, so switching it back on draws the
    // changes.
    if (m_bRedraw) m_Host.Invalidate(EWindow::List);
}

void CColList::Flush() {
    if (!m_bDirty || !m_bRedraw) return;
    m_bDirty = false;
    m_Screen.Fill(m_Colours.window);
    DeviceContext dc(m_Screen);
    dc.SetFont(m_Font);
    dc.SetBkMode(BkMode::Transparent);
    // The partly shown bottom line is drawn as well.
    const int last = std::min(GetCount(), m_nTop + m_nLines);
    for (int i = m_nTop; i < last; ++i) DrawItem(dc, i);
    // The picture was drawn anew without the drop line; put it back where it is shown.
    if (m_bDropLineShown) {
        // The flag is cleared first because DrawInsertLine does nothing when asked for the state
        // it already records.
        m_bDropLineShown = false;
        DrawInsertLine(true);
    }
}

void CColList::DrawItem(DeviceContext& dc, int index) const {
    const SItem& item = m_Items[static_cast<std::size_t>(index)];
    const int y = (index - m_nTop) * m_nLineHeight;
    ColorRef back = m_Colours.window;
    // kDefaultColour is resolved here to the current window-text colour.
    ColorRef text = item.colour == kDefaultColour ? m_Colours.windowText : item.colour;
    ColorRef border = back;
    // A focused selection gets a filled highlight. Without focus, only the text and border take
    // the highlight colour.
    if (index == m_nSel && m_bFocus) {
        back = border = m_Colours.highlight;
        text = m_Colours.highlightText;
    } else if (index == m_nSel) {
        text = border = m_Colours.highlight;
    }
    dc.SetPen(Pen::Solid(border));
    dc.SetBrush(Brush::Solid(back));
    dc.Rectangle({0, y, m_nWidth, y + m_nLineHeight});
    dc.SetTextColor(text);
    dc.TextOut(3, y + 1, item.text);
}

void CColList::DrawInsertLine(bool show) {
    if (show == m_bDropLineShown) return;
    m_bDropLineShown = show;
    // While the picture waits to be drawn anew, Flush draws the line by the flag.
    if (m_bDirty) return;
    // A drop index outside the visible lines flips the flag but touches no pixels.
    if (m_nDropIndex < m_nTop || m_nDropIndex >= m_nTop + m_nLines) return;
    const int y = (m_nDropIndex - m_nTop) * m_nLineHeight;
    DeviceContext dc(m_Screen);
    dc.SetPen(Pen::Dotted(m_Colours.highlight));
    dc.SetBkMode(BkMode::Transparent);
    dc.SetRop2(Rop2::Not);
    dc.MoveTo(0, y);
    dc.LineTo(m_nWidth, y);
    m_Host.Invalidate(EWindow::List);
}
