// The library editor's name rules for part names (the part, alias, rename and paste commands)
// and pattern names (the pattern dialogs). Names are CP932 bytes; comparisons are exact.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

class CColList;
class CDvoData;

// 1 to 50 bytes, each a printable ASCII character from "!" to "~" other than "{" and "}" (no
// blank, no control character, no double-byte character).
bool IsValidPartName(std::string_view name);
// The same with 1 to 8 bytes.
bool IsValidPatternName(std::string_view name);
// No line of the part-name list has exactly this name.
bool IsPartNameFree(const CColList& list, std::string_view name);
// No pattern of the library has exactly this name.
bool IsPatternNameFree(const CDvoData& library, std::string_view name);
// The first of "NEWNAME0", "NEWNAME1" ... that no line of the list has.
std::string MakeNewPartName(const CColList& list);
// The first of "NEW_0", "NEW_1" ... that no pattern of the library has.
std::string MakeNewPatternName(const CDvoData& library);

// A message of the name rules (UTF-8) with %1, %2 ... replaced by names (CP932, converted to
// UTF-8).
std::string NameMessage(std::string_view text, std::initializer_list<std::string_view> cp932Names);
