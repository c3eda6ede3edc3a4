// The command ids of the standard commands that the window class library numbers itself: a
// dialog's OK and Cancel, new, open, close and save, printing, the recent files, the edit
// commands, about, exit, help, the panes and the bars. Every program's menus, tool bars and
// accelerators send these numbers for these commands, so both editors take them from here (the
// schematic editor's editor/shell/commandids.h and editor/view/viewcommandids.h, the library
// editor's dialogs); this is their one definition. The numbers are fixed.
#pragma once

namespace platform::interaction {

// A dialog's OK (Enter) and Cancel (Esc) buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// File.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
// The recent-file entries: File1 is ID_FILE_MRU_FILE1, File10 is ID_FILE_MRU_FILE1 + 9.
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_FILE_MRU_LAST = 57631;

// Edit.
inline constexpr int ID_EDIT_CLEAR = 57632;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_FIND = 57636;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;

// Application, help and panes.
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP = 57670;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

// The tool bar and the status bar.
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

}  // namespace platform::interaction
