/*
 * Passes tag text edits through the shared byte limit, without upper-casing.
 */
#include "editor/tagatrb.h"

#include "editor/textlimit.h"

std::optional<std::string> CTagAtrb::EditText(std::string_view current, std::string_view proposed) {
    return LimitEditText(current, proposed, kMaxBytes, false);
}
