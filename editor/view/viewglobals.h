// Editor-wide state that only the editing view and the editor shell read: one instance per
// process, shared by every drawing window. Plain globals, one user-interface thread, no locks.
// The start values below are those of program start; the shell sets some of them again at
// start-up and each time a drawing window is created.
//
// What the drawing model and the placed parts read as well (the part drawing's switches, body
// suppression, the remembered-page flag that a save sets ...) stays in drawing/editorglobals.h.
// Flags are 0/1 values held as bool.
#pragma once

#include "drawing/geometry.h"

// --- Options of the editor shell ----------------------------------------------------------------

// The part-selection dialog shows its preview: 1, then [Option] UsePreview at start-up.
extern bool UsePreviewFlag;
// Points snap to the grid (1 at start, toggled by the frame, never stored).
extern bool SnapFlag;
// The grid is 5 units instead of 10 (0 at start, toggled by the view, never stored).
extern bool HalfGridFlag;
// Parts-list method chosen in its dialog: 0 = method 1, 1 = method 2; read by the parts-list
// command.
extern int g_nPartsListMethod;
// Automatic-backup interval in milliseconds and the minutes it was computed from
// ("timeout.txt"); 0 until the view reads the file.
extern int g_nBackupInterval;
extern double g_dBackupMinutes;
// 1 once a back annotation has completed (the hand-over commands then leave the drawing
// unmodified), 0 while one runs.
extern bool g_bBackAnnotated;

// --- View and painting --------------------------------------------------------------------------

// Copies of the active view's zoom ratio (numerator, denominator), written by every zoom change.
extern int g_nZoomMul;
extern int g_nZoomDiv;
// Display options shared by all views: grid, full-window cross cursor. (The part-frame option
// is read by the part drawing too: drawing/editorglobals.h.)
extern bool g_bDisplayGrid;
extern bool g_bUseCrossCursor;
// The page chosen last in the page dialog, and the page drawn last (0 to 29); the view draws it
// instead of the document's edit page while g_bUseRememberedPage is set.
extern int g_nRememberedPage;
// Floating-redraw flag: set when the page dialog switches the edit page after a mouse move,
// cleared by a left-button press.
extern bool g_bPageSwitched;
// Set by every mouse move over a drawing and a successful selection; read and cleared by the
// page dialog.
extern bool g_bMouseMoved;
// While print all prints its pages: only objects of page g_nPrintPage are drawn.
extern bool g_bPrintAllMode;
extern int g_nPrintPage;
// Print preview running; the view's paint clears it (and its printing mode) after a preview.
extern bool g_bPrintPreview;
// Set while the selection is moved to another page.
extern bool g_bLayerMoving;
// Paste: pending until the next drawing of the floating objects; drawing set while paste draws
// its own result.
extern bool g_bPastePending;
extern bool g_bPasteDrawing;
// Last left-button press or release while nothing floats, in device units of the view.
extern CPoint g_ptLastClick;
