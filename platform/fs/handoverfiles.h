// The files the programs of the suite hand to each other, and the settings file they share:
// each name is defined here once. All lie in the program folder (`InProgramFolder`); the
// settings file is looked for beside the drawing first. ARCHITECTURE.md's table says who
// writes and who reads each.
#pragma once

// The drawing handed to another program (the net programs, the check, the parts list).
inline constexpr char kHandOverDrawing[] = "tmp.drw";
// The drawing's title, a chosen path or an output path (CP932, no line end).
inline constexpr char kHandOverName[] = "cmpname.txt";
// Present while the editor waits for a net program, the check or the parts list.
inline constexpr char kBusyMarker[] = "watch.wch";
// The path of the result the next viewer shows.
inline constexpr char kResultHandOver[] = "buhind.tmp";
// The pin-number table of the open drawing.
inline constexpr char kPinTableFile[] = "tmp.pto99";
// The data-error, check or library-listing report that `list` shows.
inline constexpr char kListReport[] = "work/list.txt";
// The footprint records of all text libraries, rebuilt by every library load.
inline constexpr char kVectorPatternFile[] = "allpattern.vec";
// The settings of the editor and of the programs it starts.
inline constexpr char kEditorSettingsFile[] = "Tebrix_Drafter.INI";
