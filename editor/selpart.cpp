/*
 * Drives the part selection dialog. OnInitDialog lists loaded library slots, and FillPartList
 * fills one library's parts and restores its remembered selection. The selection handlers keep
 * m_nLib, m_nPartSel, the name edit and the block texts in step. OnOK checks the reference prefix
 * and stores the upper-cased prefix and part name. The preview helpers place a part ten grid units
 * plus 40 in from the corner.
 */
#include "editor/selpart.h"

#include <algorithm>

#include "drawing/editorglobals.h"
#include "drawing/partindex.h"
#include "drawing/partlib.h"
#include "drawing/partlibtable.h"
#include "editor/textlimit.h"
#include "parts/partnumbering.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

namespace {

const char kPowerPrefixMessage[] = "電源部品に参照名を指定することはできません。　　";
const char kDigitPrefixMessage[] = "参照名記号に数字は使えません。　　";

// Names of the power parts that take no reference (exact, case-sensitive).
bool IsPowerName(std::string_view name) {
    return name == "VCC" || name == "GND" || name == "VDD" || name == "VEE" || name == "VSS";
}

CPartLib* Library(int slot) {
    return slot >= 0 && slot < kPartLibSlots ? g_pPartLib[static_cast<std::size_t>(slot)] : nullptr;
}

}  // namespace

CSelPart::CSelPart(CPartNumbering& numbering) : m_numbering(numbering) {
    // Each construction resets the rotation selector and frame target globals.
    g_nPartRotateSelector = 1;
    g_nFrameTarget = 0;
}

void CSelPart::OnInitDialog() {
    m_Libraries.clear();
    for (int slot = 0; slot < kPartLibSlots; ++slot) {
        const CPartLib* lib = Library(slot);
        // The list stops at the first empty slot; a library in a later slot is not listed.
        if (!lib) break;
        // The path is CP932 and may use "\": decoded first, so that no trail byte splits it.
        const std::string path = platform::text::Cp932ToUtf8(lib->GetFileName());
        m_Libraries.push_back(platform::fs::SplitPath(path).name);
    }
    const int count = static_cast<int>(m_Libraries.size());
    // An out-of-range remembered library falls back to the first; with no libraries m_nLib becomes
    // 0, which FillPartList finds empty.
    if (m_nLib < 0 || m_nLib > count - 1) m_nLib = 0;
    FillPartList(m_nLib);
}

void CSelPart::FillPartList(int lib) {
    // The list starts hidden and becomes visible only when the library has at least one part.
    m_bPartListVisible = false;
    m_Parts.clear();
    m_nPartSel = -1;
    CPartLib* library = Library(lib);
    if (!library) return;
    for (int i = 0; i < library->GetCount(); ++i) {
        const CPartIndex* entry = library->GetPartIndex(i);
        // A missing entry still takes a line as an empty name, so line numbers stay equal to entry
        // indices.
        m_Parts.push_back(entry ? entry->GetName() : std::string{});
    }
    // The remembered part is kept per library and reset to 0 when out of range.
    if (library->m_nLastPart < 0 || library->m_nLastPart > library->GetCount() - 1)
        library->m_nLastPart = 0;
    if (m_Parts.empty()) return;
    m_nPartSel = library->m_nLastPart;
    m_strNameEdit = m_Parts[static_cast<std::size_t>(m_nPartSel)];
    ShowBlocks();
    m_bPartListVisible = true;
}

void CSelPart::ShowBlocks() {
    const CPartIndex* entry = SelectedEntry();
    if (!entry) return;
    m_strMaxBlock = std::to_string(entry->GetBlock());
    // m_nCurrentBlock is zero-based; the edit shows it one-based.
    m_strUseBlock = std::to_string(m_numbering.m_State.m_nCurrentBlock + 1);
}

CPartIndex* CSelPart::SelectedEntry() const {
    const CPartLib* library = Library(m_nLib);
    if (!library || m_nPartSel < 0) return nullptr;
    return library->GetPartIndex(m_nPartSel);
}

void CSelPart::OnLibSelChange(int line) {
    if (line < 0 || line >= static_cast<int>(m_Libraries.size())) return;
    m_numbering.OpenRows();
    m_nLib = line;
    FillPartList(line);
}

void CSelPart::OnPartSelChange(int line) {
    CPartLib* library = Library(m_nLib);
    if (!library || line < 0 || line >= static_cast<int>(m_Parts.size())) return;
    m_numbering.OpenRows();
    library->m_nLastPart = line;
    m_nPartSel = line;
    m_strNameEdit = m_Parts[static_cast<std::size_t>(line)];
    ShowBlocks();
}

std::optional<std::string> CSelPart::OnOK(std::string_view nameEdit, std::string_view prefixEdit) {
    std::string name(nameEdit);
    const std::string prefix(prefixEdit);
    if (!prefix.empty() && m_nPartSel >= 0 && m_nLib < static_cast<int>(m_Libraries.size())) {
        // Power parts are named by their net and take no reference. With no library loaded
        // there is no selected part to test, and placement reports the name if no library
        // holds it.
        name = m_Parts[static_cast<std::size_t>(m_nPartSel)];
        m_strNameEdit = name;
        // The library's file name as the settings spell it ("Pwrsym.LB3"): any letter case.
        if (platform::fs::EqualsNoCase(m_Libraries[static_cast<std::size_t>(m_nLib)], "PWRSYM") ||
            IsPowerName(name))
            return std::string(kPowerPrefixMessage);
    }
    // A prefix such as "R1" is refused for its digit; "r" becomes "R" before PrefixProblem checks
    // it.
    if (std::any_of(prefix.begin(), prefix.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::string(kDigitPrefixMessage);
    const std::string upper = platform::text::ToUpper(prefix);
    // The numbering tables separate their fields with ":" and ",".
    if (std::optional<std::string> problem = CPartNumbering::PrefixProblem(upper)) return problem;
    m_strRefPrefix = upper;
    m_strPartName = platform::text::ToUpper(name);
    // Nullopt means accepted; a returned string is the message to show and leaves the stored
    // prefix and part name unchanged.
    return std::nullopt;
}

std::optional<std::string> CSelPart::EditName(std::string_view current, std::string_view proposed) {
    return LimitEditText(current, proposed, kMaxNameBytes, false);
}

std::optional<std::string> CSelPart::EditPrefix(std::string_view current,
                                                std::string_view proposed) {
    return LimitEditText(current, proposed, kMaxPrefixBytes, false);
}

CPoint CSelPart::PreviewPartPosition(CSize gridSize, CPoint scroll) {
    // With a 5×5 grid and no scroll the part sits at (90, 90).
    return {10 * gridSize.cx + 40 - scroll.x, 10 * gridSize.cy + 40 - scroll.y};
}

int CSelPart::PreviewScrollRange(int gridUnits, int client) {
    // The content is ten grid units plus 40 on each side: grid 8 in a 100-wide client gives 80 +
    // 80 - 100 = 60.
    return std::max(0, 10 * gridUnits + 80 - client);
}

int CSelPart::PreviewScrollStep(int pos, int step, int range) {
    // Keeps the new position in 0..range; a negative range counts as 0.
    return std::clamp(pos + step, 0, std::max(0, range));
}
