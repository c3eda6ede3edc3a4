// The options and display state that every drawing window of the editor shares: one object for
// the whole editor, owned by the application (CQarnApp) and handed to each view through its
// host (CViewHost::Options) and to the drawing window's commands through theirs. Plain data on
// the one user-interface thread.
//
// The start values are those of program start; the application sets some of them again at
// start-up, and each view reads its display options from the settings at its first update.
// Flags are 0/1 values held as bool.
#pragma once

#include <string>

#include "drawing/geometry.h"

struct CEditorOptions {
    // --- Options of the editor shell ---

    // The part-selection dialog shows its preview: 1, then [Option] UsePreview at start-up.
    bool UsePreviewFlag = true;
    // Points snap to the grid (1 at start, toggled by the frame, never stored).
    bool SnapFlag = true;
    // The grid is 5 units instead of 10 (0 at start, toggled by the drawing window, never
    // stored).
    bool HalfGridFlag = false;
    // Parts-list method chosen in its dialog: 0 = method 1, 1 = method 2; read by the parts-list
    // command.
    int m_nPartsListMethod = 0;
    // Automatic-backup interval in milliseconds ("timeout.txt"); 0 until a view reads the file.
    int m_nBackupInterval = 0;

    // --- Display options of every view ---

    // The grid and the full-window cross cursor.
    bool m_bDisplayGrid = false;
    bool m_bUseCrossCursor = false;
    // Part frames are drawn around symbol bitmaps too. The command that toggles it redraws every
    // window; the views hand it to the objects in their draw context, the part selection dialog
    // to its preview. Printing and export turn it off for the time of the output.
    bool m_bDisplayPartFrame = false;
    // A print preview ran: the next paint of a view clears it and the printing mode.
    bool m_bPrintPreview = false;

    // --- The page dialog, whichever drawing it opens for ---

    // The page chosen last in the page dialog, and the page drawn last (0 to 29); a view draws
    // it instead of the document's edit page while g_bUseRememberedPage is set.
    int m_nRememberedPage = 0;
    // Floating-redraw flag: set when the page dialog switches the edit page after a mouse move,
    // cleared by a left-button press.
    bool m_bPageSwitched = false;
    // Set by every mouse move over a drawing and a successful selection; read and cleared by
    // the page dialog.
    bool m_bMouseMoved = false;

    // --- Drawing state that the editor keeps once for all its views ---

    // Device pixels: the last left press or release while nothing floated, in whichever view.
    // The selection frame and the paint find the clicked part text by it.
    CPoint m_ptLastClick;
    // Paste: pending until the next drawing of the floating objects; drawing while paste draws
    // its own result.
    bool m_bPastePending = false;
    bool m_bPasteDrawing = false;
    // Set while the selection is moved to another page.
    bool m_bLayerMoving = false;
    // While print all prints its pages: only objects of page m_nPrintPage are drawn.
    bool m_bPrintAllMode = false;
    int m_nPrintPage = 0;
    // The last wire was refused because it would have run through a pin. The left press that
    // refused it starts the line again at m_ptRefusedStart, and the elbow keeps the refused
    // direction, until the next wire placement clears the flag.
    bool m_bWireRefused = false;
    CPoint m_ptRefusedStart;
    bool m_bRefusedHorzFirst = false;
    // A wire leg just laid ended on a pin: the chain of legs ends there (the right-button flag
    // holds the next line back) until the next left press with nothing floating clears it.
    bool m_bChainEnd = false;

    // --- What placement remembers, never stored ---

    // The texts last given to the tag, label and comment dialogs, preset into the next dialog
    // of their kind (CP932; the comment's visible text).
    std::string m_strLastTag;
    std::string m_strLastLabel;
    std::string m_strLastComment;
};
