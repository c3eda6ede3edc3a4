/*
 * Builds a pattern's list line and orders list lines, comparing bytes with ASCII letters folded to
 * capitals.
 */
#include "libedit/patternlines.h"

#include <algorithm>
#include <cctype>

#include "libstore/ptndata.h"

// A pattern 45 x 30 dots named N gives "4x3  N".
std::string PatternLineText(const CPtnData& pattern) {
    return std::to_string(pattern.m_nWidth / 10) + "x" + std::to_string(pattern.m_nHeight / 10) +
           "  " + pattern.m_strName;
}

bool SortedLineBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) <
               std::toupper(static_cast<unsigned char>(y));
    });
}
