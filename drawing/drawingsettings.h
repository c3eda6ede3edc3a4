// The keys of the editor's settings file "Tebrix_Drafter.INI" that the drawing model reads: the
// sheet size of new drawings ([Option]) and the font of comments ([CommentFont]). Written by
// the shell's sheet-size and comment-font commands through CQarnDoc::SaveSheetSize and
// SaveCommentFont. The file's library list is declared in platform/fs/handoverfiles.h, the
// view's keys in editor/view/viewsettings.h, the shell's in editor/shell/shellsettings.h.
#pragma once

#include "platform/fs/handoverfiles.h"
#include "platform/fs/settingkey.h"

namespace editorsettings {

using platform::CIntSetting;
using platform::CStringSetting;

// The last chosen sheet size code, and the width and height of the user sheet size (the reader
// clamps them to 640..5000 and 400..3000).
inline constexpr CIntSetting kSheetSize{kEditorSettingsFile, "Option", "SheetSize", 1};
inline constexpr CIntSetting kSheetSizeX{kEditorSettingsFile, "Option", "SheetSizeX", 0};
inline constexpr CIntSetting kSheetSizeY{kEditorSettingsFile, "Option", "SheetSizeY", 0};

// The font of comments; IsBold holds the weight, Height its absolute value.
inline constexpr CIntSetting kCommentFontHeight{kEditorSettingsFile, "CommentFont", "Height", 16};
inline constexpr CIntSetting kCommentFontWeight{kEditorSettingsFile, "CommentFont", "IsBold", 400};
inline constexpr CIntSetting kCommentFontItalic{kEditorSettingsFile, "CommentFont", "IsItalic", 0};
inline constexpr CIntSetting kCommentFontCharSet{kEditorSettingsFile, "CommentFont", "CharSet",
                                                 128};
inline constexpr CIntSetting kCommentFontPitchAndFamily{kEditorSettingsFile, "CommentFont",
                                                        "PitchAndFamily", 0};
inline constexpr CStringSetting kCommentFontFaceName{kEditorSettingsFile, "CommentFont", "FaceName",
                                                     "System"};

}  // namespace editorsettings
