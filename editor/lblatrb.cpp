/*
 * Applies the shared edit rule with the 30-byte limit; the true flag upper-cases letters.
 */
#include "editor/lblatrb.h"

#include "editor/textlimit.h"

std::optional<std::string> CLblAtrb::EditText(std::string_view current, std::string_view proposed) {
    return LimitEditText(current, proposed, kMaxBytes, true);
}
