// The files the programs of the suite hand to each other, the settings file they share with the
// part of it they all read (its library list), and the folders and side files of the program
// folder that more than one program or layer names: each name is defined here once. All lie in
// the program folder (`InProgramFolder`); the settings file is looked for beside the drawing
// first. ARCHITECTURE.md's table says who writes and who reads each.
#pragma once

#include "platform/fs/settingkey.h"

// The drawing handed to another program (the net programs, the check, the parts list).
inline constexpr char kHandOverDrawing[] = "tmp.drw";
// The drawing's title, a chosen path or an output path (CP932, no line end).
inline constexpr char kHandOverName[] = "cmpname.txt";
// Present while the editor waits for a net program, the check or the parts list.
inline constexpr char kBusyMarker[] = "watch.wch";
// The path of the result the next viewer shows.
inline constexpr char kResultHandOver[] = "buhind.tmp";
// The pin-number table of the drawing in "tmp.drw", written with it by each hand-over.
inline constexpr char kPinTableFile[] = "tmp.pto99";
// The data-error, check or library-listing report that `list` shows.
inline constexpr char kListReport[] = "work/list.txt";
// The footprint records of all text libraries, rebuilt by every library load.
inline constexpr char kVectorPatternFile[] = "allpattern.vec";
// The settings of the editor and of the programs it starts.
inline constexpr char kEditorSettingsFile[] = "Tebrix_Drafter.INI";
// The part libraries of the editor's settings, in search order: [Library] LIB0 to LIB99, the
// list ending at the first missing or empty key. The editor's library table, its placed parts,
// its view's backup and its library settings, the net programs (LIB0 to LIB50) and the library
// editor's listing read it; the editor's library settings and its first run write it. The other
// keys of the file are declared with their readers: drawing/drawingsettings.h,
// editor/view/viewsettings.h, editor/shell/shellsettings.h.
inline constexpr platform::CSettingList kLibraryList{kEditorSettingsFile, "Library", "LIB", 0, 100};
// The settings of the net, check and parts-list programs (the current folder's when one is
// there, else the one beside them).
inline constexpr char kNetToolSettingsFile[] = "Tebrix_PartNet.INI";
// The board kind of the native netlist that runs at once: "1" first selects two-layer codes.
inline constexpr char kBoardKindFile[] = "netoption.txt";
// The path of a further pin-number change table that the drawing check reads.
inline constexpr char kNamedPinTableFile[] = "temp.lst";

// The folder that `compress` packs whole and `uncompress` unpacks into, and the drawing in it.
inline constexpr char kPackingFolder[] = "POST";
inline constexpr char kPackingDrawing[] = "POST/tmp.drw";
// Where an archive that holds "POST/tmp.drw" (made with the folder kept) leaves its drawing.
inline constexpr char kNestedPackingDrawing[] = "POST/POST/tmp.drw";
// The drawing that unpacking may leave in the drawing folder; stale once a drawing is opened.
inline constexpr char kUnpackedDrawing[] = "DRW/tmp.drw";
// The archive that `compress` packs and `uncompress` unpacks, the work copy of the ".cmp" file.
inline constexpr char kArchiveWorkCopy[] = "SSS.ZIP";
// The antenna-wire report of the editor, which `danglist` shows.
inline constexpr char kAntennaReport[] = "antena.txt";
// The back-annotation change list: written by the editor for the save that applies it, and
// stale once another drawing stream is read.
inline constexpr char kBackAnnoChanges[] = "tmp.bac";
// The automatic-backup interval (minutes as text), written by the editor's interval dialog and
// read by the editor and the library editor.
inline constexpr char kBackupIntervalFile[] = "timeout.txt";
// The netlist of the net programs that run at once (the Mentor-style and the native one).
inline constexpr char kAtOnceNetlist[] = "OUT/abc.net";
// The parts-list report of the parts-list program that runs at once, which `riziv` makes.
inline constexpr char kAtOncePartsReport[] = "OUT/abc.part";
// The missing-parts report of a drawing load, which the outside text viewer shows.
inline constexpr char kMissingReportFile[] = "abc.txt";
// The drawing-name file: every view writes the name of the drawing read last whenever it draws
// an object; the compressed save reads the name from it.
inline constexpr char kDrawingNameFile[] = "99.tmpf";
// How many drawings the editor has open (one ASCII digit).
inline constexpr char kOpenCounterFile[] = "openf.opn";
// The parts-list method of the editor's dialog ("part1" or "part2").
inline constexpr char kPartsMethodFile[] = "ptcnt.npc";
// `dupnames`: the record handed over for one start, the records collected, and their list.
inline constexpr char kDupNamesHandOver[] = "libd.tmp";
inline constexpr char kDupNamesRecords[] = "dupnames.tmp";
inline constexpr char kDupNamesList[] = "dupnames10.tmp";

