// Automatic reference numbering: binding a placed part, numbering a pasted part, and the commit
// that advances the tables once the part is fixed.
//
// A part row holds, for one library part, the number and block that its next placement takes
// (the package in progress, or the next package once a commit used the last block). A prefix
// row holds the number of the package taken last with that prefix; a commit that starts a new
// package takes the number after it. Every number for a new package goes through FreeNumber.
#include <climits>
#include <unordered_set>

#include "drawing/docmessage.h"
#include "drawing/partindex.h"
#include "drawing/qarndoc.h"
#include "parts/partnumbering.h"
#include "parts/powersymbol.h"
#include "parts/qarnpart.h"

namespace {

std::string ReferenceOf(std::string_view prefix, int number) {
    std::string ref(prefix);
    ref += std::to_string(number);
    // A library prefix beginning with "-" marks parts without a reference.
    if (!ref.empty() && ref[0] == '-') ref.clear();
    return ref;
}

int NextNumber(int n) {
    return n < INT_MAX ? n + 1 : n;
}

}  // namespace

// --- Rows --------------------------------------------------------------------------------------

int CPartNumbering::FindPartRow(std::string_view name) const {
    for (std::size_t i = 0; i < m_Tables.m_PartRows.size(); ++i) {
        const auto f = ParsePartRow(m_Tables.m_PartRows[i]);
        if (f && f->name == name) return static_cast<int>(i);
    }
    return -1;
}

int CPartNumbering::FindPrefixRow(std::string_view prefix) const {
    for (std::size_t i = 0; i < m_Tables.m_PrefixRows.size(); ++i)
        if (PrefixRowPrefix(m_Tables.m_PrefixRows[i]) == prefix) return static_cast<int>(i);
    return -1;
}

void CPartNumbering::PutRow(std::vector<std::string>& rows, int index, std::string row) {
    // The ".por" file keeps 99 bytes of a row and 1000 rows a table, its end row included.
    const bool tooLong = row.size() > kRefRowText;
    const bool full = index < 0 && rows.size() + 1 >= kRefTableRows;
    if (tooLong || full) {
        if (!m_bFullReported) {
            Messages().ShowMessage(
                tooLong ? "部品番号の表に入らない長さの行です（99 バイトまで）。この部品の"
                          "番号は表に記録されません。"
                        : "部品番号の表がいっぱいです（1000 行まで）。この部品の番号は"
                          "表に記録されません。");
            m_bFullReported = true;
        }
        return;
    }
    if (index < 0)
        rows.push_back(std::move(row));
    else
        rows[static_cast<std::size_t>(index)] = std::move(row);
}

void CPartNumbering::SetPrefixRow(std::string_view prefix, int counter) {
    PutRow(m_Tables.m_PrefixRows, FindPrefixRow(prefix), MakePrefixRow(prefix, counter));
}

void CPartNumbering::RaisePrefixRow(std::string_view prefix, int counter) {
    const int row = FindPrefixRow(prefix);
    if (row >= 0 &&
        PrefixRowCounter(m_Tables.m_PrefixRows[static_cast<std::size_t>(row)]) >= counter)
        return;
    SetPrefixRow(prefix, counter);
}

// --- Free numbers ------------------------------------------------------------------------------

template <class Fn>
void CPartNumbering::ForEachDrawingPart(const CQarnPart* self, Fn fn) const {
    if (!m_pDoc) return;
    auto walk = [&](const CQarnObjList& list) {
        for (const auto& obj : list)
            if (obj.get() != self && !obj->IsDeleted() && obj->GetType() == QARN_PART)
                fn(static_cast<const CQarnPart&>(*obj));
    };
    for (int n = 0; CQarnObjList* list = m_pDoc->GetDataList(n); ++n) walk(*list);
    // Floating parts count too: a placed or pasted part before its fix, a moved copy.
    walk(m_pDoc->GetTmpList());
}

bool CPartNumbering::BlockInDrawing(const std::string& ref, int block,
                                    const CQarnPart* self) const {
    bool found = false;
    ForEachDrawingPart(self, [&](const CQarnPart& part) {
        found = found || (part.GetRef() && *part.GetRef() == ref && part.GetBlock() == block);
    });
    return found;
}

