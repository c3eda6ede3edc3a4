// `netlist`, `viewtel` and `list`: find the result file and show it in the text viewer.
//
// Exit codes, as for every program that only shows a file: 0 when the file was shown (the
// viewer started, or, unattended, ran to its end having read the file; wpad.h); 1 with a
// one-line message naming the file when "buhind.tmp" could not be read, or the viewer could not
// be started or could not read the file it was given.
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

// The file that `viewtel` shows: the Telesis netlist named in "buhind.tmp", as the Telesis
// programs name the file they wrote, spelled as it is on disk (its extension ".net" in any
// letter case). A path with another extension gets ".net" appended, as the Telesis programs do.
std::string TelesisTarget(std::string_view line);

// Jobs; each returns the exit code. `netlist` and `viewtel` delete "buhind.tmp" once they have
// read it; `list` leaves "work/list.txt".
int ShowNetlist();
int ShowTelesisNetlist();
int ShowListFile();

}  // namespace smalltools
