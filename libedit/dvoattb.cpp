/*
 * Backs the part-attribute dialog. OnInitDialog turns the caller's values into edit texts, builds
 * one sorted line per library pattern and selects the line of the part's pattern. The check box
 * and the list then move the selected line and the preview together. OnOK parses the texts and
 * checks them in a fixed order; only when all of them pass does it write them back to the caller's
 * fields. DigitsText and PrefixText filter each edit as the user types.
 */
#include "libedit/dvoattb.h"

#include <algorithm>
#include <climits>

#include "libedit/patternlines.h"
#include "libstore/ptndata.h"
#include "platform/text/cp932.h"

using libedit::Buttons;
using libedit::Icon;

namespace {

// The list box sorts without regard to letter case; equal texts keep their order.
bool LineBefore(const CDvoAttb::SLine& a, const CDvoAttb::SLine& b) {
    return SortedLineBefore(a.text, b.text);
}

}  // namespace

int CDvoAttb::GetEditInt(std::string_view text) {
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        // Checking after every digit keeps v below ten times INT_MAX plus nine, so long long
        // cannot overflow. For example, "3000000000" reaches 300000000 after nine digits and gives
        // INT_MAX at its tenth.
        if (v > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(v);
}

std::optional<std::string> CDvoAttb::DigitsText(std::string_view, std::string_view proposed) {
    // A single non-digit rejects the whole proposal. An empty text passes, and GetEditInt then
    // reads it as 0, which OnOK refuses.
    for (char c : proposed)
        if (c < '0' || c > '9') return std::nullopt;
    return std::string(proposed);
}

std::optional<std::string> CDvoAttb::PrefixText(std::string_view, std::string_view proposed) {
    std::string upper = platform::text::ToUpper(proposed);
    // The limit is checked after upper-casing, so it applies to the text as it will be stored.
    if (upper.size() > kMaxPrefixBytes) return std::nullopt;
    return upper;
}

void CDvoAttb::OnInitDialog() {
    m_Lines.clear();
    if (m_pPatterns) {
        for (const auto& p : *m_pPatterns) m_Lines.push_back({PatternLineText(*p), p.get()});
        // The sort is stable, so lines with equal texts keep the library's order.
        std::stable_sort(m_Lines.begin(), m_Lines.end(), LineBefore);
    }
    m_strEditX = std::to_string(m_nX);
    m_strEditY = std::to_string(m_nY);
    m_strEditBlocks = std::to_string(m_nBlocks);
    // The prefix is cut to the same byte limit that PrefixText enforces.
    m_strEditPrefix = std::string(platform::text::CutToBytes(m_strPrefix, kMaxPrefixBytes));
    m_bUsePattern = m_pPattern != nullptr;
    m_nSelLine = -1;
    if (m_pPattern) {
        // The loop stops at the first match. If the pattern has no line, no line is selected but
        // the check box stays on.
        for (std::size_t i = 0; i < m_Lines.size() && m_nSelLine < 0; ++i)
            if (m_Lines[i].pattern == m_pPattern) m_nSelLine = static_cast<int>(i);
    }
    m_Preview.SetPattern(m_pPattern);
}

void CDvoAttb::OnUsePattern(bool checked) {
    m_bUsePattern = checked;
    if (!checked) {
        m_nSelLine = -1;
        m_Preview.SetPattern(nullptr);
        return;
    }
    // The first line whose pattern has the typed size.
    const int x = GetEditInt(m_strEditX);
    const int y = GetEditInt(m_strEditY);
    for (std::size_t i = 0; i < m_Lines.size(); ++i) {
        const CPtnData* p = m_Lines[i].pattern;
        // Sizes are in dots, ten to a grid step, and the division truncates. A pattern 85 by 50
        // dots matches X 8 and Y 5.
        if (p->m_nWidth / 10 == x && p->m_nHeight / 10 == y) {
            m_nSelLine = static_cast<int>(i);
            m_Preview.SetPattern(p);
            return;
        }
    }
    m_nSelLine = -1;
}

void CDvoAttb::OnPatternSelChange(int line) {
    // Any index outside the lines counts as no selection.
    m_nSelLine = line >= 0 && line < static_cast<int>(m_Lines.size()) ? line : -1;
    m_Preview.SetPattern(m_nSelLine >= 0 ? m_Lines[static_cast<std::size_t>(m_nSelLine)].pattern
                                         : nullptr);
}

bool CDvoAttb::OnOK(libedit::CLibEditHost& host) {
    auto refuse = [&host](std::string_view text) {
        host.Message(text, Buttons::Ok, Icon::Exclamation);
        return false;
    };
    const int x = GetEditInt(m_strEditX);
    if (x < 1 || x > 255) return refuse("Xサイズは1～255でなければなりません");
    const int y = GetEditInt(m_strEditY);
    if (y < 1 || y > 255) return refuse("Yサイズは1～255でなければなりません");
    const int blocks = GetEditInt(m_strEditBlocks);
    if (blocks < 1 || blocks > 255) return refuse("ブロック数は1～255でなければなりません");
    const std::string& prefix = m_strEditPrefix;
    if (prefix.empty()) return refuse("参照名記号が入っていません。");
    if (platform::text::FindChar(prefix, ' ') != std::string::npos)
        return refuse("参照名記号にｽﾍﾟｰｽは使えません。");
    // The schematic editor keeps prefixes in the rows of its numbering tables, which ":" and
    // "," divide into fields.
    if (platform::text::FindChar(prefix, ':') != std::string::npos ||
        platform::text::FindChar(prefix, ',') != std::string::npos)
        return refuse("参照名記号に「:」と「,」は使えません。");
    // The fields are written only after every check has passed, so a refused OK leaves the
    // caller's values untouched.
    m_nX = x;
    m_nY = y;
    m_nBlocks = blocks;
    m_strPrefix = prefix;
    // With the check box off or no line selected, the part gets no pattern.
    m_pPattern = m_bUsePattern && m_nSelLine >= 0
                     ? m_Lines[static_cast<std::size_t>(m_nSelLine)].pattern
                     : nullptr;
    return true;
}
