/*
 * Applies the byte-limit rule of the edit controls.
 */
#include "editor/textlimit.h"

#include "platform/text/cp932.h"

std::optional<std::string> LimitEditText(std::string_view current, std::string_view proposed,
                                         std::size_t maxBytes, bool upperCase) {
    // Only growth past the limit is refused: with a limit of 30, a 30-byte text turning into 31
    // bytes is refused, while a preset 40-byte text may shrink to 35 bytes.
    if (proposed.size() > maxBytes && proposed.size() > current.size()) return std::nullopt;
    return upperCase ? platform::text::ToUpper(proposed) : std::string(proposed);
}
