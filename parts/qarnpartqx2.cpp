// The part's record writer and reader: the part record itself, and in a drawing file the
// embedded side-file records that stand in front of the first part record. Both kinds are
// type-8 records and share this one code path.
//
// Which sizes a stream carries depends on its version code (CQarnFile::GetDataVersion) and on
// its clipboard form (CQarnFile::IsClipStream); see ReadPlanFor and WriteFamilyFor. Clipboard and
// hand-over streams carry no side-file records.
#include <string>
#include <vector>

#include "drawing/editorglobals.h"
#include "drawing/missingparts.h"
#include "drawing/partlibtable.h"
#include "drawing/qarnfile.h"
#include "drawing/recordbytes.h"
#include "parts/partrecord.h"
#include "parts/pinnumbertable.h"
#include "parts/qarnpart.h"
#include "parts/sidefilepasses.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/trace/trace.h"

namespace {

constexpr int kPartRecordType = 8;

// The drawing's own file name (no folder); empty for a memory stream.
std::string DrawingFileName(const CQarnFile& file) {
    return file.GetFileName().empty() ? std::string{} : platform::fs::FileName(file.GetFileName());
}

bool IsSideFileTag(const std::string& tag) {
    return tag == kTagPto || tag == kTagPor || tag == kTagLib || tag == kTagLibEnd;
}

}  // namespace

bool CQarnPart::WriteQX2(CQarnFile& file, const CPoint* origin) {
    bool verticalFlags = true;
    if (file.IsClipStream()) {
        const CQarnFile::SidePass pass = file.GetSidePass();
        if (pass == CQarnFile::SidePass::Por || pass == CQarnFile::SidePass::Lib) return true;
    } else {
        const std::optional<EmbeddedForm> form = WriteFamilyFor(file.GetDataVersion());
        if (!form) return true;
        verticalFlags = *form == EmbeddedForm::F95480;
        if (!file.GetFileName().empty() && !WriteSideFilePass(file, *form, DrawingFileName(file)))
            return false;
        if (file.InSideFilePass()) return true;

        // A pending back annotation renames the reference from its change list: the first
        // line whose first field is the reference gives the new one in its third field.
        if (file.IsBackAnnoPending() && m_strRef && !m_strRef->empty()) {
            const std::string changes =
                platform::fs::ReadFile(file.GetBackAnnoFile()).value_or(std::string{});
            if (std::optional<std::string> renamed = FindRenamedReference(changes, *m_strRef))
                m_strRef = std::move(*renamed);
        }
    }

    PartRecord r;
    r.m_nLayer = m_nLayer;
    r.m_ptP1 = ToStream(m_ptP1, origin);
    r.m_nDirection = m_nDirection;
    r.m_bMirrored = m_nMirror != 0;
    r.m_nNameVertical = m_nNameVertical;
    r.m_nRefVertical = m_nRefVertical;
    r.m_nBlock = m_nBlock;
    r.m_strName = m_strName.value_or(std::string{});
    r.m_ptNameOffset = m_ptNameOffset;
    r.m_strRef = m_strRef.value_or(std::string{});
    r.m_ptRefOffset = m_ptRefOffset;
    if (m_pPartIndex) r.m_strLibName = m_pPartIndex->GetName();
    return file.Write(EncodePartRecord(r, verticalFlags));
}

bool CQarnPart::ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) {
    if (recordType != kPartRecordType) return false;
    const int version = file.IsClipStream() ? 299 : file.GetDataVersion();
    const std::optional<PartReadPlan> plan = ReadPlanFor(version, file.IsClipStream());
    if (!plan) {
        platform::trace::Trace("Not supported data version.", "CQarnPart::ReadQX2()");
        return false;
    }

    std::vector<std::uint8_t> bytes;
    auto readRecord = [&](std::size_t total) {
        bytes.assign(total, 0);
        bytes[0] = kPartRecordType;
        return file.Read(std::span<std::uint8_t>(bytes).subspan(1));
    };

    if (plan->m_bVersion23) {
        if (!readRecord(kVersion23Block)) return false;
        const EmbeddedRecord side = DecodeEmbeddedRecord(EmbeddedForm::F300400, bytes);
        if (IsSideFileTag(side.m_strTag)) {
            if (!file.GetFileName().empty())
                RestoreSideFile(file, side, version, DrawingFileName(file));
            file.SetRecordWithoutObject();
            return true;
        }
        return Bind(DecodePartBody(std::span(bytes).subspan(1), PartBody::B59, false), file,
                    origin);
    }

    if (plan->m_Embedded && !file.IsEmbeddedRead()) {
        if (!readRecord(LayoutOf(*plan->m_Embedded).total)) return false;
        if (!file.GetFileName().empty())
            RestoreSideFile(file, DecodeEmbeddedRecord(*plan->m_Embedded, bytes), version,
                            DrawingFileName(file));
        // A side-file record is no part: the document drops the object made for it.
        file.SetRecordWithoutObject();
        return true;
    }

    if (!readRecord(BodySize(plan->m_Body) + 1)) return false;
    return Bind(DecodePartBody(std::span(bytes).subspan(1), plan->m_Body, plan->m_bVerticalFlags),
                file, origin);
}

bool CQarnPart::Bind(const PartRecord& r, CQarnFile& file, const CPoint* origin) {
    // Pages are 0..29; anything else is damage.
    if (r.m_nLayer < 0 || r.m_nLayer >= kLayerCount) {
        platform::trace::Trace("Layer out of range.", "CQarnPart::ReadQX2()");
        return false;
    }
    CPartIndex* entry = FindPart(r.m_strLibName);
    if (!entry) {
        // The document drops the part; the name is reported once per read in "abc.txt".
        m_nStatus = OBJ_DELETED;
        if (CMissingPartReport* report = file.GetMissingReport()) report->Report(r.m_strLibName);
        return true;
    }
    m_nStyle = 0;
    m_nStatus = 0;
    m_ptP1 = FromStream(r.m_ptP1, origin);
    SetGeometryFromEntry(entry, r.m_nDirection, r.m_bMirrored);
    m_nNameVertical = r.m_nNameVertical;
    m_nRefVertical = r.m_nRefVertical;
    m_strName = r.m_strName;
    m_ptNameOffset = r.m_ptNameOffset;
    m_strRef = r.m_strRef;
    m_ptRefOffset = r.m_ptRefOffset;
    m_nBlock = r.m_nBlock;
    m_nLayer = r.m_nLayer;
    return file.NoteLayer(m_nLayer);
}
