// The editor-wide state that the shell gives its start values: once at start-up, and again
// for each drawing window as it is created (so every drawing starts its reference numbering
// and its stream state afresh), plus the stored part-preview option.
//
// The state itself lives with its owners (drawing/editorglobals.h); this is the one place that
// knows which of it is reset when. The reference numbering and the pin swaps are each
// drawing's own and start afresh with it.
#pragma once

namespace platform {
class Profile;
}

// Start-up: the stream writer's flags and the printing flags cleared, no library counted yet.
void ResetEditorStateAtStartUp();
// Before a drawing window is created: the stream flags are cleared. (The template marks the
// drawing it makes as new with CQarnDoc::SetNewFrame.)
void ResetEditorStateForNewWindow();

// [Option] UsePreview (editor/shell/shellsettings.h): the part-selection dialog shows its
// preview. False when it could not be written.
bool GetUsePreviewOption(const platform::Profile& profile);
[[nodiscard]] bool SetUsePreviewOption(platform::Profile& profile, bool usePreview);
