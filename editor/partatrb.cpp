/*
 * Backs the part attribute dialog. Open derives the power flag and block range from the library
 * entry and publishes the part's texts to the editor globals. PinNumbers and StepBlock serve the
 * preview and the spinner, and Accept clamps the typed block and stores the edited texts. The
 * block logic relies on m_nMaxBlock, so Open must run first.
 */
#include "editor/partatrb.h"

#include <algorithm>
#include <climits>

#include "drawing/editorglobals.h"
#include "drawing/partindex.h"
#include "editor/textlimit.h"
#include "parts/powersymbol.h"

void CPartAtrb::Open() {
    m_bPowerSymbol = IsFixedPowerName(m_strLibName) || IsPowerSymbol(m_strLibName);
    // Without a library entry the part counts as one block, giving the range 1..1 with the default
    // minimum.
    m_nMaxBlock = m_pPartIndex ? m_pPartIndex->GetBlock() : 1;
    g_strPartAttrEditName = m_strName;
    g_strPartAttrEditRef = m_strRef;
}

std::string CPartAtrb::PinNumbers(int block) const {
    if (!m_pPartIndex || block < m_nMinBlock || block > m_nMaxBlock) return {};
    std::string text;
    const int pins = std::min(m_pPartIndex->GetPinCount(), kPreviewPins);
    for (int i = 0; i < pins; ++i) {
        if (i > 0) text += ',';
        // The first character is the show marker ("+" shown, "-" hidden).
        if (const std::string* number = m_pPartIndex->GetPinNum(i, block - 1))
            text += number->empty() ? std::string{} : number->substr(1);
    }
    return text;
}

int CPartAtrb::BlockValue(std::string_view text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    long long value = 0;
    // Saturates at INT_MAX per digit, so a long digit string such as "99999999999" yields INT_MAX
    // instead of overflowing.
    for (char c : text) value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    return static_cast<int>(value);
}

int CPartAtrb::StepBlock(std::string_view blockText, int step) const {
    // The max keeps the upper bound at least m_nMinBlock, since std::clamp needs lo <= hi even
    // when the entry reports fewer blocks.
    const int value =
        std::clamp(BlockValue(blockText), m_nMinBlock, std::max(m_nMinBlock, m_nMaxBlock));
    return std::clamp(value + step, m_nMinBlock, std::max(m_nMinBlock, m_nMaxBlock));
}

void CPartAtrb::Accept(std::string ref, std::string name, std::string_view blockText) {
    int block = BlockValue(blockText);
    if (block < m_nMinBlock)
        block = m_nMinBlock;
    else if (block > m_nMaxBlock)
        block = m_nMaxBlock;
    m_nUseBlock = block;
    m_strRef = std::move(ref);
    m_strName = std::move(name);
}

std::optional<std::string> CPartAtrb::EditRef(std::string_view current, std::string_view proposed) {
    return LimitEditText(current, proposed, kMaxRefBytes, true);
}

std::optional<std::string> CPartAtrb::EditName(std::string_view current,
                                               std::string_view proposed) {
    return LimitEditText(current, proposed, kMaxNameBytes, false);
}

std::optional<std::string> CPartAtrb::EditBlock(std::string_view current,
                                                std::string_view proposed) {
    return LimitEditText(current, proposed, kMaxBlockChars, false);
}
