/*
 * Implements the name checks shared by the two name dialogs: the per-keystroke rule for the name
 * edit and the check made on OK.
 */
#include "libedit/rename.h"

#include "libedit/namerules.h"
#include "platform/text/cp932.h"

std::optional<std::string> CNameDialog::EditText(std::string_view, std::string_view proposed) {
    // The limit is checked on the upper-cased text, which is the text that is kept.
    std::string upper = platform::text::ToUpper(proposed);
    if (upper.size() > kMaxBytes) return std::nullopt;
    return upper;
}

bool CNameDialog::OnOK(libedit::CLibEditHost& host) const {
    using libedit::Buttons;
    using libedit::Icon;
    // Validity is checked first, so an invalid name gets only that message.
    if (!IsValidPartName(m_strName)) {
        host.Message(NameMessage("%1 は有効な部品名ではありません", {m_strName}), Buttons::Ok,
                     Icon::Exclamation);
        return false;
    }
    // An unchanged name and a missing list both skip the duplicate check.
    if (m_strName != m_strInitial && m_pList && !IsPartNameFree(*m_pList, m_strName)) {
        host.Message(NameMessage("部品名 %1 は既に存在しています", {m_strName}), Buttons::Ok,
                     Icon::Exclamation);
        return false;
    }
    return true;
}
