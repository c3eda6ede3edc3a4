/*
 * Splits and rebuilds the CR LF text of the back-annotation change list and the pin-number table.
 * SplitCrLines and WalkPinTableLines cut lines under their different stop rules, and SplitFields
 * cuts each line into blank-separated fields. CPinNumberTable keeps the table text and builds a
 * lookup index lazily, and any Set discards that index. MergePinTableAfterBackAnnotation combines
 * a change list with the old table.
 */
#include "parts/pinnumbertable.h"

#include <set>
#include <unordered_set>

std::vector<std::string_view> SplitCrLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t cr = text.find('\r', pos);
        if (cr == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, cr - pos));
        // The byte after each CR is skipped without a check, so "a\r\nb" gives "a" and "b", and
        // empty text gives no lines.
        pos = cr + 2;
    }
    return lines;
}

namespace {

std::string_view DropLeadingBlanks(std::string_view s) {
    const std::size_t start = s.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : s.substr(start);
}

}  // namespace

std::vector<std::string> SplitFields(std::string_view line, int n) {
    std::vector<std::string> fields;
    std::string_view rest = line;
    // For "  R1  3 R5 7 " and n = 4, the loop yields "R1", "3" and "R5", then the trimmed rest
    // "7".
    for (int i = 1; i < n; ++i) {
        rest = DropLeadingBlanks(rest);
        const std::size_t blank = rest.find(' ');
        fields.emplace_back(rest.substr(0, blank));
        // Once no blank is left, every later field comes out empty, so a vector of n fields is
        // always returned.
        rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank);
    }
    rest = DropLeadingBlanks(rest);
    const std::size_t end = rest.find_last_not_of(' ');
    fields.emplace_back(end == std::string_view::npos ? std::string_view{}
                                                      : rest.substr(0, end + 1));
    return fields;
}

std::optional<std::string> FindRenamedReference(std::string_view changeList, std::string_view ref) {
    for (std::string_view line : SplitCrLines(changeList)) {
        std::vector<std::string> f = SplitFields(line, 4);
        if (f[0] != ref) continue;
        // Field 3 ends at the next blank.
        return f[2];
    }
    return std::nullopt;
}

std::string ChangeListToPinTable(std::string_view changeList) {
    std::string out;
    for (std::string_view line : SplitCrLines(changeList)) {
        std::vector<std::string> f = SplitFields(line, 4);
        // Field order becomes new-reference, pin, new-pin; for example, "U1 3 U2 5" becomes "U2 3
        // 5".
        out += f[2] + " " + f[1] + " " + f[3] + "\r\n";
    }
    return out;
}

std::vector<std::string_view> WalkPinTableLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t cr = text.find('\r', pos);
        // A CR right at pos means an empty line and ends the walk; a tail with no CR is dropped.
        if (cr == std::string_view::npos || cr == pos) break;
        lines.push_back(text.substr(pos, cr - pos));
        pos = cr + 2;
        if (pos >= text.size()) break;
    }
    return lines;
}

const std::string& CPinNumberTable::Text() const {
    static const std::string kEmpty;
    return m_text ? *m_text : kEmpty;
}

void CPinNumberTable::Set(std::optional<std::string> text) {
    m_text = std::move(text);
    m_index.reset();
}

namespace {

std::string IndexKey(std::string_view ref, std::string_view pin) {
    std::string key(ref);
    // The zero byte keeps "R1" + "23" apart from "R12" + "3".
    key += '\0';
    key += pin;
    return key;
}

}  // namespace

const std::string* CPinNumberTable::Find(std::string_view ref, std::string_view pin) const {
    if (!m_text) return nullptr;
    if (!m_index) {
        // The index is built on the first lookup after Set, and Set resets it whenever the text
        // changes.
        m_index.emplace();
        for (std::string_view line : WalkPinTableLines(*m_text)) {
            std::vector<std::string> f = SplitFields(line, 3);
            // The first line of a reference and pin wins.
            m_index->emplace(IndexKey(f[0], f[1]), std::move(f[2]));
        }
    }
    const auto it = m_index->find(IndexKey(ref, pin));
    return it == m_index->end() ? nullptr : &it->second;
}

bool CPinNumberTable::Rename(std::string_view oldRef, std::string_view newRef) {
    // Comparing the rebuilt text with the old text below detects when nothing changed.
    if (!m_text || oldRef == newRef) return false;
    std::string out;
    std::unordered_set<std::string> written;
    auto put = [&](std::string line) {
        // The first copy of each rebuilt line is kept and later copies are skipped.
        if (!written.insert(line).second) return;
        out += line;
        out += "\r\n";
    };
    for (std::string_view line : WalkPinTableLines(*m_text)) {
        const std::vector<std::string> f = SplitFields(line, 3);
        put(f[0] + " " + f[1] + " " + f[2]);
        // For example, "U1 3 5" renamed from U1 to U2 gives "U1 3 5" then "U2 3 5".
        if (f[0] == oldRef) put(std::string(newRef) + " " + f[1] + " " + f[2]);
    }
    if (out == *m_text) return false;
    Set(std::move(out));
    return true;
}

std::string MergePinTableAfterBackAnnotation(std::string_view changeList,
                                             std::string_view oldTable) {
    std::string out = ChangeListToPinTable(changeList);
    std::set<std::pair<std::string, std::string>> covered;
    for (std::string_view line : SplitCrLines(changeList)) {
        const std::vector<std::string> f = SplitFields(line, 4);
        // Covered pairs are (new-reference, pin) so they match the old lines after renaming.
        covered.insert({f[2], f[1]});
    }
    for (std::string_view line : WalkPinTableLines(oldTable)) {
        std::vector<std::string> f = SplitFields(line, 3);
        if (std::optional<std::string> renamed = FindRenamedReference(changeList, f[0]))
            f[0] = std::move(*renamed);
        // For example, with change line "U1 3 U2 5", an old line "U1 3 4" becomes U2 3 and is
        // skipped, while "U1 7 9" is kept as "U2 7 9".
        if (covered.count({f[0], f[1]})) continue;
        covered.insert({f[0], f[1]});
        out += f[0] + " " + f[1] + " " + f[2] + "\r\n";
    }
    return out;
}
