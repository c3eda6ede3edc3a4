// The pin-number table "tmp.pto99" and the back-annotation change list that feeds it.
//
// "tmp.pto99" (program folder): one line per changed pin, "reference pin displayed-pin", fields
// separated by single blanks, every line ended by CR LF; "9999" stands for no pin.
// The change list ("tmp.bac"): lines "old-reference pin new-reference new-pin".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fs/handoverfiles.h"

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

// The pin-number table after a back annotation: the change list's lines as table lines first,
// then the lines of the table as it was, their references renamed through the change list, less
// those whose reference and pin an earlier line already gives. So earlier swaps survive the
// renames, and a new swap of a pin replaces the old one.
std::string MergePinTableAfterBackAnnotation(std::string_view changeList,
                                             std::string_view oldTable);

// The lines of a pin-number table as the part drawing, the attribute command and the net tools
// walk it: a line ends at its CR and the next starts two bytes later; the walk stops at an
// empty line and at a rest without CR (a last line without line end is not read).
std::vector<std::string_view> WalkPinTableLines(std::string_view text);

// One drawing's pin-number table: the text its PTO record carries (and a hand-over of the
// drawing writes as "tmp.pto99"), or none while the drawing has no table. Looked up for every
// pin drawn, so the lines are indexed.
class CPinNumberTable {
public:
    bool Exists() const { return m_text.has_value(); }
    // The table's bytes; empty while it does not exist.
    const std::string& Text() const;
    void Set(std::optional<std::string> text);

    // The replacement of pin number `pin` (without its show marker) of the part `ref`: the
    // third field of the first line whose first two fields are `ref` and `pin`.
    const std::string* Find(std::string_view ref, std::string_view pin) const;

    // After a part's reference changed from `oldRef` to `newRef`: every line stays, and each
    // line of `oldRef` is followed by a copy for `newRef`, so that the other blocks of a
    // package that still carry the old reference keep their swaps. Lines are rebuilt from
    // their fields (reference, pin, replacement, one blank between, CR LF), no line is
    // written twice, and what follows an empty line is dropped. Nothing changes when the two
    // references are equal or the table does not exist; true when the text changed.
    bool Rename(std::string_view oldRef, std::string_view newRef);

private:
    std::optional<std::string> m_text;
    // reference + '\0' + pin -> replacement; built on the first lookup after a change.
    mutable std::optional<std::unordered_map<std::string, std::string>> m_index;
};
