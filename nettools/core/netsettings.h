// Every key of the net, check and parts-list programs' settings file "Tebrix_PartNet.INI"
// (kNetToolSettingsFile, platform/fs/handoverfiles.h): the histories of the input and the output
// combo, which the dialogs write when the user closes them with Cancel, and the two check boxes,
// which the jobs write before they run. The library list
// these programs read comes from the editor's file (kLibraryList, platform/fs/handoverfiles.h).
#pragma once

#include "platform/fs/handoverfiles.h"
#include "platform/fs/settingkey.h"

namespace nettools::netsettings {

using platform::CIntSetting;
using platform::CSettingList;

// Combo 1000 (the input drawing) and combo 1006 (the output file): File0 to File3, the first
// entry first; empty entries are written as empty values.
inline constexpr CSettingList kInputHistory{kNetToolSettingsFile, "Recent File List", "File", 0, 4};
inline constexpr CSettingList kOutputHistory{kNetToolSettingsFile, "Recent File List2", "File", 0,
                                             4};
// Check box 1004 (PWRSYM parts are power parts) and check box 1005 (CSV form), 0 or 1.
inline constexpr CIntSetting kUsePwrSym{kNetToolSettingsFile, "Option", "UsePWRSYM", 0};
inline constexpr CIntSetting kCsvMode{kNetToolSettingsFile, "Option", "CSVMODE", 0};

}  // namespace nettools::netsettings
