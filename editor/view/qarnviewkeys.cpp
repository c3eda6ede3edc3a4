// Keyboard input of the editing view: tool letters and the zoom keys while no operation is in
// progress, and the keys that stand in for the mouse: Enter clicks, Shift holds the left
// button, the arrow keys move the pointer along the grid (scrolling at the window's edge).
#include "drawing/qarndoc.h"
#include "editor/view/qarnview.h"

namespace {

// The tool command of a letter key, or 0.
int ToolOfKey(int key) {
    switch (key) {
        case 'S':
            return ID_TOOL_SELECT;
        case 'R':
            return ID_TOOL_DRAG;
        case 'P':
            return ID_TOOL_PART;
        case 'W':
            return ID_TOOL_WIRE;
        case 'B':
            return ID_TOOL_BUS;
        case 'F':
            return ID_TOOL_SOLIDLINE;
        case 'D':
            return ID_TOOL_DASH;
        case 'J':
            return ID_TOOL_JUNCTION;
        case 'N':
            return ID_TOOL_BUSENTRY;
        case 'E':
            return ID_TOOL_WIREENTRY;
        case 'T':
            return ID_TOOL_TAG;
        case 'L':
            return ID_TOOL_LABEL;
        case 'C':
            return ID_TOOL_COMMENT;
        default:
            return 0;
    }
}

// The arrow-key step in units: a first press moves 5 units (10 with the tools that place on
// the grid, or during an operation), a held key speeds up to 30; zoomed in or out, 10 to 40.
int ArrowStep(int level, int repeat, bool gridTool) {
    if (level != 0) return repeat < 15 ? 10 : repeat < 30 ? 20 : 40;
    if (repeat == 0) return gridTool ? 10 : 5;
    if (repeat < 40) return repeat / 10 * 5 + 10;
    return 30;
}

// Rounds to a multiple of 5, the half grid (truncating division, as the view's snap).
int RoundToFive(int v) {
    return (v + 3) / 5 * 5;
}

// Sets a flag for the life of the object.
class CFlagScope {
public:
    explicit CFlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CFlagScope() { m_flag = false; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_flag;
};

bool IsArrowKey(int key) {
    return key == VIEWKEY_LEFT || key == VIEWKEY_UP || key == VIEWKEY_RIGHT || key == VIEWKEY_DOWN;
}

}  // namespace

void CQarnView::OnKeyDown(int key, bool repeat, bool ctrl) {
    if (!m_capture.m_bCapture && RunCommandKey(key)) return;

    // The keys that stand in for the mouse, at the pointer's place.
    CFlagScope inKeyDown(m_pointer.m_bInKeyDown);
    const CPoint pointer = m_host.GetPointerPos();
    if (!IsInClient(pointer)) return;
    if (key == VIEWKEY_ENTER)
        ClickAtPointer(pointer);
    else if (key == VIEWKEY_SHIFT)
        HoldButtonAtPointer(pointer);
    else if (IsArrowKey(key))
        MovePointerByArrow(pointer, key, repeat, ctrl);
}

bool CQarnView::RunCommandKey(int key) {
    if (key == VIEWKEY_PAGEUP || key == VIEWKEY_PAGEDOWN) {
        ChangeZoom(key == VIEWKEY_PAGEUP, true);
        return true;
    }
    if (const int tool = ToolOfKey(key)) {
        OnCommand(tool);
        return true;
    }
    return false;
}

void CQarnView::ClickAtPointer(CPoint pointer) {
    // A line that follows the pointer waits for its second click without a button held, so
    // Enter gives that click too: lines can be drawn from the keyboard alone.
    const bool lineFollows = m_capture.m_bCapture && m_tool.DrawsLines() &&
                             !m_capture.m_bRightDown &&
                             !(m_pointer.m_nLastMouseKeys & MOUSEKEY_LEFT);
    if (m_pointer.m_bShiftButton || (m_capture.m_bCapture && !lineFollows)) return;
    OnLButtonDown(pointer, m_pointer.m_nLastMouseKeys);
    OnLButtonUp(pointer, m_pointer.m_nLastMouseKeys);
}

void CQarnView::HoldButtonAtPointer(CPoint pointer) {
    if (m_pointer.m_bShiftButton || m_capture.m_bCapture) return;
    // Processed as a real press; from now on the button counts as held.
    OnLButtonDown(pointer, m_pointer.m_nLastMouseKeys);
    m_pointer.m_bShiftButton = true;
}

void CQarnView::MovePointerByArrow(CPoint pointer, int key, bool repeat, bool ctrl) {
    m_pointer.m_nArrowRepeat = repeat ? m_pointer.m_nArrowRepeat + 1 : 0;
    const CPoint next = ctrl ? PixelStep(pointer, key) : GridStep(pointer, key);
    MovePointerOrScroll(pointer, next);
}

CPoint CQarnView::PixelStep(CPoint pointer, int key) const {
    switch (key) {
        case VIEWKEY_LEFT:
            return {pointer.x - 1, pointer.y};
        case VIEWKEY_UP:
            return {pointer.x, pointer.y - 1};
        case VIEWKEY_RIGHT:
            return {pointer.x + 1, pointer.y};
        default:
            return {pointer.x, pointer.y + 1};
    }
}

CPoint CQarnView::GridStep(CPoint pointer, int key) const {
    // Along a grid of the step; the other axis is rounded to the half grid.
    const bool gridTool = m_tool.DrawsLines() || m_tool.PlacesMarker() || m_capture.m_bCapture;
    const int s = ArrowStep(m_zoom.m_nZoomLevel, m_pointer.m_nArrowRepeat, gridTool);
    CPoint u = ClientToUnits(pointer);
    switch (key) {
        case VIEWKEY_LEFT:
            u.y = RoundToFive(u.y);
            u.x = (u.x - 1 + s) / s * s - s;
            break;
        case VIEWKEY_UP:
            u.x = RoundToFive(u.x);
            u.y = (u.y - 1 + s) / s * s - s;
            break;
        case VIEWKEY_RIGHT:
            u.y = RoundToFive(u.y);
            u.x = u.x / s * s + s;
            break;
        default:
            u.x = RoundToFive(u.x);
            u.y = u.y / s * s + s;
            break;
    }
    return UnitsToClient(u);
}

void CQarnView::MovePointerOrScroll(CPoint pointer, CPoint next) {
    // The window's pixels run from 0 to the client size less one.
    const CSize client = GetClientSize();
    int edge = 0;
    if (next.x < 0)
        edge = 1;
    else if (next.x >= client.cx)
        edge = 4;
    else if (next.y < 0)
        edge = 2;
    else if (next.y >= client.cy)
        edge = 8;
    if (edge) {
        // At the window's edge the sheet scrolls under the pointer, which stays.
        ScrollLine(edge);
        OnMouseMove(pointer, m_pointer.m_nLastMouseKeys);
    } else {
        m_host.WarpPointer(next);
        OnMouseMove(next, m_pointer.m_nLastMouseKeys);
    }
}

void CQarnView::OnKeyUp(int key) {
    if (key != VIEWKEY_SHIFT || !m_pointer.m_bShiftButton) return;
    m_pointer.m_bShiftButton = false;
    if (!m_pointer.m_bInKeyDown) OnLButtonUp(m_host.GetPointerPos(), m_pointer.m_nLastMouseKeys);
}

void CQarnView::OnKillFocus() {
    // The button that Shift holds is let go: another window gets the key-up.
    if (m_pointer.m_bShiftButton) m_host.Post([this] { OnKeyUp(VIEWKEY_SHIFT); });
}
