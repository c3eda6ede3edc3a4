// The drawing's clipboard format. The clipboard itself is the platform's
// (platform/clipboard/clipboard.h), reached through the document's services.
//
// The drawing stream travels under the id its name "Qarn QX2 format data" is registered with.
// A clipboard gives a name the same id for the whole run, so the id is asked of the clipboard
// wherever it is needed; the editor's start-up registers it first.
#pragma once

#include "platform/clipboard/clipboard.h"

inline constexpr char kQarnClipboardFormatName[] = "Qarn QX2 format data";

// Registers "Qarn QX2 format data" with the clipboard; its id (the same at every call).
unsigned RegisterQarnClipboardFormat(platform::CClipboard& clipboard);
