/*
 * Answers a name entry's queries by reading its part body, giving null, 0 or all bits set when the
 * entry has no body. Pin and block indexes are checked against the body, and a call out of range
 * writes a trace line and gets the same empty answer.
 */
#include "drawing/partindex.h"

#include "drawing/editorglobals.h"
#include "platform/trace/trace.h"

namespace {

// The leading newline starts each trace message on its own line.
void TraceBadIndex(const char* text) {
    platform::trace::TraceRaw(std::string("\n") + text);
}

}  // namespace

const std::string* CPartIndex::GetPrefix() const {
    return m_pPart ? &m_pPart->m_strPrefix : nullptr;
}

CSize CPartIndex::GetSize() const {
    return m_pPart ? CSize{m_pPart->m_nX, m_pPart->m_nY} : CSize{};
}
int CPartIndex::GetBlock() const {
    return m_pPart ? m_pPart->m_nBlock : 0;
}
int CPartIndex::GetPinCount() const {
    return m_pPart ? m_pPart->GetPinCount() : 0;
}
int CPartIndex::GetPinSides() const {
    return m_pPart ? m_pPart->m_nPinSides : 0;
}
int CPartIndex::IsHalfPitch() const {
    return m_pPart ? m_pPart->m_nHalfPitch : 0;
}

const PatternBitmap* CPartIndex::GetPattern() const {
    if (!m_pPart) return nullptr;
    // A non-empty own bitmap wins, so a body that has both draws its own bitmap.
    if (!m_pPart->m_OwnBitmap.empty()) return &m_pPart->m_OwnBitmap;
    if (const CLibPattern* pattern = m_pPart->m_pPattern) return &pattern->m_Drawing;
    return nullptr;
}

std::uint32_t CPartIndex::GetPinStatus(int pin) const {
    // All bits set is the answer for no body and for a bad index, so callers do not read it as a
    // status of 0.
    if (!m_pPart) return 0xFFFFFFFFu;
    if (pin < 0 || pin >= m_pPart->GetPinCount()) {
        TraceBadIndex("ピン数を越えた CPartIndex::GetPinStatus()の呼び出し");
        return 0xFFFFFFFFu;
    }
    return m_pPart->m_Pins[static_cast<std::size_t>(pin)].GetStatus();
}

const std::string* CPartIndex::GetPinName(int pin) const {
    if (!m_pPart) return nullptr;
    if (pin < 0 || pin >= m_pPart->GetPinCount()) {
        TraceBadIndex("ピン数を越えた CPartIndex::GetPinName()の呼び出し");
        return nullptr;
    }
    return &m_pPart->m_Pins[static_cast<std::size_t>(pin)].GetName();
}

const std::string* CPartIndex::GetPinNum(int pin, int block) const {
    if (!m_pPart) return nullptr;
    if (pin < 0 || pin >= m_pPart->GetPinCount()) {
        TraceBadIndex("ピン数を越えた CPartIndex::GetPinNum()の呼び出し");
        return nullptr;
    }
    // The block is checked against the body's block count: with m_nBlock 2, only blocks 0 and 1
    // reach GetNum.
    if (block < 0 || block >= m_pPart->m_nBlock) {
        TraceBadIndex("ブロック数を越えた CPartIndex::GetPinNum()の呼び出し");
        return nullptr;
    }
    return m_pPart->m_Pins[static_cast<std::size_t>(pin)].GetNum(block);
}
