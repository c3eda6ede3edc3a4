// The jump dialog "座標を指定してｼﾞｬﾝﾌﾟ" (resource 164): scrolls the view to a typed sheet
// coordinate as often as the user likes until it is closed. "ｼﾞｬﾝﾌﾟ" (OK) jumps and keeps the
// dialog open; "閉じる" closes it.
#pragma once

#include <string_view>

#include "drawing/geometry.h"

class CQarnView;

class CJumpDlg {
public:
    static constexpr int kResourceId = 164;
    static constexpr int kEditX = 1044;
    static constexpr int kEditY = 1045;
    // Each edit takes up to four digits.
    static constexpr int kMaxChars = 4;

    explicit CJumpDlg(CQarnView* view) : m_pView(view) {}

    // The view to move; not owned.
    CQarnView* m_pView;
    // Set once the dialog has moved the view.
    bool m_bJumped = false;
    // The point last jumped to, as the view clamped it to the sheet (units).
    CPoint m_ptJump;

    // "ｼﾞｬﾝﾌﾟ": the two edits' texts as signed decimal numbers (empty or unreadable: 0); the
    // view clamps the point, centres on it and puts its cursor position there.
    void OnOK(std::string_view xText, std::string_view yText);
    // Typing accepts digits only.
    static bool IsAcceptable(std::string_view text);
};
