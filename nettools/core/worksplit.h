// The two sections of an intermediate work file ("$PACKAGES" ... "$NETS" ... "$END"): the part
// lines before "$NETS" and the net lines after it. "$PACKAGES" is skipped; "$END" or the end of
// the lines ends the split, so anything after "$END" is dropped. A file without section lines
// (the direct form) is all part lines.
#pragma once

#include <string>
#include <vector>

namespace nettools {

struct CWorkSections {
    std::vector<std::string> parts;
    std::vector<std::string> nets;
};

CWorkSections SplitWorkFile(const std::vector<std::string>& lines);

// The lines, each followed by CR LF.
std::string JoinCrLfLines(const std::vector<std::string>& lines);

}  // namespace nettools
