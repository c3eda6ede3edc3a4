#include "editor/shell/editorstate.h"

#include "drawing/editorglobals.h"
#include "editor/shell/shellsettings.h"
#include "platform/profile/profile.h"

namespace {

// The painting state of a save that must not leak from one drawing into the next.
void ClearStreamFlags() {
    g_bUseRememberedPage = false;
}

}  // namespace

void ResetEditorStateAtStartUp() {
    ClearStreamFlags();
    g_nPartLib = 0;
}

void ResetEditorStateForNewWindow() {
    // The reference numbering needs nothing here: each drawing keeps its own, made afresh
    // with the drawing.
    ClearStreamFlags();
}

bool GetUsePreviewOption(const platform::Profile& profile) {
    return profile.Get(editorsettings::kUsePreview) != 0;
}

bool SetUsePreviewOption(platform::Profile& profile, bool usePreview) {
    return profile.Set(editorsettings::kUsePreview, usePreview ? 1 : 0);
}
