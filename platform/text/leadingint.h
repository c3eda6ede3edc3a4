// The leading decimal integer of a text, as the C library's atoi reads it.
//
// Every reader of numbers in the formats' text fields ("X:12", "L:T3", font suffixes, pin
// numbers) reads them this way: white space (blank, tab, line feed, vertical tab, form feed,
// carriage return), an optional "+" or "-", then the decimal digits up to the first other
// character; no digits give 0. A value beyond int is held at INT_MAX or INT_MIN, never
// wrapped: a caller that must refuse such numbers refuses values at either limit
// (`IsHeldAtLimit`) or, better, checks the range its field allows.
#pragma once

#include <climits>
#include <string_view>

namespace platform::text {

// "12ab" -> 12, "  -7" -> -7, "x" -> 0, "99999999999" -> INT_MAX, "-99999999999" -> INT_MIN.
int LeadingInt(std::string_view text);

// True for the two values that LeadingInt holds numbers beyond int at.
constexpr bool IsHeldAtLimit(int value) {
    return value == INT_MAX || value == INT_MIN;
}

}  // namespace platform::text
