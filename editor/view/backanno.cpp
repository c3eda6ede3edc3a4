/*
 * Turns a ".ref" file's fixed records into rename lines, reads pin swaps from ".swp" text, and
 * merges both into one change list plus the references whose swaps could not be taken. The two
 * readers feed MergeBackAnnotation, which appends swap lines to the renames and then drops every
 * line of a refused reference. Text joins the result with CR LF, and BackAnnoRefusalMessage words
 * each refusal in UTF-8. Fields hands change lines to SplitFields for their four fields.
 */
#include "editor/view/backanno.h"

#include <algorithm>

#include "parts/pinnumbertable.h"
#include "platform/text/cp932.h"

namespace {

// Only blanks and tabs are cut; an all-blank string gives an empty view, e.g. "  R1 \t" gives
// "R1".
std::string_view Trim(std::string_view s) {
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    const std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// A fixed field: up to its first zero byte, without blanks around it.
std::string_view Field(std::string_view record, std::size_t offset) {
    // A record too short to reach the field gives an empty field, which makes the caller skip the
    // record.
    if (offset >= record.size()) return {};
    std::string_view f = record.substr(offset, kRefFieldSize);
    // Without a zero byte find gives npos, and substr(0, npos) keeps the whole field.
    f = f.substr(0, f.find('\0'));
    return Trim(f);
}

std::string Padded(std::string_view ref) {
    std::string s(ref);
    // Field never returns more than 15 bytes, so this always yields exactly 15: "R1" gets 13
    // blanks.
    if (s.size() < kRefFieldSize) s.append(kRefFieldSize - s.size(), ' ');
    return s;
}

// The four fields of a change line.
std::vector<std::string> Fields(std::string_view line) {
    return SplitFields(line, 4);
}

}  // namespace

std::vector<std::string> RefRecordsToChangeLines(std::string_view refBytes) {
    std::vector<std::string> lines;
    // A 70-byte file gives records at 0, 31 and 62, the last one only 8 bytes long.
    for (std::size_t pos = 0; pos < refBytes.size(); pos += kRefRecordSize) {
        const std::string_view record = refBytes.substr(pos, kRefRecordSize);
        const std::string_view oldRef = Field(record, 1);
        const std::string_view newRef = Field(record, 1 + kRefFieldSize);
        if (oldRef.empty() || newRef.empty()) continue;
        // Old "R1" and new "R5" give "R1" plus 13 blanks, " 9999 ", "R5" plus 13 blanks, " 9999".
        lines.push_back(Padded(oldRef) + " " + std::string(kNoPin) + " " + Padded(newRef) + " " +
                        std::string(kNoPin));
    }
    return lines;
}

std::vector<CPinSwap> ParseSwapFile(std::string_view text) {
    std::vector<CPinSwap> swaps;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // For a last line without LF this lands past the end and ends the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The first 'p' anywhere in the line starts the fields; text before it is ignored.
        const std::size_t p = line.find('p');
        if (p == std::string_view::npos) continue;
        const std::string_view rest = line.substr(p + 1);
        const std::size_t c1 = rest.find(',');
        // The second comma is only searched for when a first one exists.
        const std::size_t c2 = c1 == std::string_view::npos ? c1 : rest.find(',', c1 + 1);
        if (c2 == std::string_view::npos) continue;
        // The third field runs to the line end, further commas included: "p U3, 4 ,7" gives U3, 4
        // and 7.
        CPinSwap swap{std::string(Trim(rest.substr(0, c1))),
                      std::string(Trim(rest.substr(c1 + 1, c2 - c1 - 1))),
                      std::string(Trim(rest.substr(c2 + 1)))};
        if (swap.m_strRef.empty() || swap.m_strPinA.empty() || swap.m_strPinB.empty()) continue;
        swaps.push_back(std::move(swap));
    }
    return swaps;
}

std::string CBackAnnoChanges::Text() const {
    std::string out;
    // Every line, the last too, gets CR LF; no lines give an empty text.
    for (const std::string& line : m_lines) out += line + "\r\n";
    return out;
}

CBackAnnoChanges MergeBackAnnotation(std::vector<std::string> renames,
                                     const std::vector<CPinSwap>& swaps) {
    CBackAnnoChanges result;
    std::vector<std::string>& a = renames;
    // The first refusal of a reference stands; a later one, long or not, is dropped.
    auto refuse = [&](const std::string& ref, bool isLong) {
        for (const CBackAnnoRefusal& r : result.m_refused)
            if (r.m_strRef == ref) return;
        result.m_refused.push_back({ref, isLong});
    };
    for (const CPinSwap& swap : swaps) {
        // Both lines of the swap, as the board tool gives them.
        const std::string& r = swap.m_strRef;
        // A swap of U3 pins 4 and 7 gives "U3 4 U3 7" and "U3 7 U3 4".
        const std::string lines[2] = {r + " " + swap.m_strPinA + " " + r + " " + swap.m_strPinB,
                                      r + " " + swap.m_strPinB + " " + r + " " + swap.m_strPinA};
        for (const std::string& b : lines) {
            const std::vector<std::string> bf = Fields(b);
            bool matched = false;
            // a.size() is read on each pass, so lines appended for earlier swaps are searched too;
            // the scan stops at the first line naming R.
            for (std::size_t i = 0; i < a.size() && !matched; ++i) {
                const std::vector<std::string> f = Fields(a[i]);
                if (f[0] == r) {
                    matched = true;
                    bool taken = false;
                    // Another line already gives R as its new name, so rewriting R's swaps to the
                    // rename's new name would be ambiguous.
                    for (std::size_t k = 0; k < a.size(); ++k)
                        if (k != i && Fields(a[k])[2] == r) taken = true;
                    if (taken) {
                        refuse(r, true);
                        break;
                    }
                    // The swap is carried over to the new reference f[2], keeping the pins of b.
                    a.push_back(f[2] + " " + bf[1] + " " + f[2] + " " + bf[3]);
                } else if (f[2] == r) {
                    matched = true;
                    a.push_back(b);
                }
            }
            // No line has R as old or new reference.
            if (!matched) refuse(r, false);
        }
    }
    // A refused reference keeps nothing: neither its swaps nor its rename.
    for (const std::string& line : a) {
        // Only lines whose first field is refused are dropped, which takes out both a refused
        // rename and swap lines written under that reference.
        const std::string first = Fields(line)[0];
        const bool refused =
            std::any_of(result.m_refused.begin(), result.m_refused.end(),
                        [&](const CBackAnnoRefusal& r) { return r.m_strRef == first; });
        if (!refused) result.m_lines.push_back(line);
    }
    return result;
}

std::string BackAnnoRefusalMessage(const CBackAnnoRefusal& refusal) {
    std::string text = "参照名 ：[  " + platform::text::Cp932ToUtf8(refusal.m_strRef) +
                       " ] についてはバックアノテーションできません。     ";
    if (refusal.m_bLong)
        text +=
            "\n\nバックアノテーションファイルを作成して別途バックアノテーションしてください。"
            "　　　　　";
    return text;
}
