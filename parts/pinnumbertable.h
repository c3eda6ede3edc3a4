// The pin-number table "tmp.pto99" and the back-annotation change list that feeds it.
//
// "tmp.pto99" (program folder): one line per changed pin, "reference pin displayed-pin", fields
// separated by single blanks, every line ended by CR LF; "9999" stands for no pin.
// The change list ("tmp.bac"): lines "old-reference pin new-reference new-pin".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kPinTableFile = "tmp.pto99";

// The lines of a side text as the editor splits them: a line ends at its first CR and the next
// starts after the CR and the byte that follows it (the LF); a last line without CR counts.
std::vector<std::string_view> SplitCrLines(std::string_view text);

// The blank-separated fields of a line: leading blanks dropped, fields 1 to n-1 end at the next
// blank (leading blanks of each remainder dropped), field n is the rest trimmed on both sides.
// Missing fields are empty.
std::vector<std::string> SplitFields(std::string_view line, int n);

// The reference that the change list gives `ref`: the third field of the first line whose
// first field is `ref`; nullopt when no line names it.
std::optional<std::string> FindRenamedReference(std::string_view changeList, std::string_view ref);

// The pin-number table lines of a change list: per line "new-reference pin new-pin" CR LF.
std::string ChangeListToPinTable(std::string_view changeList);
