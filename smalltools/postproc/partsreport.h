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

// The job of `riziv`: "buhind.tmp" names the report P; P + "part" is read; P is written;
// "buhind.tmp" and the parts file are deleted; P is shown. Any failure shows "ﾌｧｲﾙｵｰﾌﾟﾝｴﾗｰ" and
// leaves the input files. Returns the exit code.
int BuildPartsReport();

}  // namespace smalltools
