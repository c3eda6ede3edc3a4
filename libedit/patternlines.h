// The lines that show patterns in the library editor's lists (the attribute dialog's pattern
// list, the pattern dialog's combo box), and the order of its sorted lists.
#pragma once

#include <string>
#include <string_view>

class CPtnData;

// "%dx%d  %s": the width and height in grid steps (ten dots to a step, rounded down), two
// blanks and the name. CP932.
std::string PatternLineText(const CPtnData& pattern);

// The order of a sorted list or combo box: bytes compared without regard to ASCII letter case.
bool SortedLineBefore(std::string_view a, std::string_view b);
