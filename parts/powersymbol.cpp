/*
 * Decides whether a library part name is a power symbol by reading the first library in the
 * settings' library list whose file name is "PWRSYM.LB3", compared without regard to case.
 * IsPowerSymbol loads that file, checks its header token, then walks the top-level tokens. It
 * hands each "+COMP" block to ReadCompBlock and each "+ALIAS" block to ReadAliasBlock; both stop
 * at the first name they find, and the caller compares that name with the wanted one.
 * IsFixedPowerName is a fixed list that reads no library.
 */
#include "parts/powersymbol.h"

#include "drawing/partlibtable.h"
#include "libstore/lb3limits.h"
#include "libstore/qx3reader.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"
#include "platform/text/leadingint.h"

namespace {

using platform::text::LeadingInt;

constexpr std::string_view kHeader = "+QARN3_LIB_V.1.0";
constexpr std::string_view kPowerLibrary = "PWRSYM.LB3";
// Skips a nested block from its opener `token` to its closer; false when the closer is missing.
bool SkipBlock(CQx3Reader& reader, const std::string& token) {
    // The closer is the opener with its first character replaced by "-", so "+FOO" is skipped up
    // to "-FOO"; only a SkipTo result of 0 counts as found.
    return reader.SkipTo("-" + token.substr(1)) == 0;
}

// The file name of a library path of the settings (after its last "\" or "/").
std::string_view FileNameOf(std::string_view cp932Path) {
    const std::size_t back = platform::text::FindLastChar(cp932Path, '\\');
    const std::size_t slash = platform::text::FindLastChar(cp932Path, '/');
    std::size_t cut = std::string_view::npos;
    if (back != std::string_view::npos) cut = back;
    // Whichever separator lies further right wins: in "C:\lib/PWRSYM.LB3" the backslash is at 2
    // and the slash at 6, so the cut is at 6 and "PWRSYM.LB3" is returned; with no separator the
    // whole path is the name.
    if (slash != std::string_view::npos && (cut == std::string_view::npos || slash > cut))
        cut = slash;
    return cut == std::string_view::npos ? cp932Path : cp932Path.substr(cut + 1);
}

}  // namespace

bool ReadCompBlock(CQx3Reader& reader, std::string& name) {
    bool seenBlocks = false;
    std::string token;
    for (;;) {
        const int r = reader.ReadToken(token);
        if (r == CQx3Reader::kEnd) {
            name.clear();
            return true;
        }
        if (r < 0) return false;
        if (!token.empty() && token[0] == '+') {
            // The "+PIN" opener is dropped but not skipped, so the tokens after it are read by
            // this same loop as fields.
            if (token == "+PIN") continue;
            if (!SkipBlock(reader, token)) return false;
            continue;
        }
        // A closer before the name.
        if (!token.empty() && token[0] == '-') return false;
        std::string_view key, value;
        // Tokens that do not split into a key and a field are ignored.
        if (!SplitKeyField(token, key, value)) continue;
        if (key == "N") {
            name = std::string(value);
            return true;
        }
        // Only the leading integer of an "X:" or "Y:" field is checked.
        if ((key == "X" || key == "Y") && LeadingInt(value) < 0) return false;
        if (key == "B") {
            const int blocks = LeadingInt(value);
            // A second "B:" fails, as does a count outside 0..kLb3MaxBlocks.
            if (seenBlocks || blocks < 0 || blocks > kLb3MaxBlocks) return false;
            seenBlocks = true;
        }
    }
}

bool ReadAliasBlock(CQx3Reader& reader, std::string& aliasName) {
    std::string existing;
    std::string alias;
    std::string token;
    for (;;) {
        const int r = reader.ReadToken(token);
        // At the end of the input the alias gathered so far is reported, which may be empty; the
        // caller never matches an empty name.
        if (r == CQx3Reader::kEnd) {
            aliasName = alias;
            return true;
        }
        if (r < 0) return false;
        if (token == "-ALIAS") {
            // Both values must have been seen by the closer; a later "N:" or "A:" overwrites an
            // earlier one.
            if (existing.empty() || alias.empty()) return false;
            aliasName = alias;
            return true;
        }
        if (!token.empty() && token[0] == '-') return false;
        if (!token.empty() && token[0] == '+') {
            if (!SkipBlock(reader, token)) return false;
            continue;
        }
        std::string_view key, value;
        // Fields with an empty value are passed over, so an empty "A:" cannot clear an alias seen
        // earlier.
        if (!SplitKeyField(token, key, value) || value.empty()) continue;
        if (key == "N") existing = std::string(value);
        if (key == "A") alias = std::string(value);
    }
}

bool IsPowerSymbol(std::string_view libName, const platform::Profile& settings) {
    for (int i = 0; i < kLibraryList.count; ++i) {
        const std::string value = settings.Get(kLibraryList, i);
        if (value.empty() || !platform::fs::EqualsNoCase(FileNameOf(value), kPowerLibrary))
            continue;
        // Only the first PWRSYM library of the list is read.
        const std::optional<std::string> path = platform::fs::FromFilePath(value);
        // An unconvertible path ends the test with false; later entries of the list are not tried.
        if (!path) return false;
        const std::optional<std::string> text =
            platform::fs::ReadFile(platform::fs::ResolveForeignPath(*path), kLb3MaxFileBytes);
        if (!text) return false;
        CQx3Reader reader;
        reader.AttachBytes(*text);
        std::string token;
        // The first token must equal the header exactly.
        if (reader.ReadToken(token) < 0 || token != kHeader) return false;
        for (;;) {
            if (reader.ReadToken(token) < 0) return false;
            std::string name;
            if (token == "+COMP") {
                if (!ReadCompBlock(reader, name)) return false;
            } else if (token == "+ALIAS") {
                if (!ReadAliasBlock(reader, name)) return false;
            } else {
                // Other top-level tokens, such as fields or closers, are passed over one at a
                // time.
                continue;
            }
            // The comparison is byte for byte; an alias block with "N:VCC" and "A:VCC5" matches
            // "VCC5" but not "VCC".
            if (!name.empty() && name == libName) return true;
        }
    }
    // No entry of the list names the power library.
    return false;
}

bool IsPowerSymbol(std::string_view libName) {
    // The settings file is opened again on each call.
    const platform::Profile settings(platform::ChooseSettingsFile(kEditorSettingsFile));
    return IsPowerSymbol(libName, settings);
}

bool IsFixedPowerName(std::string_view libName) {
    // The comparison is case-sensitive, so "gnd" is not taken.
    return libName == "GND" || libName == "VCC" || libName == "VDD" || libName == "VEE";
}
