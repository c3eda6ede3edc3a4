#include "drawing/editorglobals.h"

// Start values at program start.

std::string g_strLastPartName;
std::array<char, 59> DrawingHeader{};

bool g_bNewFrame = false;
std::string g_strDrawingPath;
std::string g_strDrawingPath2;
std::string g_strDrawingName;
std::string g_strDrawingName2;
std::string g_strLastOpenedName;

std::string g_szEmbeddedLib;

std::array<CPartLib*, kPartLibSlots> g_pPartLib{};
int g_nPartLib = 0;
bool g_bVectorPattern = false;
std::string g_strPatternName;

bool g_bDisplayPartFrame = false;
bool g_bUseRememberedPage = false;
bool g_bSinglePaste = false;
int g_nPartRotateSelector = 0;
int g_nFrameTarget = 0;
bool g_bTextFrame = false;

LOGFONT CommentFontSettings = [] {
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfWeight = 400;
    lf.lfCharSet = 128;
    lf.lfFaceName = "System";
    return lf;
}();
