// The footprint elements of "allpattern.vec" (program folder), which the library load writes
// from the "+VEC" blocks of the text libraries and the part drawing reads in footprint view.
//
// The file is a sequence of 51-byte records of eight fixed-width fields, each one line (the
// token, its padding blanks, two blanks and a line feed), each taken up to its first blank:
//   width  5  not used
//         11  pattern name
//          6  element type: "1" polygon edge, "2" line, "3" circle, "4" filled circle,
//             "5" arc, "6" quarter circle, "7" shifted arc
//          5  group number (decimal; the edges of one polygon share it)
//       4x 6  x1, y1, x2, y2 (decimal, footprint units)
// A short last record is not used.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct FootprintElement {
    std::string m_strPattern;  // CP932
    std::string m_strType;
    int m_nGroup = 0;
    int m_nX1 = 0, m_nY1 = 0, m_nX2 = 0, m_nY2 = 0;
};

inline constexpr std::size_t kFootprintRecordSize = 51;

std::vector<FootprintElement> ParseFootprints(std::string_view bytes);

// The elements of the program folder's "allpattern.vec"; read again whenever the file (its
// inode, size or modification time) changed since the last call, so that a library load, which
// writes the file anew, shows at the next drawing. Empty when the file is missing or cannot be
// read.
const std::vector<FootprintElement>& CurrentFootprints();
