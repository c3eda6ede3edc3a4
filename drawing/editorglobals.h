// Editor-wide state: one instance per process, shared by every open drawing and every view of
// the editor (and of its one-shot build). Plain globals, one user-interface thread, no locks.
// The start values below are those of program start; the shell sets some of them again at
// start-up and each time a drawing window is created.
//
// Flags are 0/1 values held as bool. Strings named "path" or "file name" here are file-system
// text (UTF-8); they are converted with platform::fs::ToFilePath where written into a file.
// Names taken from files (parts, patterns, libraries) are CP932 bytes as the files hold them.
//
// Only the editing view and the shell read the view's own state (grid and snap options, page
// dialog and mouse flags, print-all and preview state ...): the editor's options
// (editor/view/editoroptions.h) and the view itself.
//
// Kept elsewhere: the version code of the stream being read or written, its form (clipboard or
// hand-over records, sections per page, copy version, backup, print job), its record layout,
// the writer's side-file passes and whether a read restores side files belong to the stream
// (CQarnFile); the painter's switches go to every Draw in a CDrawContext; a drawing's numbering
// and pin-number tables are its own (CDocPartData) and travel on its streams, in the draw
// context and with the attribute command; the part-frame option is one of the editor's options
// (CEditorOptions); the missing-part report of a load and the clipboard format id come with
// their own code. What else is process-wide (the platform's state, caches, the remembered
// places of dialogs) stays beside its code; ARCHITECTURE.md lists it with its reasons.
#pragma once

#include <array>
#include <string>

#include "drawing/logfont.h"

class CPartLib;
class CQarnFont;

// Pages (layers) of a drawing: 0 to 29.
inline constexpr int kLayerCount = 30;
// Library slots of the editor's part-library table.
inline constexpr int kPartLibSlots = 100;

// --- Document load and save -------------------------------------------------------------------

// File name (no folder) of the drawing file read last; empty before the first read.
// Process-wide: it is the last read of any drawing, which every view writes into "99.tmpf".
extern std::string g_strLastOpenedName;

// --- Embedded side files and back annotation ---------------------------------------------------

// The library file that the LIB pass embeds (CP932, as the INI file holds it; up to 255 bytes).
// Process-wide: the LIB record read last by any drawing names the library every later save embeds.
extern std::string g_szEmbeddedLib;

// --- Part libraries ---------------------------------------------------------------------------

// The loaded libraries, filled from slot 0 without gaps; the table owns them (the library load
// creates them, FreeLibraries deletes them). Placed parts point into them. Process-wide: one
// table serves every open drawing, and its load replaces it for all of them.
extern std::array<CPartLib*, kPartLibSlots> g_pPartLib;
// Number of filled slots after the last load.
extern int g_nPartLib;
// Set when a text library of the last load had a "+VEC" block: parts draw their footprints
// from "allpattern.vec". Process-wide as the table whose load sets it.
extern bool g_bVectorPattern;

// --- Drawing switches that the view sets and the objects read -----------------------------------

// Set after a save (which reloads the drawing): the view draws the remembered page of the
// editor's options (CEditorOptions::m_nRememberedPage) rather than the document's edit page;
// cleared after every drawing of the document. Process-wide: the save that sets it knows no view.
extern bool g_bUseRememberedPage;
// What rotate turns of a single floating part: 1 body, 2 name text, 3 reference text.
// Process-wide: the view, the part selection and the part itself set or read it, and the part
// knows no view.
extern int g_nPartRotateSelector;
// Which rectangle of a single floating part the selection frame surrounds: 0 none, 1 body,
// 2 name text, 3 reference text. Process-wide: the view's selection frame sets it from a click
// on a text and keeps to it while the part moves, and a new part (CQarnPart's constructor) and
// the part selection (CSelPart) clear it without knowing any view.
extern int g_nFrameTarget;

// --- Part attribute dialog ---------------------------------------------------------------------

// While the part attribute dialog is open, the part hit test measures the texts the dialog was
// opened with instead of the part's own. The editor's dialog sets these and nothing else writes
// them.
//
// Set by the dialog's form for its lifetime. Process-wide: the hit test runs for the document's
// floating part whenever a view repaints or frames it behind the modal dialog, and neither the
// part nor the view knows the dialog.
extern bool g_bPartAttrEditing;
// The name text (CP932) the dialog opened with, set by its model (CPartAtrb::Open).
// Process-wide beside the switch above: the part's hit test reads it in place of the part's name.
extern std::string g_strPartAttrEditName;
// The reference text (CP932) the dialog opened with, set with the name. Process-wide for the
// same reason: the hit test reads it in place of the part's reference.
extern std::string g_strPartAttrEditRef;

// --- Text renderer and comment font ------------------------------------------------------------

// The one text renderer of the process (drawing/qarnfont.h): every drawing object and the view
// draw their texts through it, one call at a time from the user-interface thread.
extern CQarnFont theQarnFont;

// The current comment font: height (positive), weight, italic, character set, pitch and family
// and face name (at most 31 bytes). Start-up loads it from [CommentFont]; the comment-font
// command replaces it. Every comment text set takes its font suffix from it at that moment.
// Until start-up loads it, it holds the defaults of [CommentFont]. Process-wide: one setting for
// the whole editor, changed by the main window's command.
extern LOGFONT CommentFontSettings;
