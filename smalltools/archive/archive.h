// `compress` and `uncompress`: compressed drawings (".cmp", a ZIP archive holding the files of
// the packing folder "POST" at its top level) made and opened with the archiver "7z".
//
// Both find their input in "cmpname.txt" of the program folder (the archive's full path),
// work through the work copy "SSS.ZIP" there, run "7z" in the program folder with standard
// input from /dev/null and wait for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/unpackedname.h"

namespace smalltools {

// The archiver: "7z" in the program folder when it is there, else on the search path.
// Empty when there is none.
std::string FindArchiver();

// "a -tzip SSS.ZIP" and the files of "POST". The Windows archiver stores "POST\*.*" without
// the folder and takes "*.*" as every name; 7z on Linux keeps the folder of a plain "POST/*"
// and matches "*.*" only against names with a dot. A pattern that starts with "./" is stored
// relative to its own folder, and "*" is every name, so archives match those made on Windows.
std::vector<std::string> PackArguments();
// "x -tzip -oPOST SSS.ZIP -y": extract with folders into "POST", overwriting.
std::vector<std::string> UnpackArguments();

// The jobs. "" on success, else the message for the user. Every file they write is written
// whole or not at all. `UnpackDrawing` refuses, before the archiver runs, an archive without a
// readable ZIP directory, one with an entry that would land outside "POST" (an absolute name, a
// ".." component, a symbolic link; the message names the entry) or whose directory lists more
// bytes than the drawing reader takes.
std::string PackDrawing();
std::string UnpackDrawing();

}  // namespace smalltools
