/*
 * Defines the editor-wide globals with their program-start values.
 */
#include "drawing/editorglobals.h"

// Start values at program start.

std::string g_strLastOpenedName;

std::string g_szEmbeddedLib;

// Value-initialised, so every slot starts null, which agrees with g_nPartLib being 0.
std::array<CPartLib*, kPartLibSlots> g_pPartLib{};
int g_nPartLib = 0;
bool g_bVectorPattern = false;

bool g_bUseRememberedPage = false;
int g_nPartRotateSelector = 0;
int g_nFrameTarget = 0;

bool g_bPartAttrEditing = false;
std::string g_strPartAttrEditName;
std::string g_strPartAttrEditRef;

// This lambda runs at once and sets the comment-font fields to the same defaults as the
// [CommentFont] keys.
LOGFONT CommentFontSettings = [] {
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfWeight = 400;
    lf.lfCharSet = 128;
    lf.lfFaceName = "System";
    return lf;
}();
