// The per-drawing part data: its life with the document (load, save, undo generations) and the
// pin-number table. The numbering algorithms are in refnumbering.cpp.
#include "parts/partnumbering.h"

#include "drawing/docservices.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfile.h"
#include "platform/trace/trace.h"

void CPartNumbering::Reset() {
    m_Tables.Clear();
    m_State = RefNumberState{};
    m_PendingSnapshot.reset();
    m_Snapshots.clear();
    m_bFullReported = false;
}

void CPartNumbering::RequestCommit() {
    m_State.m_bInitialised = true;
    m_State.m_bRowPending = true;
}

std::optional<std::string> CPartNumbering::PrefixProblem(std::string_view prefix) {
    if (prefix.find(':') != std::string_view::npos || prefix.find(',') != std::string_view::npos)
        return std::string("参照名記号に \":\" と \",\" は使えません。　　");
    return std::nullopt;
}

// --- The document's generations ------------------------------------------------------------

void CPartNumbering::GenerationOpened(int generation) {
    // The fix that opened this generation followed the commit that saved the tables.
    if (m_PendingSnapshot) {
        m_Snapshots[generation] = std::move(*m_PendingSnapshot);
        m_PendingSnapshot.reset();
    } else {
        m_Snapshots.erase(generation);
    }
}

void CPartNumbering::GenerationUndone(int generation) {
    const auto it = m_Snapshots.find(generation);
    if (it == m_Snapshots.end()) return;
    // Exactly the tables before the commit: the undone part's number is free again.
    m_Tables = std::move(it->second);
    m_Snapshots.erase(it);
}

void CPartNumbering::GenerationsMerged(int base) {
    std::erase_if(m_Snapshots, [base](const auto& entry) { return entry.first <= base; });
}

void CPartNumbering::Emptied() {
    m_Snapshots.clear();
    m_PendingSnapshot.reset();
}

void CPartNumbering::LoadStarting(const CQarnFile& file) {
    // Printing saves and reads its hand-over drawing back into the same document: the
    // numbering and (when asked) the pin-number table go on as they were.
    if (!file.IsPrintJob()) {
        m_Tables.Clear();
        m_State = RefNumberState{};
        m_bFullReported = false;
    }
    if (!file.IsKeepPinTable()) m_PinTable.Set(std::nullopt);
    Emptied();
}

CDocMessageSink& CPartNumbering::Messages() const {
    return m_pDoc ? m_pDoc->Services().Messages() : StandardErrorMessages();
}

// --- Access ------------------------------------------------------------------------------------

CPartNumbering& PartNumbering(CQarnDoc& doc) {
    if (auto* numbering = dynamic_cast<CPartNumbering*>(doc.GetPartData())) return *numbering;
    // No part kind registered: the document has no part data of its own.
    platform::trace::Trace("Part kind not registered.", "PartNumbering()");
    return NumberingOfNoDrawing();
}

CPartNumbering& NumberingOf(CDocPartData* data) {
    if (auto* numbering = dynamic_cast<CPartNumbering*>(data)) return *numbering;
    return NumberingOfNoDrawing();
}

CPartNumbering& NumberingOfNoDrawing() {
    static CPartNumbering none;
    return none;
}

const CPinNumberTable* PinTableOf(const CDocPartData* data) {
    auto* numbering = dynamic_cast<const CPartNumbering*>(data);
    return numbering ? &numbering->m_PinTable : nullptr;
}
