// The program folder and the path policy.
//
// File contents are CP932; the file system is UTF-8. A path read from a file is decoded from
// CP932 first and only then split at "\" or "/" (0x5C can be the trail byte of a double-byte
// character). Paths written with "\" on Windows are accepted; "/" is what we write. Windows
// names ignore letter case, so an existing file whose case differs is found by ResolveCase.
//
// Every function here takes and returns UTF-8 file-system paths unless it says otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::fs {

// Folder of the running executable (from /proc/self/exe), ending in "/".
const std::string& ProgramFolder();
// Tests point the program folder somewhere else; an empty string goes back to the real one.
void SetProgramFolderForTesting(const std::string& folder);
// ProgramFolder() + name, name relative with "/" separators.
std::string InProgramFolder(std::string_view name);
// The current folder, ending in "/"; "" when it cannot be had. The settings files are looked
// for here first.
std::string CurrentFolder();

// A path taken from a file (CP932, "\" or "/") as a file-system path: decoded, then "\" -> "/".
// nullopt when the bytes are not CP932.
std::optional<std::string> FromFilePath(std::string_view cp932Path);
// A file-system path to be written into a file: CP932 bytes. nullopt when CP932 cannot hold it.
std::optional<std::string> ToFilePath(std::string_view path);
// Accepts "\" as a separator in a UTF-8 path: every "\" becomes "/".
std::string Slashes(std::string_view path);

// The pieces of a path as Windows splits them: folder (with its closing "/", or empty),
// name without extension, extension with its "." (or empty). Both separators are accepted.
struct PathParts {
    std::string folder;
    std::string name;
    std::string ext;
};
PathParts SplitPath(std::string_view path);
// The last component (name + extension).
std::string FileName(std::string_view path);
// The folder of a path with its closing "/" (empty when there is none).
std::string FolderOf(std::string_view path);

// True when the extension of `path` equals `ext` (".drw") without regard to letter case.
bool HasExtension(std::string_view path, std::string_view ext);
// The name a save dialog of the file type whose extension is `ext` (".drw") returns for `path`:
// a file name without any "." names the file of its folder that bears it with `ext` in any letter
// case ("Analog" -> "Analog.lb3" there, for ".LB3"; of several, the one spelled as `ext`, else the
// first by byte value; a folder of such a name is no file; a link to a file not there yet is a
// name there), and gets `ext` as it is spelled where there is none ("new" -> "new.drw"). A name
// typed with `ext` in other letters is, by the same rule, the file there whose extension differs
// from the typed one only in letter case, where exactly the name typed is not there ("OLD.drw"
// -> "OLD.DRW"; of several, the one spelled as `ext`, else the first by byte value); else it stays
// as typed. A name with another extension keeps it, and so do a folder and a path without a file
// name. The name before the extension stays as typed. Every save dialog of the suite, shown or
// answered, the library editor's step after its dialog and the net programs' output names give
// their names by this one rule.
std::string WithDefaultExtension(std::string_view path, std::string_view ext);
// ASCII case-insensitive comparison.
bool EqualsNoCase(std::string_view a, std::string_view b);

// The existing path that `path` names without regard to letter case: the path itself when it
// exists, else each component is matched case-insensitively against its folder's entries.
// Returns `path` unchanged when nothing matches.
std::string ResolveCase(std::string_view path);

// A path that may have been written on Windows ("C:/Tebrix/LIB/Logic74.lb3", already decoded
// and with "/"): the case-resolved path itself when it exists; else, for a path with a drive
// letter, the first existing program folder + a tail of it, trying the longest tail first
// ("Tebrix/LIB/Logic74.lb3", then "LIB/Logic74.lb3", then "Logic74.lb3"). Returns the
// case-resolved path unchanged when nothing exists.
std::string ResolveForeignPath(std::string_view path);

bool Exists(const std::string& path);
bool IsFolder(const std::string& path);

}  // namespace platform::fs
