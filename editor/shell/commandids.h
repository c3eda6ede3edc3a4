// Command ids of the editor's menus, tool bar and accelerators. The numbers are fixed: menus,
// tool bars, accelerators, tool keys and dialog buttons of every window send them, and the
// command routing finds its handlers by them. The editing view's commands (its tools, edit,
// find, print and export) are defined with the view and come in with this header; the window
// class library's standard commands come from platform/interaction/standardcommandids.h.
#pragma once

#include "editor/view/viewcommandids.h"

namespace ids {

// Application and document commands of the drawing template: the window class library's
// standard commands.
using platform::interaction::ID_APP_ABOUT;
using platform::interaction::ID_APP_EXIT;
using platform::interaction::ID_FILE_CLOSE;
using platform::interaction::ID_FILE_MRU_FILE1;
using platform::interaction::ID_FILE_MRU_LAST;
using platform::interaction::ID_FILE_NEW;
using platform::interaction::ID_FILE_OPEN;
using platform::interaction::ID_FILE_PRINT_DIRECT;
using platform::interaction::ID_FILE_PRINT_SETUP;
using platform::interaction::ID_FILE_SAVE;
using platform::interaction::ID_FILE_SAVE_AS;
using platform::interaction::ID_HELP;
using platform::interaction::ID_NEXT_PANE;
using platform::interaction::ID_PREV_PANE;
using platform::interaction::ID_VIEW_STATUS_BAR;
using platform::interaction::ID_VIEW_TOOLBAR;

// The main frame's own commands.
inline constexpr int ID_SETTING_LIBRARY = 32794;
inline constexpr int ID_SETTING_COMMENT_FONT = 32795;
inline constexpr int ID_SNAP_TO_GRID = 32799;
inline constexpr int ID_VIEW_PART_PREVIEW = 32813;

// Commands of the editing view that the shell itself carries (sheet size and frames, and the
// whole-drawing commands: back annotation, the data check, the deletion of antenna wires).
inline constexpr int ID_BACK_ANNOTATION = 32800;
inline constexpr int ID_CREATE_SHEET_FRAME = 32826;
inline constexpr int ID_SHEET_SIZE_USER = 32868;
inline constexpr int ID_DATA_CHECK = 32860;
inline constexpr int ID_DELETE_ANTENNA_WIRES = 32871;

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
