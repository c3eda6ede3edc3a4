// Command ids of the editor's menus, tool bar and accelerators. The numbers are fixed: menus,
// tool bars, accelerators, tool keys and dialog buttons of every window send them, and the
// command routing finds its handlers by them.
#pragma once

namespace ids {

// Application and document commands of the drawing template.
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
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_FIND = 57636;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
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

// Tools (the id is also the view's current tool).
inline constexpr int ID_TOOL_WIRE = 32772;
inline constexpr int ID_TOOL_BUS = 32773;
inline constexpr int ID_TOOL_DASH = 32774;
inline constexpr int ID_TOOL_JUNCTION = 32775;
inline constexpr int ID_TOOL_BUS_ENTRY = 32777;
inline constexpr int ID_TOOL_WIRE_ENTRY = 32779;
inline constexpr int ID_TOOL_LABEL = 32781;
inline constexpr int ID_TOOL_TAG = 32784;
inline constexpr int ID_TOOL_COMMENT = 32785;
inline constexpr int ID_TOOL_PART = 32786;
inline constexpr int ID_TOOL_SELECT = 32787;
inline constexpr int ID_TOOL_DRAG = 32789;
inline constexpr int ID_TOOL_SOLID_LINE = 32849;

// Tool bar buttons without a menu item.
inline constexpr int ID_EDIT_DELETE_BUTTON = 32856;
inline constexpr int ID_HALF_GRID = 32869;

}  // namespace ids
