// The keys of the editor's settings file "Tebrix_Drafter.INI" that the editing view reads and
// writes: its display options and the print options ([Option]) and the find dialog's check boxes
// ([Search]). Flags are 0 or 1. The file's library list is declared in
// platform/fs/handoverfiles.h, the drawing model's keys in drawing/drawingsettings.h, the
// shell's in editor/shell/shellsettings.h.
#pragma once

#include "platform/fs/handoverfiles.h"
#include "platform/fs/settingkey.h"

namespace editorsettings {

using platform::CIntSetting;

// Display options every drawing window starts with.
inline constexpr CIntSetting kDisplayGrid{kEditorSettingsFile, "Option", "DisplayGrid", 1};
inline constexpr CIntSetting kDisplayPartFrame{kEditorSettingsFile, "Option", "DisplayPartFrame",
                                               1};
inline constexpr CIntSetting kUseCrossCursor{kEditorSettingsFile, "Option", "UseCrossCursor", 1};
// The highlight drawing of the edited page (the page dialog's check box).
inline constexpr CIntSetting kHighLightEditLayer{kEditorSettingsFile, "Option",
                                                 "HighLightEditLayer", 0};

// Print options: the resolution in dots per inch (0: taken from the printer), the sheet frame,
// the compatible print path, part references and part names.
inline constexpr CIntSetting kPrintRes{kEditorSettingsFile, "Option", "PrintRes", 0};
inline constexpr CIntSetting kPrintSheetFrame{kEditorSettingsFile, "Option", "PrintSheetFrame", 1};
inline constexpr CIntSetting kPrint058{kEditorSettingsFile, "Option", "Print058", 0};
inline constexpr CIntSetting kPrintPartNum{kEditorSettingsFile, "Option", "PrintPartNum", 1};
inline constexpr CIntSetting kPrintPartName{kEditorSettingsFile, "Option", "PrintPartName", 1};

// The find dialog's check boxes, in the order the file has always listed them.
inline constexpr CIntSetting kSearchComplete{kEditorSettingsFile, "Search", "Complete", 1};
inline constexpr CIntSetting kSearchPartNum{kEditorSettingsFile, "Search", "PartNum", 1};
inline constexpr CIntSetting kSearchPartVal{kEditorSettingsFile, "Search", "PartVal", 1};
inline constexpr CIntSetting kSearchPartLibName{kEditorSettingsFile, "Search", "PartLibName", 1};
inline constexpr CIntSetting kSearchTag{kEditorSettingsFile, "Search", "Tag", 1};
inline constexpr CIntSetting kSearchLabel{kEditorSettingsFile, "Search", "Label", 1};
inline constexpr CIntSetting kSearchComment{kEditorSettingsFile, "Search", "Comment", 1};

}  // namespace editorsettings
