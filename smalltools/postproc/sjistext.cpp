/*
 * Counts, cuts and trims CP932 byte strings by character. CharLength steps from one character to
 * the next, so a double-byte character counts as one. Only 0x20 blanks are trimmed.
 */
#include "smalltools/postproc/sjistext.h"

#include "platform/text/cp932.h"

namespace smalltools {

std::size_t CharCount(std::string_view s) {
    std::size_t count = 0;
    // Example: "A" followed by one double-byte character counts 2.
    for (std::size_t i = 0; i < s.size(); i += platform::text::CharLength(s, i)) ++count;
    return count;
}

std::string CutChars(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    // A count of zero gives ""; a count at or past the length gives the whole string.
    for (std::size_t n = 0; n < count && i < s.size(); ++n) i += platform::text::CharLength(s, i);
    return std::string(s.substr(0, i));
}

std::string TrimLeft(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
    // A blank is never the trail byte of a double-byte character (trail bytes are 0x40-0xFC).
    std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) {
    return TrimRight(TrimLeft(s));
}

}  // namespace smalltools
