// The pin-number changes that the drawing check's free-pin list applies, consulted in this
// order, the first match winning:
//   the named table: "temp.lst" in the program folder holds, as its whole content, the path of
//                    a table file (CP932; a line end after it is not part of the path);
//   "tmp.pto99" in the program folder, written by the editor.
// Both are read as CPinNumberTable reads them, and only read: a missing table, or a missing or
// empty "temp.lst", is a table without entries and is not created.
#pragma once

#include <string>
#include <vector>

#include "nettools/core/netlistbuilder.h"

namespace nettools {

class CPinNumberChanges {
public:
    CPinNumberChanges();
    // Replaces `pin` of reference `ref` by the first matching change.
    void Replace(const std::string& ref, std::string& pin);

private:
    std::vector<CPinNumberTable> m_tables;
};

}  // namespace nettools
