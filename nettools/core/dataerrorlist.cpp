#include "nettools/core/dataerrorlist.h"

#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace nettools {

using platform::fs::CTextFileWriter;

namespace {

void Finding(CTextFileWriter& out, CCheckFlags& flags, bool forbidsNetlist) {
    out.Write(CCheckReport::HeadingOnce(flags));
    flags.finding = 1;
    if (forbidsNetlist) flags.ok = 0;
}

// "　　[部品名] name [参照名] ref[ [ﾌﾞﾛｯｸ番号] block+1] [XY座標] x y' [ページ] p" at pin 0.
std::string PartLine(const CQarnPart& part, bool withBlock) {
    const CReportTexts& texts = ReportTexts();
    std::string line = texts.partName;
    line += part.GetName().empty() ? texts.noPartName : part.GetName();
    line += texts.reference;
    line += part.GetRef().empty() ? texts.noReference : part.GetRef();
    if (withBlock) line += texts.block + std::to_string(part.GetBlock() + 1);
    CPoint q = part.GetP1();
    part.GetNode(0, q);
    line += ' ';
    line += CCheckReport::Position(q);
    line += ' ';
    line += CCheckReport::Page(q.y);
    line += '\n';
    return line;
}

// The parts that take part in the pair checks, in list order.
std::vector<const CQarnPart*> PairedParts(const CObList<CQarnPart>& parts) {
    std::vector<const CQarnPart*> paired;
    for (const auto& part : parts) {
        if (!IsSupplyPart(*part)) paired.push_back(part.get());
    }
    return paired;
}

}  // namespace

void WriteDataErrorList(const CQarnData& asDrawn, const CCheckReport& report, CCheckFlags& flags) {
    CTextFileWriter& out = report.Rewrite();
    WriteDataErrorEntries(asDrawn, out, flags, false);
    out.Write("\n");
}

void WriteDataErrorEntries(const CQarnData& asDrawn, CTextFileWriter& out, CCheckFlags& flags,
                           bool partsWithoutPins) {
    WritePinsWithoutNumber(asDrawn.m_parts, out, flags, partsWithoutPins);
    out.Write("\n\n");
    WriteSameReferenceDifferentNames(asDrawn.m_parts, out, flags);
    WriteSamePartTwice(asDrawn.m_parts, out, flags);
    WriteUnnamedBusWires(asDrawn, out, flags);
}

void WritePinsWithoutNumber(const CObList<CQarnPart>& parts, CTextFileWriter& out,
                            CCheckFlags& flags, bool partsWithoutPins) {
    const CReportTexts& texts = ReportTexts();
    for (const auto& part : parts) {
        if (partsWithoutPins && part->GetNodeCount() == 0) {
            Finding(out, flags, true);
            out.Write(texts.pinWithoutNumber + part->GetName() + texts.reference + part->GetRef() +
                      "\n");
        }
        for (int i = 0; i < part->GetNodeCount(); ++i) {
            if (part->GetPinNumText(i, part->GetBlock())) continue;
            Finding(out, flags, true);
            const std::string pinName = ReportPinName(*part, i);
            CPoint q = part->GetP1();
            part->GetNode(i, q);
            out.Write(texts.pinWithoutNumber + part->GetName() + texts.reference + part->GetRef() +
                      texts.noNumber + pinName + " " + CCheckReport::Position(q) + " " +
                      CCheckReport::Page(q.y) + "\n");
        }
    }
}

void WriteSameReferenceDifferentNames(const CObList<CQarnPart>& parts, CTextFileWriter& out,
                                      CCheckFlags& flags) {
    // For each part A in list order, its partners B are the other parts of its reference whose
    // part name differs, in list order. The parts of one reference are kept in list order with,
    // for each, the next one of a different part name: a run of A's own name is stepped over at
    // once, so the walk costs the pairs it reports, not the size of the reference's group.
    const std::vector<const CQarnPart*> paired = PairedParts(parts);
    struct CGroup {
        std::vector<std::size_t> members;  // indices into `paired`
        std::vector<std::size_t> nextOtherName;
    };
    std::unordered_map<std::string, CGroup> byRef;
    for (std::size_t i = 0; i < paired.size(); ++i) {
        if (!paired[i]->GetRef().empty()) byRef[paired[i]->GetRef()].members.push_back(i);
    }
    for (auto& [ref, group] : byRef) {
        const std::size_t n = group.members.size();
        group.nextOtherName.assign(n, n);
        for (std::size_t j = n - 1; j-- > 0;) {
            const bool differs =
                paired[group.members[j + 1]]->GetName() != paired[group.members[j]]->GetName();
            group.nextOtherName[j] = differs ? j + 1 : group.nextOtherName[j + 1];
        }
    }
    std::vector<std::string> lines(paired.size());  // made when first needed
    auto line = [&](std::size_t i) -> const std::string& {
        if (lines[i].empty()) lines[i] = PartLine(*paired[i], false);
        return lines[i];
    };
    const std::string& title = ReportTexts().sameReference;
    for (std::size_t a = 0; a < paired.size(); ++a) {
        if (paired[a]->GetRef().empty()) continue;
        const CGroup& group = byRef[paired[a]->GetRef()];
        for (std::size_t j = 0; j < group.members.size();) {
            const std::size_t b = group.members[j];
            if (paired[b]->GetName() == paired[a]->GetName()) {  // A itself among them
                j = group.nextOtherName[j];
                continue;
            }
            Finding(out, flags, true);
            out.Write(title + line(a) + line(b) + "\n");
            ++j;
        }
    }
}

void WriteSamePartTwice(const CObList<CQarnPart>& parts, CTextFileWriter& out, CCheckFlags& flags) {
    // Every other placement with the same reference, part name and block, in list order; an
    // empty reference does not exempt a pair.
    const std::vector<const CQarnPart*> paired = PairedParts(parts);
    using CKey = std::tuple<std::string, std::string, int>;
    std::map<CKey, std::vector<std::size_t>> same;
    for (std::size_t i = 0; i < paired.size(); ++i) {
        same[CKey{paired[i]->GetRef(), paired[i]->GetName(), paired[i]->GetBlock()}].push_back(i);
    }
    std::vector<std::string> lines(paired.size());
    auto line = [&](std::size_t i) -> const std::string& {
        if (lines[i].empty()) lines[i] = PartLine(*paired[i], true);
        return lines[i];
    };
    const std::string& title = ReportTexts().samePartTwice;
    for (std::size_t a = 0; a < paired.size(); ++a) {
        const CQarnPart& part = *paired[a];
        for (std::size_t b : same[CKey{part.GetRef(), part.GetName(), part.GetBlock()}]) {
            if (b == a) continue;
            Finding(out, flags, true);
            out.Write(title + line(a) + line(b) + "\n");
        }
    }
}

}  // namespace nettools
