// The rule of the byte-limited edit controls of the text dialogs: texts are CP932 byte strings,
// a double-byte character counts as two bytes, and a text longer than the limit cannot be
// typed (the keystroke or paste that would make it longer is refused, never cut).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What an edit control limited to `maxBytes` holds after the user's change turned `current`
// into `proposed`: the text (upper-cased when `upperCase`), or nullopt when the change is
// refused because it makes the text longer than the limit. A text preset over the limit can
// still be shortened.
std::optional<std::string> LimitEditText(std::string_view current, std::string_view proposed,
                                         std::size_t maxBytes, bool upperCase);
