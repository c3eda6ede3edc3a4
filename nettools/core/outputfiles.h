// Files that a job puts in place together: the netlist and its text companion, the parts list
// and its nets file. Each file's bytes go first to a temporary beside its final name
// (platform/fs/wholefile.h); only when every file of the set is written are they renamed into
// place, one after the other. A failure while writing leaves every final name as it was, and a
// program stopped at any moment leaves each name with its earlier bytes or the complete new
// ones.
#pragma once

#include <string>
#include <vector>

namespace nettools {

class CNetToolHost;

struct COutputFile {
    std::string path;  // a file-system path
    std::string bytes;
};

// Writes the files and puts them in place in the order given. False after the write-failure
// message (105) naming the first file that could not be written or put in place.
[[nodiscard]] bool PutInPlaceTogether(const std::vector<COutputFile>& files, CNetToolHost& host);

}  // namespace nettools
