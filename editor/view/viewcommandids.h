// Command ids of the editing view: its tools, display, edit, find, print and export commands.
// The numbers are fixed: menus, tool bars, accelerators, tool keys and dialog buttons send
// them, and the command routing finds the view's handlers by them. This is their one
// definition; the editor shell's own commands (editor/shell/commandids.h) include it. The
// standard commands among them (print, edit, find) keep the window class library's numbers and
// come from platform/interaction/standardcommandids.h.
#pragma once

#include "platform/interaction/standardcommandids.h"

// Tools; the current tool of a view is one of them.
enum : int {
    ID_TOOL_WIRE = 32772,
    ID_TOOL_BUS = 32773,
    ID_TOOL_DASH = 32774,
    ID_TOOL_JUNCTION = 32775,
    ID_TOOL_BUSENTRY = 32777,
    ID_TOOL_BUSENTRY2 = 32778,  // second orientation: no menu item, reached by rotate or mirror
    ID_TOOL_WIREENTRY = 32779,
    ID_TOOL_WIREENTRY2 = 32780,
    ID_TOOL_LABEL = 32781,
    ID_TOOL_TAG = 32784,
    ID_TOOL_COMMENT = 32785,
    ID_TOOL_PART = 32786,
    ID_TOOL_SELECT = 32787,
    ID_TOOL_DRAG = 32789,
    ID_TOOL_SOLIDLINE = 32849,
};

// The tool groups.
inline bool IsLineTool(int tool) {
    return tool == ID_TOOL_WIRE || tool == ID_TOOL_BUS || tool == ID_TOOL_DASH ||
           tool == ID_TOOL_SOLIDLINE;
}
inline bool IsEntryTool(int tool) {
    return tool >= ID_TOOL_BUSENTRY && tool <= ID_TOOL_WIREENTRY2;
}
// Junction and the entries: a marker follows the cursor.
inline bool IsMarkerTool(int tool) {
    return tool == ID_TOOL_JUNCTION || IsEntryTool(tool);
}
inline bool IsSelectingTool(int tool) {
    return tool == ID_TOOL_SELECT || tool == ID_TOOL_DRAG;
}

// The display commands.
enum : int {
    ID_VIEW_ZOOMIN = 32791,
    ID_VIEW_ZOOMOUT = 32792,
    ID_VIEW_PARTFRAME = 32797,
    ID_VIEW_GRID = 32798,
    ID_VIEW_REFRESH = 32808,
};

// The print and export commands.
enum : int {
    ID_FILE_PRINT = platform::interaction::ID_FILE_PRINT,
    ID_FILE_PRINT_PREVIEW = platform::interaction::ID_FILE_PRINT_PREVIEW,
    ID_FILE_PRINT_ALL = 32862,
    ID_PRINT_OPTIONS = 32812,
    ID_EXPORT_BMP = 32809,
};

// The Edit menu and the view's other edit commands.
enum : int {
    ID_EDIT_MIRROR = 32805,
    ID_EDIT_ROTATE = 32806,
    ID_EDIT_DELETE = 32807,
    ID_EDIT_ATTRIBUTE = 32793,  // also the double click
    ID_EDIT_LAYER0 = 32814,     // move to page 0 .. 7: 32814 .. 32821
    ID_EDIT_LAYER1 = 32815,
    ID_EDIT_LAYER2 = 32816,
    ID_EDIT_LAYER3 = 32817,
    ID_EDIT_LAYER4 = 32818,
    ID_EDIT_LAYER5 = 32819,
    ID_EDIT_LAYER6 = 32820,
    ID_EDIT_LAYER7 = 32821,
    ID_EDIT_SETLAYER = 32822,  // the page dialog
    ID_EDIT_BITMAPCOPY = 32829,
    ID_VIEW_CROSSCURSOR = 32830,
    ID_EDIT_ALTERNATE = 32831,  // logic inversion
    ID_VIEW_JUMP = 32832,
    ID_FILE_OPEN_COMMENTFILE = 32833,
    ID_EDIT_DELETE_BUTTON = 32856,  // the tool bar's delete
    ID_EDIT_COPY = platform::interaction::ID_EDIT_COPY,
    ID_EDIT_CUT = platform::interaction::ID_EDIT_CUT,
    ID_EDIT_PASTE = platform::interaction::ID_EDIT_PASTE,
    ID_EDIT_UNDO = platform::interaction::ID_EDIT_UNDO,
};

// The find command (Ctrl+F).
enum : int {
    ID_EDIT_FIND = platform::interaction::ID_EDIT_FIND,
};
