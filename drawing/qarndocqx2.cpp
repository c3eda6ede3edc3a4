// The document's drawing-stream writer and reader.
//
// A stream is one or more sections, optionally followed by the end byte 0xFF (the end of the
// data ends it too). A section is a version byte, the 59-byte header and object records, each
// starting with its type byte; a version byte met where a type byte is expected starts the
// next section. Header layout (offsets after the version byte; little-endian):
//   0 0x20; 1..18 "QX DATA FILE $0001"; 19 0x1A; 20 0; 21..32 zero;
//   33 sheet-size index 0..4, 0xFF for a user size (always 0xFF on the clipboard);
//   34..41 int16 x0, y0, x1, y1: drawing file 0, 0 and the user sheet size (0, 0 for a
//   standard one); clipboard the copied area relative to the origin;
//   42..43 layer mask; 44..45 edit layer (both 0 on the clipboard); 46..58 zero.
//
// The version code of the stream (qarnfile.h) follows the version bytes; the record layout is
// the new one for streams in the clipboard form and for codes 29, 30, 299, 23329 and 233290,
// the old one otherwise. The code a drawing was read with stays with its document
// and decides the byte its next save is written under.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "drawing/docservices.h"
#include "drawing/editorglobals.h"
#include "drawing/missingparts.h"
#include "drawing/objfactory.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfile.h"
#include "drawing/recordbytes.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/trace/trace.h"

using platform::trace::Trace;
using platform::trace::TraceRaw;

namespace {

constexpr std::size_t kHeaderSize = 59;
using CHeader = std::array<std::uint8_t, kHeaderSize>;
constexpr char kMagic[] = "QX DATA FILE $0001";
constexpr std::size_t kMagicLength = sizeof(kMagic) - 1;  // 18
constexpr std::uint8_t kEndOfStream = 0xFF;
constexpr std::uint8_t kUserSheet = 0xFF;

CHeader BlankHeader() {
    CHeader h{};
    h[0] = 0x20;
    std::memcpy(&h[1], kMagic, kMagicLength);
    h[19] = 0x1A;
    h[20] = 0;
    return h;
}

bool HasMagic(const CHeader& h) {
    return std::memcmp(&h[1], kMagic, kMagicLength) == 0 && h[19] == 0x1A && h[20] == 0;
}

// The version bytes a stream can start with and the version code each stands for. "a" and "h"
// only start a stream; the others also start a later section.
struct CVersionByte {
    std::uint8_t byte;
    int version;
    bool laterSections;
};
constexpr CVersionByte kVersionBytes[] = {
    {0x09, 0, true}, {0x60, 233, true}, {'a', 1, false},     {'b', 1, true},
    {'c', 23, true}, {'d', 29, true},   {'e', 23329, true},  {'f', 299, true},
    {'g', 29, true}, {'h', 30, false},  {'j', 233290, true},
};

// The version code of a version byte; -1 when the byte is not accepted there.
int VersionOfByte(std::uint8_t b, bool atStart) {
    for (const CVersionByte& v : kVersionBytes)
        if (v.byte == b && (atStart || v.laterSections)) return v.version;
    return -1;
}

void SetStreamVersion(CQarnFile& file, int version) {
    file.SetDataVersion(version);
    file.SetNewLayout(file.IsClipStream() || version == 29 || version == 30 || version == 299 ||
                      version == 23329 || version == 233290);
}

}  // namespace

std::uint8_t CQarnDoc::ChooseVersionByte(const CQarnFile& file) {
    if (file.IsClipStream()) return file.IsCopyVersion() ? 'g' : 'f';
    switch (m_nDataVersion) {
        // Drawings whose part records follow the 300480-byte family of side-file records. A
        // drawing read with "c" (23) is written with the records that "j" announces; "e" would be
        // read back expecting other part bodies.
        case 23:
        case 233:
        case 2330:
        case 23329:
        case 233290:
            return 'j';
        default:
            m_nDataVersion = 30;
            return 'h';
    }
}

bool CQarnDoc::WriteQX2(CQarnFile& file, const CRect* pArea, const CPoint* pOrigin) {
    // The parts write this drawing's side files.
    file.SetPartData(GetPartData());
    if (pArea) {
        // A clipboard section of the temporary data.
        const std::uint8_t version = ChooseVersionByte(file);
        SetStreamVersion(file, m_nDataVersion);
        file.SetNewLayout(true);
        CHeader header = BlankHeader();
        header[33] = kUserSheet;
        PutInt16(&header[34], pArea->left);
        PutInt16(&header[36], pArea->top);
        PutInt16(&header[38], pArea->right);
        PutInt16(&header[40], pArea->bottom);
        file.WriteByte(version);
        file.Write(header);
        return WriteObjects(GetTmpList(), file, pOrigin);
    }

    FixTmpData();
    return WriteDrawingSections(file, false);
}

