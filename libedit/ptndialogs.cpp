/*
 * Checks what is entered in the three small pattern dialogs. CRnPtn fills in a name and tests a
 * changed one against the library's rules. CPtnSize shows a size in dots as grid steps and turns
 * accepted steps back into dots. CUsePtn sorts the names it will list. Each EditText returns
 * nullopt to refuse a proposed edit text. Each OnOK shows its refusal through the host and returns
 * false, so the entered text stays for another try.
 */
#include "libedit/ptndialogs.h"

#include <algorithm>
#include <climits>

#include "libedit/namerules.h"
#include "libedit/patternlines.h"

using libedit::Buttons;
using libedit::Icon;

// --- CRnPtn --------------------------------------------------------------------------------------

void CRnPtn::OnInitDialog() {
    // A name given by the caller is kept as it is; only an empty one gets a generated name.
    if (m_strName.empty()) m_strName = MakeNewPatternName(m_Library);
    m_strInitial = m_strName;
}

std::optional<std::string> CRnPtn::EditText(std::string_view, std::string_view proposed) {
    // Counted in bytes, so in CP932 a double-byte character uses two of the eight.
    if (proposed.size() > kMaxBytes) return std::nullopt;
    return std::string(proposed);
}

bool CRnPtn::OnOK(libedit::CLibEditHost& host) const {
    // Comparing with the opening name lets a rename dialog closed unchanged pass, even though the
    // library already holds that name.
    if (m_strName == m_strInitial) return true;
    if (!IsValidPatternName(m_strName)) {
        host.Message(NameMessage("%1 は有効なパターン名ではありません", {m_strName}), Buttons::Ok,
                     Icon::Exclamation);
        return false;
    }
    // Validity is checked before freeness, so a malformed name gets only the first message.
    if (!IsPatternNameFree(m_Library, m_strName)) {
        host.Message(NameMessage("パターン名 %1 は既に存在しています", {m_strName}), Buttons::Ok,
                     Icon::Exclamation);
        return false;
    }
    return true;
}

// --- CPtnSize ------------------------------------------------------------------------------------

void CPtnSize::OnInitDialog() {
    // Integer division: a 21-dot width shows as 2, and a 25-dot width also shows as 2.
    m_nShownX = m_nWidth / 10;
    m_nShownY = m_nHeight / 10;
    m_strEditX = std::to_string(m_nShownX);
    m_strEditY = std::to_string(m_nShownY);
}

std::optional<std::string> CPtnSize::EditText(std::string_view, std::string_view proposed) {
    if (proposed.size() > kMaxChars) return std::nullopt;
    for (std::size_t i = 0; i < proposed.size(); ++i) {
        const char c = proposed[i];
        // The minus is allowed only at index 0: "-5" passes and "5-" is refused; an empty text
        // passes and reads as 0.
        if (!(c >= '0' && c <= '9') && !(c == '-' && i == 0)) return std::nullopt;
    }
    return std::string(proposed);
}

int CPtnSize::EditInt(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) i = 1;
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = std::min<long long>(v * 10 + (text[i] - '0'), INT_MAX);
    return static_cast<int>(negative ? -v : v);
}

bool CPtnSize::OnOK(libedit::CLibEditHost& host) {
    const int x = EditInt(m_strEditX);
    const int y = EditInt(m_strEditY);
    // Nothing changed: the pattern keeps its own size.
    if (x == m_nShownX && y == m_nShownY) return true;
    const char* refusal = nullptr;
    // Zero is tested first, so "-0", which reads as 0, gets the zero message rather than the
    // negative one.
    if (x == 0 || y == 0) {
        refusal = "パターンのサイズに0は指定できません";
    } else if (x < 0 || y < 0) {
        refusal = "パターンのサイズに負の値は指定できません";
    } else if (x > kMaxX) {
        refusal = "パターンのXサイズは20以下でなければなりません";
    } else if ((10LL * x + 8) / 8 * (10LL * y + 1) > kMaxBytes) {
        refusal = "パターンのサイズが大きすぎます";
    }
    if (refusal) {
        host.Message(refusal, Buttons::Ok, Icon::Exclamation);
        return false;
    }
    // Two steps give 21 dots, the model's default.
    m_nWidth = 10 * x + 1;
    m_nHeight = 10 * y + 1;
    return true;
}

// --- CUsePtn -------------------------------------------------------------------------------------

std::vector<std::string> CUsePtn::SortedNames() const {
    // The sort works on a copy, so m_Names keeps the caller's order; stable_sort keeps equal lines
    // in that order.
    std::vector<std::string> names = m_Names;
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return SortedLineBefore(a, b);
    });
    return names;
}
