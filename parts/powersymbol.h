// The power-symbol test: a part is a power or ground symbol when the library "PWRSYM.LB3" of
// the editor's library list holds a part or an alias of its library name. Power symbols are
// named by their net and keep their reference when pasted; the part attribute dialog edits
// their net name instead of their reference.
//
// The library is read with the record reader and two block readers of their own, which stop
// at the first name: a "+COMP" block counts by its "N:" value, an "+ALIAS" block by its "A:"
// value.
#pragma once

#include <string>
#include <string_view>

class CQx3Reader;
namespace platform {
class Profile;
}

// Reads a "+COMP" block (after its opener) up to its "N:" field, which gives `name`; the rest
// of the block is left in the input. "X:" and "Y:" must not be negative, "B:" may come once
// and lies in 0..256; "+PIN" is passed over, other blocks are skipped to their closer. A closer
// before the name, a block without closer or damaged input fail (false); the end of the input
// counts as read with an empty name.
bool ReadCompBlock(CQx3Reader& reader, std::string& name);

// Reads an "+ALIAS" block (after its opener) up to "-ALIAS": `aliasName` is its "A:" value.
// Both "N:" and "A:" need a value; another closer, "-ALIAS" without both values, a nested
// block without closer or damaged input fail; the end of the input counts as read.
bool ReadAliasBlock(CQx3Reader& reader, std::string& aliasName);

// True when the PWRSYM library holds `libName` (CP932, exact): the first library of the
// [Library] list of `settings` whose file name is "PWRSYM.LB3" (any letter case) is read. A
// missing library, a wrong header or a block that fails give false.
bool IsPowerSymbol(std::string_view libName, const platform::Profile& settings);
// The same with the editor's settings file (current folder first, else the program folder).
bool IsPowerSymbol(std::string_view libName);

// The four names the part attribute dialog takes for power symbols whatever the libraries say.
bool IsFixedPowerName(std::string_view libName);
