// `dupnames`: collects records handed over one per start in "libd.tmp" and, asked with a line
// beginning "pppp", lists them in "dupnames10.tmp" and shows the list.
#pragma once

#include <string>
#include <vector>

namespace smalltools {

// The list (CP932, CR LF): "<< 部品名重複リスト >>", then per record an empty line, the
// first field, the second field without leading blanks, and the rest after the second ";"
// trimmed. A record with fewer fields lists the missing ones as empty lines.
std::string DuplicateNameList(const std::vector<std::string>& records);

// The job. "libd.tmp" is deleted on every run, "dupnames.tmp" after the list run. A record is
// added to "dupnames.tmp" whole or not at all. Returns the exit code, which says whether the
// program's file was written (the record added, or the list written; the list is then shown,
// and a viewer that cannot show it does not change the code): 0 when it was; 1, after a
// one-line message naming the file, when "libd.tmp" or "dupnames.tmp" could not be read or
// "dupnames.tmp" or "dupnames10.tmp" could not be written.
int ListDuplicateNames();

}  // namespace smalltools