// The drawings, where the editor's dialogs start and `uncompress` leaves its drawing.
inline constexpr char kDrawingFolder[] = "DRW";
// The sheet frames, which new drawings start from.
inline constexpr char kFrameFolder[] = "図面枠";
// The part libraries, where the library dialogs of both editors start.
inline constexpr char kLibraryFolder[] = "LIB";
// The net and parts-list programs' outputs: a name without a folder goes here (with its slash,
// for the name to follow).
inline constexpr char kOutputFolder[] = "OUT/";
// The net programs' work files and the report `list` shows.
inline constexpr char kWorkFolder[] = "work";
// The backups of the libraries, by the editor's timed backup and the library editor's; every
// backup copy (of a library or a drawing) is named kBackupPrefix + the file's name.
inline constexpr char kLibraryBackupFolder[] = "Back/LIB";
inline constexpr char kBackupPrefix[] = "back_";

// The suite's own files that a program reads or hands over, each at its fixed place in the
// program folder. A link under an own name, or a folder link on its way, never carries a write or
// a removal onto one of them (platform/fs/wholefile.h): not onto a file of one of their names
// anywhere, unless it is the link's own name, and never onto the file where one of another kind
// lies (after its links), whatever the name. Several share a name ("tmp.drw" beside the programs,
// in "POST" and in "DRW"), so a link of one onto another is judged by where it leads.
inline constexpr const char* kSuiteFileNames[] = {
    kHandOverDrawing,     kHandOverName,        kBusyMarker,         kResultHandOver,
    kPinTableFile,        kListReport,          kVectorPatternFile,  kEditorSettingsFile,
    kNetToolSettingsFile, kBoardKindFile,       kNamedPinTableFile,  kArchiveWorkCopy,
    kAntennaReport,       kBackAnnoChanges,     kBackupIntervalFile, kPackingDrawing,
    kUnpackedDrawing,     kNestedPackingDrawing};
// The other fixed files of the suite in the program folder: the outputs of the programs that run
// at once with the files their jobs make beside them (the native netlist's companion, the parts
// files handed on or removed again, the work file), and what the editor and `dupnames` keep
// beside the programs. A link under an own name never carries a write or a removal onto the file
// where one of them lies (after its links), whatever it is called, so that one job's output
// never lands on another's; a file of one of these names elsewhere is no file of the suite. (A
// fixed library, "libdone.lib" or "emb.LB3", is kept as every library is.)
inline constexpr const char* kFixedFileNames[] = {
    kAtOnceNetlist,     "OUT/abc.nxt",      "OUT/abc.netpart", "OUT/abc.f",      kAtOncePartsReport,
    "OUT/abc.partpart", kMissingReportFile, kDrawingNameFile,  kOpenCounterFile, kPartsMethodFile,
    kDupNamesHandOver,  kDupNamesRecords,   kDupNamesList};
// The settings files, each taken from the current folder when one is there, else from the
// program folder: the two of one name are one kind, and may rightly be one file (both linked to
// a file kept elsewhere, or one linked to the other).
inline constexpr const char* kSettingsFileNames[] = {kEditorSettingsFile, kNetToolSettingsFile};
