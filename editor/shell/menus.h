// The editor's menus, tool bar and accelerator table as data. The Qt frame builds its menu
// bars, tool bar and shortcuts from these tables and sends every item's command id through
// the command routing; nothing here knows a window.
//
// Texts are UTF-8 and keep the system's own spelling, half-width katakana included. A menu
// text may carry a key hint after a tab ("開く(&O)...\tCtrl+O"); the hint is only shown: the
// keys themselves are the accelerator table's, which may send another id (Ctrl+O sends 57601
// while the drawing menu's "開く" item is 32857).
#pragma once

#include <span>
#include <string>
#include <string_view>

// One item of a popup; id 0 is a separator.
struct CMenuItem {
    int m_nID;
    std::string_view m_strText;
};

struct CMenuPopup {
    std::string_view m_strText;
    std::span<const CMenuItem> m_items;
};

// One accelerator: the key in Qt's portable key-sequence text ("Ctrl+Ins", "Shift+F6") and
// the command it sends.
struct CAccelerator {
    std::string_view m_strKey;
    int m_nID;
};

// Menu 128: the main frame's menu, shown while no drawing window is open.
std::span<const CMenuPopup> MainFrameMenu();
// Menu 129: the menu of the drawing windows.
std::span<const CMenuPopup> DrawingMenu();
// The "ﾂｰﾙ(&O)" popup of menu 145, the editing view's context menu: the tools, no separators.
std::span<const CMenuItem> ViewContextTools();
// Tool bar 128, buttons in order; 0 is a separator.
std::span<const int> ToolBarButtons();
// Accelerator table 128.
std::span<const CAccelerator> Accelerators();

// The tool tip of a tool bar button: the tools' status prompts, the two buttons without a
// menu item by their own names, every other button by its drawing-menu text without the
// mnemonic, the ellipsis and the key hint. Empty for an id that is no button.
std::string_view ToolBarTip(int id);
// A menu text without its mnemonic "(&X)", a trailing "..." and the key hint after a tab.
std::string_view PlainMenuText(std::string_view text, std::string& buffer);
