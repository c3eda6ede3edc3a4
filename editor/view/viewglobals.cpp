/*
 * Defines the editor-wide globals with their program-start values. The zoom copies start at 10/10,
 * the ratio of zoom level 0, and g_ptLastClick is default-constructed.
 */
#include "editor/view/viewglobals.h"

// Start values at program start.

bool UsePreviewFlag = true;
bool SnapFlag = true;
bool HalfGridFlag = false;
int g_nPartsListMethod = 0;
int g_nBackupInterval = 0;
double g_dBackupMinutes = 0.0;
bool g_bBackAnnotated = false;

int g_nZoomMul = 10;
int g_nZoomDiv = 10;
bool g_bDisplayGrid = false;
bool g_bUseCrossCursor = false;
int g_nRememberedPage = 0;
bool g_bPageSwitched = false;
bool g_bMouseMoved = false;
bool g_bPrintAllMode = false;
int g_nPrintPage = 0;
bool g_bPrintPreview = false;
bool g_bLayerMoving = false;
bool g_bPastePending = false;
bool g_bPasteDrawing = false;
CPoint g_ptLastClick;
