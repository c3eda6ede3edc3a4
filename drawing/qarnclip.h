// The drawing's clipboard format and the clipboard of the process. The clipboard itself is the
// platform's (platform/clipboard/clipboard.h): the editor installs the desktop's at start-up.
//
// The drawing stream travels under the id its name "Qarn QX2 format data" is registered with.
#pragma once

#include "platform/clipboard/clipboard.h"

inline constexpr char kQarnClipboardFormatName[] = "Qarn QX2 format data";

// The clipboard of the process: the editor installs its own at start-up; until then a
// CMemoryClipboard. The caller keeps an installed clipboard alive; null goes back to the
// built-in one.
void SetQarnClipboard(platform::CClipboard* clipboard);
platform::CClipboard& QarnClipboard();

// Registers "Qarn QX2 format data" with the current clipboard and keeps its id (start-up).
unsigned RegisterQarnClipboardFormat();
// The id kept; registers first when that has not happened yet.
unsigned GetQarnClipboardFormat();