// The drawing's sections: the generations, less what is flagged deleted, and with
// `selectionOriginals` the selected objects as they stood before the edit that floats now
// (what the last commit left). Their copies in the temporary data are not written.
bool CQarnDoc::WriteDrawingSections(CQarnFile& file, bool selectionOriginals) {
    const std::uint8_t version = ChooseVersionByte(file);
    SetStreamVersion(file, m_nDataVersion);
    file.SetNewLayout(true);
    CHeader header = BlankHeader();
    header[33] = static_cast<std::uint8_t>(m_nSheetSize);
    if (m_nSheetSize == 255) {
        PutInt16(&header[38], m_sizeSheet.cx);
        PutInt16(&header[40], m_sizeSheet.cy);
    }
    PutInt16(&header[42], m_wLayerMask);
    PutInt16(&header[44], m_nEditLayer);
    file.SetEmbeddedWritten(false);

    // The hand-over file for the other programs has one section per page, 0 to 29, each
    // started by the same version byte and header.
    const int sections = file.IsLayerSections() ? kLayerCount : 1;
    for (int s = 0; s < sections; ++s) {
        file.SetSectionLayer(file.IsLayerSections() ? s : -1);
        file.WriteByte(version);
        file.Write(header);
        for (int n = 0; n <= m_nDepth; ++n)
            if (!WriteObjects(*GetDataList(n), file, nullptr)) return false;
        if (selectionOriginals && !WriteObjects(m_listSelOrg, file, nullptr)) return false;
    }
    file.SetSectionLayer(-1);
    return true;
}

bool CQarnDoc::WriteObjects(CQarnObjList& list, CQarnFile& file, const CPoint* pOrigin) {
    // A drawing file keeps only what touches the sheet less a 10-unit border.
    const CRect inner{10, 10, m_sizeSheet.cx - 10, m_sizeSheet.cy - 10};
    for (auto& obj : list) {
        if (obj->IsDeleted()) continue;
        if (!pOrigin && obj->TestRect(inner) == 0) continue;
        const int section = file.GetSectionLayer();
        if (section >= 0 && obj->GetLayer() != section) continue;
        // Until a part has written them, every object is offered the three side-file passes
        // first, so that the side-file records stand in front of the first part record. Only
        // parts write anything in them. Hand-over and clipboard streams carry no side-file
        // records: one record pass.
        if (!file.IsClipStream() && !file.IsEmbeddedWritten()) {
            file.SetSidePass(CQarnFile::SidePass::Pto);
            if (!obj->WriteQX2(file, pOrigin)) return false;
            file.SetSidePass(CQarnFile::SidePass::Por);
            if (!obj->WriteQX2(file, pOrigin)) return false;
            file.SetSidePass(CQarnFile::SidePass::Lib);
            file.SetLibEndTag(true);
            if (!obj->WriteQX2(file, pOrigin)) return false;
        }
        file.SetSidePass(CQarnFile::SidePass::None);
        if (!obj->WriteQX2(file, pOrigin)) return false;
    }
    return true;
}

bool CQarnDoc::ReadQX2(CQarnFile& file, const CPoint* pOrigin) {
    // The parts restore this drawing's side files.
    file.SetPartData(GetPartData());
    file.SetEmbeddedRead(false);
    platform::fs::RemoveFile(platform::fs::InProgramFolder(kBackAnnoChanges));
    if (CMissingPartReport* report = file.GetMissingReport()) report->StartRead();
    m_nReadBytes = 0;
    m_nReadObjects = 0;

    CQarnObjList* target = ReadTarget(pOrigin);
    if (!target) return false;
    std::uint8_t first = 0;
    CHeader header{};
    if (!ReadStreamHeader(file, pOrigin, first, header)) return false;
    const bool ok = ReadRecords(file, pOrigin, *target);
    // The header was good: a damaged drawing keeps its sheet, so that what was read survives a
    // save.
    if (!pOrigin) KeepSheetAndVersion(file, first, header);
    if (!ok) return false;
    if (pOrigin) SetPastedArea(*pOrigin, header, *target);
    return true;
}

// A drawing is read into an empty document, a clipboard stream into the empty temporary list.
CQarnObjList* CQarnDoc::ReadTarget(const CPoint* pOrigin) {
    if (!pOrigin) {
        if (m_nBase != 0 || m_nDepth != 0 || m_nTmpFlags != 0 || !GetTmpList().empty() ||
            !m_listData[GenSlot(0)].empty()) {
            Trace("Data area is not empty.", "CQarnDoc::ReadQX2()");
            return nullptr;
        }
        return &m_listData[GenSlot(0)];
    }
    if (m_nTmpFlags != 0 || !GetTmpList().empty()) {
        Trace("Temporary data is not empty.", "CQarnDoc::ReadQX2()");
        return nullptr;
    }
    return &GetTmpList();
}

