/*
 * Keeps the recent-values list of a combo: RemoveAll drops every copy of a value, and PushFront
 * puts a value first and trims the list to four.
 */
#include "nettools/core/dialogstate.h"

#include <algorithm>

namespace nettools {

void CComboState::RemoveAll(const std::string& value) {
    entries.erase(std::remove(entries.begin(), entries.end(), value), entries.end());
}

void CComboState::PushFront(const std::string& value) {
    entries.insert(entries.begin(), value);
    while (entries.size() > 4) entries.erase(entries.begin() + 4);
}

}  // namespace nettools
