// The library listing "work/list.txt": the part names and pattern names of libraries, as the
// library editor's two listing buttons write it for `list` to show. CP932 text, every line
// ended by CR LF:
//
//   (empty line)
//   部品一覧リスト
//   then for each library:
//   (empty line)
//   [LIB] <the library's full path>
//     部品名：                        ("  部品名" for the listing of one chosen library)
//   <name lines>                      every name, parts and aliases, in the library's order
//     ﾊﾟﾀｰﾝ名：                      only when the library has patterns
//   <pattern lines>                   every pattern name in the library's order
//
// Name lines hold five names each: six blanks, then each name padded with blanks to 21 bytes
// (a longer name as it is, with nothing after it). After the full lines comes one more line with
// the names left over, which is six blanks alone when none are left; so a part of exactly five
// names, and a library without patterns, still ends with such a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/handoverfiles.h"

class CDvoData;

namespace libedit {

// The title: an empty line and "部品一覧リスト" (CP932, CR LF).
std::string ListingTitle();
// The lines that open one library's part, written before the library is read: an empty line,
// "[LIB] " and `pathCp932`, and the name heading (`chosen`: the heading of the one-library
// listing, without the colon).
std::string ListingLibraryHead(std::string_view pathCp932, bool chosen);
// The rest of one library's part: its names, and its patterns.
std::string ListingLibraryBody(const CDvoData& library);
// Names five to a line, closed by the line of the names left over.
std::string ListingNameLines(const std::vector<std::string>& names);

// The values of the settings file's [Library] section (CP932, as written), in the order of the
// file: the lines "key=value" up to the next section, whose value names a ".LB3" or ".LIB"
// library (letters in any case). Blanks around a value and a pair of quotation marks around it
// are dropped; a value is read whole, whatever it holds. nullopt when there is no such section.
std::optional<std::vector<std::string>> LibraryValues(std::string_view settings);
// A value as a file-system path: decoded from CP932 first; a path starting with "/" as it is,
// one with a drive letter found as the schematic editor finds it, anything else in the program
// folder. nullopt when the value is not CP932.
std::optional<std::string> LibraryPath(std::string_view value);

}  // namespace libedit
