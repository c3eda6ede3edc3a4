// Command ids of the editor's menus, tool bar and accelerators. The numbers are fixed: menus,
// tool bars, accelerators, tool keys and dialog buttons of every window send them, and the
// command routing finds its handlers by them. The editing view's commands (its tools, edit,
// find, print and export) are defined with the view and come in with this header.
#pragma once

#include "editor/view/viewcommandids.h"

namespace ids {

// Application and document commands of the drawing template.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
// The recent-file entries: File1 is ID_FILE_MRU_FILE1, File10 is ID_FILE_MRU_FILE1 + 9.
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_FILE_MRU_LAST = 57631;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP = 57670;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

// The main frame's own commands.
inline constexpr int ID_SETTING_LIBRARY = 32794;
inline constexpr int ID_SETTING_COMMENT_FONT = 32795;
inline constexpr int ID_SNAP_TO_GRID = 32799;
inline constexpr int ID_VIEW_PART_PREVIEW = 32813;

// Commands of the editing view that the shell itself carries (sheet size and frames).
inline constexpr int ID_BACK_ANNOTATION = 32800;
inline constexpr int ID_CREATE_SHEET_FRAME = 32826;
inline constexpr int ID_SHEET_SIZE_USER = 32868;

// The drawing window's file commands.
inline constexpr int ID_FILE_COMPRESS_SAVE = 32854;
inline constexpr int ID_FILE_UNCOMPRESS_OPEN = 32855;
inline constexpr int ID_FILE_OPEN_DRAWING = 32857;
inline constexpr int ID_FILE_NEW_FROM_FRAME = 32858;
inline constexpr int ID_FILE_SAVE_DRAWING_AS = 32859;
inline constexpr int ID_FILE_SAVE_DRAWING = 32861;

// The hand-over commands to the other programs and their settings.
inline constexpr int ID_NET_OUTPUT = 32835;
inline constexpr int ID_PARTS_LIST = 32846;
inline constexpr int ID_PARTS_LIST_METHOD = 32863;
inline constexpr int ID_PART_CREATE = 32865;
inline constexpr int ID_OTHER_NET_OUTPUT = 32870;
inline constexpr int ID_NET_OUTPUT_OTHER_FOLDER = 32872;
inline constexpr int ID_BACKUP_INTERVAL = 32873;

// Tool bar buttons without a menu item.
inline constexpr int ID_HALF_GRID = 32869;

}  // namespace ids
