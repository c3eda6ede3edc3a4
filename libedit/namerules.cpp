/*
 * Checks and generates the CP932 names of parts and patterns. One byte test serves both name
 * kinds, differing only in length limit; the free tests compare exactly against every list line or
 * library pattern. The generators count a numeric suffix up from 0 through FirstFree until a free
 * test accepts the name. NameMessage fills numbered marks in message text with converted names.
 */
#include "libedit/namerules.h"

#include "libedit/collist.h"
#include "libstore/dvodata.h"
#include "platform/text/cp932.h"

namespace {

bool IsNameOf(std::string_view name, std::size_t maxBytes) {
    if (name.empty() || name.size() > maxBytes) return false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes above 0x7E also reject every byte of a double-byte CP932 character, since its lead
        // byte is at least 0x81.
        if (c < 0x21 || c > 0x7E || c == '{' || c == '}') return false;
    }
    return true;
}

// The first name of the form prefix + n that `taken` refuses no longer. Every list is finite,
// so counting on always ends.
template <class Taken>
std::string FirstFree(std::string_view prefix, Taken taken) {
    // Example: with "NEWNAME0" and "NEWNAME1" taken, n = 0 and 1 are refused and "NEWNAME2" is
    // returned.
    for (long n = 0;; ++n) {
        std::string name = std::string(prefix) + std::to_string(n);
        if (!taken(name)) return name;
    }
}

}  // namespace

bool IsValidPartName(std::string_view name) {
    return IsNameOf(name, 50);
}

bool IsValidPatternName(std::string_view name) {
    return IsNameOf(name, 8);
}

bool IsPartNameFree(const CColList& list, std::string_view name) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetItemText(i) == name) return false;
    return true;
}

bool IsPatternNameFree(const CDvoData& library, std::string_view name) {
    for (const auto& p : library.m_Patterns)
        if (p->m_strName == name) return false;
    return true;
}

std::string MakeNewPartName(const CColList& list) {
    return FirstFree("NEWNAME", [&](const std::string& n) { return !IsPartNameFree(list, n); });
}

std::string MakeNewPatternName(const CDvoData& library) {
    return FirstFree("NEW_", [&](const std::string& n) { return !IsPatternNameFree(library, n); });
}

// Names are matched to marks by position in the list: the first replaces "%1", the second "%2";
// only the first occurrence of each mark is replaced, and a mark missing from the text is skipped.
std::string NameMessage(std::string_view text, std::initializer_list<std::string_view> cp932Names) {
    std::string out(text);
    int n = 1;
    for (std::string_view name : cp932Names) {
        const std::string mark = "%" + std::to_string(n++);
        const auto at = out.find(mark);
        if (at != std::string::npos)
            out.replace(at, mark.size(), platform::text::Cp932ToUtf8(name));
    }
    return out;
}
