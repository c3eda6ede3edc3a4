/*
 * Splits a work file's lines into part and net lines at the section markers, and joins lines back
 * into CR LF text.
 */
#include "nettools/core/worksplit.h"

namespace nettools {

CWorkSections SplitWorkFile(const std::vector<std::string>& lines) {
    CWorkSections sections;
    bool inNets = false;
    for (const std::string& line : lines) {
        // This marker is skipped wherever it stands, and a second "$NETS" keeps net mode.
        if (line == "$PACKAGES") continue;
        if (line == "$END") break;
        if (line == "$NETS") {
            inNets = true;
            continue;
        }
        (inNets ? sections.nets : sections.parts).push_back(line);
    }
    return sections;
}

std::string JoinCrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    // Every line, the last included, ends in CR LF; an empty list gives empty text.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace nettools
