// `netlist`, `viewtel` and `list`: find the result file and show it in the text viewer.
#pragma once

#include <string>
#include <string_view>

namespace smalltools {

// The file that `netlist` shows for the first line of "buhind.tmp" (a decoded path). The
// Mentor-style programs write the netlist path followed by "-mentor": the path before it,
// trimmed. Otherwise the netlist's intermediate text: the path with its ".net" extension
// replaced by ".ascnet" (a path without that extension gets ".ascnet" appended). Only the
// extension counts: a folder named "my.network" is no extension.
std::string NetlistTarget(std::string_view line);

// The file that `viewtel` shows: the Telesis netlist named in "buhind.tmp". Its extension is
// ".net" in any letter case, and the Telesis programs write the file with it in lower case.
// A path with another extension gets ".net" appended, as the Telesis programs do.
std::string TelesisTarget(std::string_view line);

// Jobs; each returns the exit code. `netlist` and `viewtel` delete "buhind.tmp"; `list` leaves
// "work/list.txt".
int ShowNetlist();
int ShowTelesisNetlist();
int ShowListFile();

}  // namespace smalltools