int CPartNumbering::FreeNumber(std::string_view prefix, int counter, const CQarnPart* self) const {
    // Numbers of packages in progress with this prefix (a part row whose block is not 0).
    std::unordered_set<int> inProgress;
    for (const std::string& row : m_Tables.m_PartRows) {
        const auto f = ParsePartRow(row);
        if (f && f->prefix == prefix && RowNumber(f->block) != 0)
            inProgress.insert(RowNumber(f->number));
    }
    std::unordered_set<std::string> refs;
    ForEachDrawingPart(self, [&](const CQarnPart& part) {
        if (part.GetRef()) refs.insert(*part.GetRef());
    });
    auto used = [&](int n) {
        if (inProgress.count(n)) return true;
        const std::string ref = ReferenceOf(prefix, n);
        return !ref.empty() && refs.count(ref) > 0;
    };
    while (counter < INT_MAX && used(counter)) ++counter;
    return counter;
}

// --- Binding -----------------------------------------------------------------------------------

void CPartNumbering::Bind(CQarnPart& part, CPartIndex& entry, std::string_view typedPrefix) {
    part.BindGeometry(&entry);
    const std::string name = entry.GetName();
    const int row = FindPartRow(name);
    std::string prefix = PrefixOf(entry, row);
    // A prefix the user typed starts a package with that prefix; the part's row takes it over.
    const bool retyped = !typedPrefix.empty() && typedPrefix != prefix;
    if (!typedPrefix.empty()) prefix = std::string(typedPrefix);

    auto& rows = m_Tables.m_PartRows;
    int block = 0;
    int number = 1;
    if (!m_State.m_bInitialised) {
        // The first part of the tables.
        m_Tables.Clear();
        number = FreeNumber(prefix, 1, &part);
        PutRow(rows, -1, MakePartRow(name, number, 0, prefix));
        SetPrefixRow(prefix, number);
        m_State.m_bInitialised = true;
    } else if (row >= 0 && !retyped) {
        const PartRowFields f = *ParsePartRow(rows[row]);
        const int rowBlock = RowNumber(f.block);
        const int rowNumber = RowNumber(f.number);
        if (!m_State.m_bRowPending || rowBlock != 0) {
            // The package in progress, or the next package the last commit wrote down.
            block = rowBlock;
            number = rowNumber;
            if (block == 0) {
                number = FreeNumber(prefix, number, &part);
                if (number != rowNumber) {
                    PutRow(rows, row, MakePartRow(name, number, 0, prefix));
                    RaisePrefixRow(prefix, number);
                }
            }
        } else {
            // A new session starts a new package from the prefix's counter.
            const int p = FindPrefixRow(prefix);
            const int counter =
                p < 0 ? rowNumber
                      : PrefixRowCounter(m_Tables.m_PrefixRows[static_cast<std::size_t>(p)]);
            number = FreeNumber(prefix, counter, &part);
            SetPrefixRow(prefix, number);
            PutRow(rows, row, MakePartRow(name, number, 0, prefix));
        }
    } else {
        const int p = FindPrefixRow(prefix);
        const int counter =
            p < 0 ? 1 : PrefixRowCounter(m_Tables.m_PrefixRows[static_cast<std::size_t>(p)]);
        number = FreeNumber(prefix, counter, &part);
        SetPrefixRow(prefix, number);
        if (row >= 0) {
            PutRow(rows, row, MakePartRow(name, number, 0, prefix));
        } else if (m_State.m_bRowPending) {
            PutRow(rows, -1, MakePartRow(name, number, 0, prefix));
            m_State.m_bRowPending = false;
        }
    }

    Assign(part, prefix, number, block);
    m_State.m_strFloatingPartName = name;
    m_State.m_bPastePending = false;
}

void CPartNumbering::Assign(CQarnPart& part, const std::string& prefix, int number, int block) {
    part.SetBlock(block);
    part.SetRef(ReferenceOf(prefix, number));
    m_State.m_nCurrentBlock = block;
    m_State.m_nCurrentNumber = number;
    m_State.m_strLastRef = *part.GetRef();
    m_State.m_strLastPrefix = prefix;
    m_State.m_bCommitted = false;
}

std::string CPartNumbering::PrefixOf(const CPartIndex& entry, int row) const {
    // The prefix the part's row holds (typed once in the part selection dialog), else the
    // library's.
    if (row >= 0) return std::string(ParsePartRow(m_Tables.m_PartRows[row])->prefix);
    return entry.GetPrefix() ? *entry.GetPrefix() : std::string{};
}

// --- Paste -------------------------------------------------------------------------------------

