// The editor's table of loaded part libraries (g_pPartLib, g_nPartLib): loading it from the
// [Library] list of the editor's settings, freeing it, and finding parts by name.
#pragma once

#include <string>
#include <string_view>

#include "drawing/partindex.h"
#include "platform/fs/handoverfiles.h"

namespace platform {
class Profile;
}

// Present in the program folder once the first-run library list has been written.
inline constexpr std::string_view kLibDoneMarker = "libdone.lib";

// Loads the libraries listed under [Library] as LIB0, LIB1, ... into slots 0, 1, ...,
// stopping at the first empty key or at the first library that fails (its slot stays empty).
// On the first run (no marker in the program folder) the ten default libraries are written to
// LIB0 to LIB9 first. Libraries of an earlier load stay alive until FreeLibraries, since
// placed parts may still point into them. 1 when the list was read to its end, 0 when a
// library failed. Unless `quiet`, a failing library is reported.
int LoadLibraries(bool quiet, platform::Profile& profile);
// The same with the editor's settings file (current folder first, else the program folder).
int LoadLibraries(bool quiet);
// LoadLibraries without the first-run step: the list is loaded as the settings hold it, whether
// or not the marker is there (the library settings' reload after the user confirmed a list).
int ReloadLibraries(bool quiet, platform::Profile& profile);

// Destroys every library and empties the slots.
void FreeLibraries();

// The first entry, in slot order and then entry order, whose name equals `name` exactly
// (CP932 bytes). The slots are searched up to the first empty one. Null when none.
CPartIndex* FindPart(std::string_view name, int* library = nullptr, int* entry = nullptr);

// The other logic version of a part, whose name differs by a trailing "I": 74LS04 <-> 74LS04I.
// Searched in the part's own library; returned only when pin count, block count and size
// agree. Null when there is none.
CPartIndex* FindAlternatePart(std::string_view name);
