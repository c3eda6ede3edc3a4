// The parts-list report as the tests work it out by hand: its four header lines and the blanks
// that lay out its columns.
#pragma once

#include <cstddef>
#include <string>

namespace tests {

inline std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}

// An empty line, the title, an empty line and the column heads; each group follows after an
// empty line of its own.
inline const std::string kPartsReportHeader =
    "\r\n"
    " /*  Tebrix Drafter Parts List  */ \r\n"
    "\r\n"
    " /* Parts Name  Ref Name */\r\n";

}  // namespace tests