bool CPartNumbering::NumberPastedPart(CQarnPart& part) {
    // A paste replaces whatever floated before: no earlier number waits for this fix.
    m_State.m_bPastePending = false;
    m_State.m_bCommitted = false;
    CPartIndex* entry = part.GetPartIndex();
    if (!entry) return false;
    const std::string name = entry->GetName();
    m_State.m_strFloatingPartName = name;
    // Power and ground symbols are named by their net, not numbered.
    if (IsPowerSymbol(name)) return false;

    const int row = FindPartRow(name);
    const std::string prefix = PrefixOf(*entry, row);
    const int p = FindPrefixRow(prefix);
    const int prefixCounter =
        p < 0 ? 1 : PrefixRowCounter(m_Tables.m_PrefixRows[static_cast<std::size_t>(p)]);

    int block = 0;
    int number = 0;
    bool newPackage = true;
    if (entry->GetBlock() > 1 && row >= 0) {
        // A part of several blocks continues the package in progress, unless the drawing
        // already has that block of it.
        const PartRowFields f = *ParsePartRow(m_Tables.m_PartRows[row]);
        block = RowNumber(f.block);
        number = RowNumber(f.number);
        newPackage = block == 0 || BlockInDrawing(ReferenceOf(prefix, number), block, &part);
    }
    if (newPackage) {
        block = 0;
        number =
            FreeNumber(prefix, entry->GetBlock() > 1 && row >= 0 ? number : prefixCounter, &part);
        RaisePrefixRow(prefix, number);
        if (row >= 0) PutRow(m_Tables.m_PartRows, row, MakePartRow(name, number, 0, prefix));
    }

    Assign(part, prefix, number, block);
    m_State.m_bPastePending = true;
    return true;
}

// --- Commit ------------------------------------------------------------------------------------

CQarnPart* CPartNumbering::FloatingNewPart() const {
    if (!m_pDoc) return nullptr;
    const int flags = m_pDoc->GetTmpFlags();
    if (!(flags & TMP_NEW) || !(flags & TMP_SINGLE)) return nullptr;
    CQarnObj* obj = m_pDoc->GetTmpObj();
    return obj && obj->GetType() == QARN_PART ? static_cast<CQarnPart*>(obj) : nullptr;
}

void CPartNumbering::Commit(bool underPartTool) {
    const bool paste = m_State.m_bPastePending;
    m_State.m_bPastePending = false;
    CQarnPart* part = FloatingNewPart();
    // Nothing placed or pasted floats, or its commit was made already.
    if (!part || !part->GetPartIndex() || m_State.m_bCommitted) return;
    if (!paste && !underPartTool) return;
    m_State.m_bCommitted = true;
    // A part whose reference was changed before it was fixed did not take its number.
    if (!part->GetRef() || *part->GetRef() != m_State.m_strLastRef) return;

    m_PendingSnapshot = m_Tables;
    CPartIndex& entry = *part->GetPartIndex();
    const std::string name = entry.GetName();
    const int blocks = entry.GetBlock();
    auto& rows = m_Tables.m_PartRows;
    const int row = FindPartRow(name);
    if (row >= 0) {
        const PartRowFields f = *ParsePartRow(rows[row]);
        int block = RowNumber(f.block);
        const int number = RowNumber(f.number);
        // The row keeps its prefix: the one its binding used.
        const std::string prefix(f.prefix);
        if (block < blocks - 1) {
            ++block;
            PutRow(rows, row, MakePartRow(name, number, block, prefix));
        } else {
            block = 0;
            const int p = FindPrefixRow(prefix);
            const int counter = p < 0 ? 1
                                      : NextNumber(PrefixRowCounter(
                                            m_Tables.m_PrefixRows[static_cast<std::size_t>(p)]));
            SetPrefixRow(prefix, counter);
            PutRow(rows, row, MakePartRow(name, counter, 0, prefix));
        }
        m_State.m_nCurrentBlock = block;
        return;
    }

    // No row yet (placed without opening one): the next placement's row, with the prefix
    // this part was numbered with.
    const std::string& prefix = m_State.m_strLastPrefix;
    const int p = FindPrefixRow(prefix);
    int counter = 1;
    if (p < 0) {
        SetPrefixRow(prefix, 1);
    } else {
        counter = PrefixRowCounter(m_Tables.m_PrefixRows[static_cast<std::size_t>(p)]);
        if (blocks <= 1) counter = NextNumber(counter);
        SetPrefixRow(prefix, counter);
    }
    // One block: the next package, block 0; several: block 1 of this package (the row form
    // with the extra field ",1").
    std::string newRow = name + ":" + std::to_string(counter) + ",1";
    if (blocks <= 1) newRow += ",0";
    newRow += ",+*@," + prefix;
    PutRow(rows, -1, std::move(newRow));
}
