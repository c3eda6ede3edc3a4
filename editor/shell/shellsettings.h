// The keys of the editor's settings file "Tebrix_Drafter.INI" that the editor shell reads and
// writes: the bars and the part preview ([Option]), the printer chosen in printer setup
// ([PrinterSetupInfo]), the user's own sheet sizes ([MyStdSheetSize]) and the recent-file list
// ([Recent File List]). Flags are 0 or 1. The file's library list is declared in
// platform/fs/handoverfiles.h, the drawing model's keys in drawing/drawingsettings.h, the view's
// in editor/view/viewsettings.h.
#pragma once

#include "platform/fs/handoverfiles.h"
#include "platform/fs/settingkey.h"

namespace editorsettings {

using platform::CIntSetting;
using platform::CSettingList;
using platform::CStringSetting;

inline constexpr CIntSetting kDisplayToolBar{kEditorSettingsFile, "Option", "DisplayToolBar", 1};
inline constexpr CIntSetting kDisplayStatusBar{kEditorSettingsFile, "Option", "DisplayStatusBar",
                                               1};
// The part preview of the part-selection dialog.
inline constexpr CIntSetting kUsePreview{kEditorSettingsFile, "Option", "UsePreview", 1};

// The printer: its driver, device and output names (CP932), its orientation (1 portrait,
// 2 landscape) and paper code (0 for none stored).
inline constexpr CStringSetting kPrinterDriver{kEditorSettingsFile, "PrinterSetupInfo", "Driver",
                                               ""};
inline constexpr CStringSetting kPrinterDevice{kEditorSettingsFile, "PrinterSetupInfo", "Device",
                                               ""};
inline constexpr CStringSetting kPrinterOutput{kEditorSettingsFile, "PrinterSetupInfo", "Output",
                                               ""};
inline constexpr CIntSetting kPrinterOrientation{kEditorSettingsFile, "PrinterSetupInfo",
                                                 "Orientation", 0};
inline constexpr CIntSetting kPrinterPaperSize{kEditorSettingsFile, "PrinterSetupInfo", "PaperSize",
                                               0};

// The user's own sheet sizes, Size0 to Size9, each as width "x" height ("1680x1190").
inline constexpr CSettingList kStoredSheetSizes{kEditorSettingsFile, "MyStdSheetSize", "Size", 0,
                                                10};
// The drawings opened or saved last, File1 (the newest) to File10 (paths as CP932 text).
inline constexpr CSettingList kRecentFiles{kEditorSettingsFile, "Recent File List", "File", 1, 10};

}  // namespace editorsettings
