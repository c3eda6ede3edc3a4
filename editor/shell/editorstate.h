// The editor-wide state that the shell gives its start values: once at start-up, and again
// for each drawing window as it is created (so every drawing starts its reference numbering
// and its stream state afresh), plus the stored part-preview option.
//
// The state itself lives with its owners (drawing/editorglobals.h, parts/refnumbertables.h);
// this is the one place that knows which of it is reset when.
#pragma once

namespace platform {
class Profile;
}

// Start-up: the numbering tables empty with the next number "1", the stream writer's flags and
// the printing flags cleared, no library counted yet.
void ResetEditorStateAtStartUp();
// Before a drawing window is created: the numbering tables and their undo snapshots hold only
// their end rows and numbering starts again, the stream flags are cleared, and the drawing
// just made counts as a new window (its first emptying does not count "openf.opn" down).
void ResetEditorStateForNewWindow();

// [Option] UsePreview (default 1): the part-selection dialog shows its preview.
bool GetUsePreviewOption(const platform::Profile& profile);
void SetUsePreviewOption(platform::Profile& profile, bool usePreview);
