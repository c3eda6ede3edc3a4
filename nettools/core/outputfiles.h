// Files that a job puts in place together: a set made of one main file and its companions. Each
// file's bytes go first to a temporary beside its final name (platform/fs/wholefile.h); only
// when every file of the set is written whole are they put in place, in three steps:
//
//   1. every earlier companion (each file after the first) is removed;
//   2. the main file (the first) is renamed over its earlier self;
//   3. the companions are renamed into place, in the order given.
//
// A program stopped between any two steps therefore leaves the whole earlier set (before step
// 2), the main file alone (earlier or new; it is never missing once it was there), the new main
// file with some of its new companions, or the whole new set: never an earlier file beside a
// new one. A companion that is present always belongs to the main file beside it, so a reader
// that needs a companion finds a matching one or none, and says so when it finds none.
//
// The sets and their readers:
//
//   native netlist   "X.net" (main; the board tools read it alone), "X.nxt" (what `wireshow`
//                    shows: "buhind.tmp" names it; without it `wireshow` reports that it
//                    cannot read the netlist), "X.netpart" (the parts section, which the job
//                    removes right after)
//   Mentor netlist   "X.net" (main; `netlist` and the board tools read it alone), "X.netpart"
//                    (as above)
//   parts list       "P" + "part" (main; `riziv` reads it), "P" + "net" (the nets section of
//                    the build that waits for Execute, removed at the end of the job)
//
// A failure while writing leaves every final name as it was. A removal or rename that fails
// leaves the state of the step reached, as a stop there does.
//
// A set goes together when it is removed too (a job whose data forbid the output): the
// companions first, then the main file, so that a stop between leaves the main file alone. As a
// write, a removal goes to the file a name's link leads to (the link stays), and a set of which
// one file could not be written there (no regular file, a loop, a link onto what the suite
// keeps) is not removed at all.
#pragma once

#include <string>
#include <vector>

namespace nettools {

class CNetToolHost;

struct COutputFile {
    std::string path;  // a file-system path
    std::string bytes;
    // The name a failure of this file names: for a file of the job's own that it removes again
    // (the parts file), the file the user knows (the netlist); empty: `path`.
    std::string named{};
};

// Writes the files and puts them in place: `files[0]` is the main file, the rest its companions.
// False after the write-failure message (105) naming the first file that could not be written,
// cleared or put in place (COutputFile::named), with the reason in brackets where it lies not in
// the file (a full disk, a quota, too many open files: msg::WriteFailed).
[[nodiscard]] bool PutInPlaceTogether(const std::vector<COutputFile>& files, CNetToolHost& host);

// Removes a set: `paths[0]` is the main file, the rest its companions, removed first in the
// order given. A companion that cannot be removed keeps the main file too, so that it never
// stands without it. (The job that removes a set has its own failure to tell; this one is not.)
void RemoveTogether(const std::vector<std::string>& paths);

}  // namespace nettools
