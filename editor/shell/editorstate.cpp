#include "editor/shell/editorstate.h"

#include "drawing/editorglobals.h"
#include "editor/view/viewglobals.h"
#include "platform/profile/profile.h"

namespace {

// The stream writer's and reader's flags that must not leak from one drawing into the next.
void ClearStreamFlags() {
    g_bClipStream = false;
    g_bCopyVersion = false;
    g_bLayerSections = false;
    g_bUseRememberedPage = false;
}

}  // namespace

void ResetEditorStateAtStartUp() {
    ClearStreamFlags();
    g_strLastPartName.clear();
    g_bPrintJob = false;
    g_bKeepPinTable = false;
    g_bBackAnnoPending = false;
    g_strBackAnnoFile.clear();
    g_bNewFrame = false;
    g_bPrintPreview = false;
    g_nPartLib = 0;
}

void ResetEditorStateForNewWindow() {
    // The reference numbering needs nothing here: each drawing keeps its own, made afresh
    // with the drawing.
    ClearStreamFlags();
    g_bNewFrame = true;
    g_bSinglePaste = true;
}

bool GetUsePreviewOption(const platform::Profile& profile) {
    return profile.GetInt("Option", "UsePreview", 1) != 0;
}

void SetUsePreviewOption(platform::Profile& profile, bool usePreview) {
    profile.WriteInt("Option", "UsePreview", usePreview ? 1 : 0);
}
