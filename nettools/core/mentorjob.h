// The Mentor-style netlist job: the net builder writes the intermediate netlist (work file "O"
// with the extension ".f"), whose parts section goes to the parts file (O + "part", removed at
// the end) and whose nets section is sorted by bytes and converted into the lines of O
//
//   NET 'NAME' U1-3 R2-1 ...        at most five pin items a line
//
// A net with more than five pins goes on in further lines with the same head; a net whose pin
// count is a multiple of five ends with a line holding only the head. The output's path
// followed by "-mentor" goes to "buhind.tmp" for the viewer `netlist`. Text is CP932, CR LF.
//
// Nothing is made under O before the netlist is complete (the existence test only asks or
// probes); O is then written once, whole, together with the parts file (outputfiles.h): a
// failure or a stop leaves the earlier netlist under its name, or none when there was none,
// never an empty file or the unsorted or unconverted lines. A file that cannot be written (the
// options in the settings file included) ends the job after the write-failure message naming
// it, with no closing message and no viewer.
#pragma once

#include <string>
#include <vector>

#include "nettools/core/dialogstate.h"
#include "nettools/core/jobsteps.h"
#include "nettools/core/netlistbuilder.h"

namespace nettools {

class CNetToolHost;

// Sorts lines ascending by bytes; equal lines keep their order.
void SortNetLines(std::vector<std::string>& lines);
// Converts sorted "NAME REF PIN" lines into Mentor "NET" lines (each without line end).
std::vector<std::string> WriteMentorNet(const std::vector<std::string>& lines);
// The work-file name: everything from the last "." of the file name on replaced by `ext`;
// a file name without "." gets `ext` appended.
std::string ReplaceExtension(const std::string& path, const std::string& ext);

// Runs the job on the dialog's state. `atStart` is the start of the program that runs at once:
// an output name without a folder then always becomes "OUT/abc.net", and a name with a folder is
// written as given. Otherwise (Execute) the name is taken as the save dialogs take it: "abc"
// with "OUT/abc.NET" there is that file, else "OUT/abc.net". Stopped: no output name,
// an output that would land on a library or an input (outputguard.h), or overwriting declined.
EJobEnd RunMentorJob(CNetToolDlgState& state, bool atStart, const CNetBuildSettings& settings,
                     CNetToolHost& host);

}  // namespace nettools
