// Character-wise helpers on CP932 byte strings for the report layouts: a double-byte character
// counts as one character, as in the toolkit's string functions that the layouts were made with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace smalltools {

std::size_t CharCount(std::string_view s);
// The first `count` characters.
std::string CutChars(std::string_view s, std::size_t count);
// Blanks (0x20) removed at both ends, at the start, at the end.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

}  // namespace smalltools