// The version byte and the header of the first section; a drawing takes its layer mask and
// edit layer from it.
bool CQarnDoc::ReadStreamHeader(CQarnFile& file, const CPoint* pOrigin, std::uint8_t& first,
                                CStreamHeader& header) {
    if (!file.ReadByte(first) || !file.Read(header)) return false;
    int version = VersionOfByte(first, true);
    if (version < 0) return false;
    // A hand-over or clipboard stream of the oldest kind is read in the new layout.
    if (file.IsClipStream() && first == 0x09) version = 299;
    SetStreamVersion(file, version);
    if (!HasMagic(header)) return false;

    if (!pOrigin) {
        m_wLayerMask = static_cast<std::uint16_t>(GetUInt16(&header[42]) & 0xFF);
        m_nEditLayer = GetUInt16(&header[44]);
        if (m_nEditLayer >= kLayerCount) {
            m_nEditLayer = 0;
            m_wLayerMask = 0xFF;
        }
    }
    file.ResetLayersUsed();
    m_nReadBytes = file.Position();
    return true;
}

// The records up to the end byte or the end of the stream, each into an object of the target
// list; a further section starts with its own version byte and header. False at damage: the
// objects read before it stay.
bool CQarnDoc::ReadRecords(CQarnFile& file, const CPoint* pOrigin, CQarnObjList& target) {
    for (;;) {
        std::uint8_t type = 0;
        if (!file.ReadByte(type) || type == kEndOfStream) return true;
        if (const int v = VersionOfByte(type, false); v >= 0) {
            CHeader skipped{};
            if (!file.Read(skipped)) return false;
            SetStreamVersion(file, v);
            m_nReadBytes = file.Position();
            continue;
        }
        std::unique_ptr<CQarnObj> obj = CreateObject(type);
        if (!obj) {
            const bool known =
                IsObjectRecord(type) || (type == kPartRecordType && m_services.PartKind().Create);
            if (!known) Trace("Not supported data type.", "CQarnDoc::ReadQX2()");
            return false;
        }
        if (!obj->ReadQX2(file, type, pOrigin)) return false;
        m_nReadBytes = file.Position();
        // A side-file record made no object of the drawing.
        if (file.TakeRecordWithoutObject()) continue;
        // A part whose library entry cannot be found.
        if (obj->IsDeleted()) {
            TraceRaw("\nError in setting part-index");
            if (!pOrigin) ++m_nMissingParts;
            continue;
        }
        if (pOrigin) obj->SetLayer(m_nEditLayer);
        target.push_back(std::move(obj));
        ++m_nReadObjects;
    }
}

std::unique_ptr<CQarnObj> CQarnDoc::CreateObject(int recordType) const {
    if (recordType == kPartRecordType && m_services.PartKind().Create)
        return m_services.PartKind().Create();
    return CreateQarnObj(recordType);
}

// The sheet of the header, and the version code the next save writes under.
void CQarnDoc::KeepSheetAndVersion(const CQarnFile& file, std::uint8_t first,
                                   const CStreamHeader& header) {
    CSize size{GetInt16(&header[38]), GetInt16(&header[40])};
    SetSheetSize(header[33], &size);
    int kept = file.GetDataVersion();
    if (file.IsClipStream() && first == 0x09) kept = m_nDataVersion;
    // A "j" drawing is written back as "h" from now on.
    if (kept == 233290) kept = 30;
    m_nDataVersion = kept;
}

// The floating data of a paste: its area is the one the clipboard copy wrote in the header,
// else what was read.
void CQarnDoc::SetPastedArea(CPoint origin, const CStreamHeader& header,
                             const CQarnObjList& target) {
    m_ptTmpOrg = origin;
    if (header[33] == kUserSheet) {
        m_rcTmpArea = CRect{GetInt16(&header[34]) + origin.x, GetInt16(&header[36]) + origin.y,
                            GetInt16(&header[38]) + origin.x, GetInt16(&header[40]) + origin.y};
    } else {
        bool any = false;
        for (const auto& obj : target) {
            if (any)
                UniteRect(m_rcTmpArea, obj->GetArea());
            else
                m_rcTmpArea = obj->GetArea();
            any = true;
        }
        if (!any) m_rcTmpArea = CRect{origin.x, origin.y, origin.x, origin.y};
    }
    m_nTmpFlags = target.size() == 1 ? 10 : 9;
}
