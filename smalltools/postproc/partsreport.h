// `riziv`: the parts-list report made from the parts file of the parts-list programs.
//
// The parts file holds one line per placed part: the part name, a blank, the reference. The
// report groups the lines by part name (groups in order of first appearance, lines in file
// order within a group) and lists every reference once, under the first part name that has it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace smalltools {

class CPartsReport {
public:
    // The report's bytes (CP932, CR LF line ends), or nullopt when a line holds no blank.
    static std::optional<std::string> Build(const std::vector<std::string>& partsLines);

    // The first line of a part name: "   " + name padded to 16 + reference, trailing blanks
    // removed; for a name of 16 characters or more "   " + name + "  " + reference.
    static std::string NewNameLine(const std::string& name, const std::string& ref);
    // A further line of the same part name: the reference under the first one; padded with
    // blanks to 103 characters when the name has at most 15 characters.
    static std::string SameNameLine(const std::string& name, const std::string& ref);
};

// The job of `riziv`: "buhind.tmp" names the report P; P + "part" is read; P is written whole
// (a temporary beside it, renamed over the earlier report); "buhind.tmp" and the parts file are
// deleted; P is shown. Returns the exit code:
//
//   0  the report was written and its input consumed
//   1  nothing was handed over: there is no "buhind.tmp"
//   2  a file could not be read, written or removed (the report that could not be written
//      stays as it was, whole)
//   3  the parts file is no parts list (a line without a blank)
//
// Every failure shows "ﾌｧｲﾙｵｰﾌﾟﾝｴﾗｰ" followed, on a line of its own, by what failed with the
// file's name (platform/fs/filemessages.h), and leaves the input files as they were, for a
// second run; the program that handed them over and waits for this one takes them back
// (nettools/partslist/partslistjob.h).
int BuildPartsReport();

}  // namespace smalltools
