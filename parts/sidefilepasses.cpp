/*
 * Implements the side-file passes a drawing's writer runs, and the restore of those records when a
 * drawing is read. WriteSideFilePass picks its work from the stream's current side pass. The PTO
 * pass writes the pin-table payloads, the POR pass writes the encoded numbering tables, and the
 * LIB pass writes the embedded library, each as an embedded record sized for the given form.
 * RestoreSideFile dispatches each record by tag and, depending on the version code, puts back the
 * pin table, the numbering tables or g_szEmbeddedLib. The shared state is the drawing's
 * CPartNumbering, the CQarnFile stream flags and g_szEmbeddedLib.
 */
#include "parts/sidefilepasses.h"

#include <span>

#include "drawing/docmessage.h"
#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "drawing/qarnfile.h"
#include "parts/partnumbering.h"
#include "parts/pinnumbertable.h"
#include "parts/refnumbertables.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace {

// Every side-file path in this file goes through here, so all side files land in the program
// folder.
std::string ProgramFile(std::string_view name) {
    return platform::fs::InProgramFolder(name);
}

// A side file that does not fit its record is not cut: the save stops and the user is told.
bool FitsOrRefuse(const CPartNumbering& numbering, std::string_view what, std::size_t size,
                  EmbeddedForm form) {
    // The limit depends on the record layout of form, so the same payload may fit one form and not
    // another.
    const std::size_t limit = LayoutOf(form).payloadSize;
    if (size <= limit) return true;
    numbering.Messages().ShowMessage(
        std::string(what) + " が大きすぎるため図面に格納できません（" + std::to_string(size) +
        " バイト、上限 " + std::to_string(limit) + " バイト）。図面は保存されませんでした。");
    return false;
}

// Returns false when the payload cannot be encoded as a record (nullopt) or when the stream write
// fails. In this file only library records pass a name.
bool WriteRecord(CQarnFile& file, EmbeddedForm form, std::string_view payload, std::string_view tag,
                 std::string_view name = {}) {
    std::optional<std::vector<std::uint8_t>> record =
        EncodeEmbeddedRecord(form, payload, tag, name);
    return record && file.Write(*record);
}

bool PtoPass(CPartNumbering& numbering, CQarnFile& file, EmbeddedForm form) {
    for (const std::string& payload : PtoPassPayloads(numbering, file.GetBackAnnoFile())) {
        // The size check comes before the write, so an oversized table stops the pass before its
        // record reaches the stream.
        if (!FitsOrRefuse(numbering, kPinTableFile, payload.size(), form)) return false;
        if (!WriteRecord(file, form, payload, kTagPto)) return false;
    }
    return true;
}

bool PorPass(const CPartNumbering& numbering, CQarnFile& file, EmbeddedForm form,
             std::string_view drawingFileName) {
    // This is set before the print-job return, so a print job also marks the side files written
    // even though it writes no POR record.
    file.SetEmbeddedWritten(true);
    if (file.IsPrintJob()) return true;
    const std::string porName = PorFileName(drawingFileName);
    const std::string bytes = EncodePorFile(numbering.m_Tables);
    // A failed write of the ".por" file is only traced. The size check and the record still use
    // the encoded bytes.
    if (!platform::fs::WriteFile(ProgramFile(porName), bytes))
        platform::trace::Trace("Cannot write the numbering file.", "CQarnPart::WriteQX2()");
    if (!FitsOrRefuse(numbering, porName, bytes.size(), form)) return false;
    return WriteRecord(file, form, bytes, kTagPor);
}

bool LibPass(const CPartNumbering& numbering, CQarnFile& file, EmbeddedForm form) {
    std::string payload;
    // An empty library name, a name FromFilePath cannot convert, or an unreadable file all give an
    // empty payload, and the record is still written.
    if (!g_szEmbeddedLib.empty()) {
        if (std::optional<std::string> path = platform::fs::FromFilePath(g_szEmbeddedLib))
            payload = platform::fs::ReadFile(platform::fs::ResolveForeignPath(*path))
                          .value_or(std::string{});
    }
    // Nothing reads a library record's payload back; a library that does not fit is left
    // out, with a warning, rather than stopping every save of the drawing.
    if (payload.size() > LayoutOf(form).payloadSize) {
        numbering.Messages().ShowMessage(
            platform::text::Cp932ToUtf8(g_szEmbeddedLib) +
            " は大きすぎるため図面に格納されませんでした（" + std::to_string(payload.size()) +
            " バイト、上限 " + std::to_string(LayoutOf(form).payloadSize) + " バイト）。");
        payload.clear();
    }
    // The name field is still taken from g_szEmbeddedLib when the payload was dropped for size.
    return WriteRecord(file, form, payload, file.IsLibEndTag() ? kTagLibEnd : kTagLib,
                       LibraryNameField(g_szEmbeddedLib));
}

// Only these version codes restore PTO records; any other code ignores them.
bool RestoresPinTable(int version) {
    return version == 30 || version == 29 || version == 1 || version == 23329 || version == 233290;
}

// Code 233 restores the library but not the pin table, and code 30 the reverse.
bool RestoresLibrary(int version) {
    return version == 29 || version == 1 || version == 23329 || version == 233290 || version == 233;
}

// Codes 1, 233 and 23 are read with 25-byte ".por" rows; every other code is read with 100-byte
// rows.
std::size_t PorRowSize(int version) {
    return (version == 1 || version == 233 || version == 23) ? kPorOldRowSize : kPorRowSize;
}

// Clears the tables and the floating part name, and deletes the ".por" file that RestorePorFile
// has just written.
void EmptyTables(CPartNumbering& numbering, const std::string& porPath) {
    numbering.m_Tables.Clear();
    numbering.m_State.m_strFloatingPartName.clear();
    platform::fs::RemoveFile(porPath);
}

}  // namespace

std::vector<std::string> PtoPassPayloads(CPartNumbering& numbering,
                                         const std::string& backAnnoFile) {
    // The drawing's own table is carried. "tmp.pto99" beside the program is not this drawing's:
    // it belongs to the last hand-over.
    CPinNumberTable& table = numbering.m_PinTable;
    std::vector<std::string> payloads;
    if (!backAnnoFile.empty()) {
        // An unreadable change-list file is taken as empty text and is still merged.
        const std::string changes = platform::fs::ReadFile(backAnnoFile).value_or(std::string{});
        // The swaps the drawing had stay, under the new references; the new ones come first.
        table.Set(MergePinTableAfterBackAnnotation(changes, table.Text()));
        // Once Set has stored the merged text, the Exists branch below adds the same text again,
        // which gives the two equal payloads.
        payloads.push_back(table.Text());
    }
    // The table as it stands, when there was one; a drawing without table gets an empty one,
    // carried from its next save on. After a back annotation it is carried twice.
    if (table.Exists())
        payloads.push_back(table.Text());
    else
        table.Set(std::string{});
    return payloads;
}

bool WriteSideFilePass(CQarnFile& file, EmbeddedForm form, std::string_view drawingFileName) {
    CPartNumbering& numbering = NumberingOf(file.GetPartData());
    switch (file.GetSidePass()) {
        case CQarnFile::SidePass::Pto:
            return PtoPass(numbering, file, form);
        case CQarnFile::SidePass::Por:
            return PorPass(numbering, file, form, drawingFileName);
        case CQarnFile::SidePass::Lib:
            return LibPass(numbering, file, form);
        // With no side pass, nothing is written and the save goes on.
        case CQarnFile::SidePass::None:
            break;
    }
    return true;
}

void RestorePorFile(CPartNumbering& numbering, std::string_view payload, std::size_t rowSize,
                    std::string_view drawingFileName, bool printJob) {
    // The payload is written to disk first, and the tables are then decoded from what that file
    // holds rather than from payload directly.
    const std::string path = ProgramFile(PorFileName(drawingFileName));
    if (!platform::fs::WriteFile(path, payload))
        platform::trace::Trace("Cannot write the numbering file.", "CQarnPart::ReadQX2()");
    // These flags and Emptied come before the print-job return, so a print job's reload marks the
    // numbering the same way while keeping its current tables.
    numbering.m_State.m_bInitialised = true;
    numbering.m_State.m_bRowPending = true;
    // Nothing read can be undone.
    numbering.Emptied();
    if (printJob) return;

    std::optional<std::string> bytes = platform::fs::ReadFile(path);
    if (!bytes) {
        // An unreadable file empties the tables and removes the file, just as a truncated one
        // does.
        EmptyTables(numbering, path);
        return;
    }
    PorContents contents = DecodePorFile(*bytes, rowSize);
    if (contents.m_bTruncated) {
        EmptyTables(numbering, path);
        return;
    }
    numbering.m_Tables = std::move(contents.m_Tables);
    // The floating part name is empty when no part row came before the end row.
    numbering.m_State.m_strFloatingPartName = std::move(contents.m_strLastPartName);
}

void RestoreSideFile(CQarnFile& file, const EmbeddedRecord& record, int version,
                     std::string_view drawingFileName) {
    const std::string& tag = record.m_strTag;
    // Records are handled whatever restore says; only with restore set do they change the drawing.
    // LIBEND marks the embedded records read in either case.
    const bool restore = file.RestoresSideFiles();
    if (tag == kTagLibEnd) {
        file.SetEmbeddedRead(true);
    } else if (tag == kTagPto) {
        if (restore && RestoresPinTable(version))
            NumberingOf(file.GetPartData()).m_PinTable.Set(record.m_Payload);
    } else if (tag == kTagPor) {
        // POR records are restored for every version code, unlike PTO and LIB records, which
        // depend on the code.
        if (restore)
            RestorePorFile(NumberingOf(file.GetPartData()), record.m_Payload, PorRowSize(version),
                           drawingFileName, file.IsPrintJob());
    } else if (tag == kTagLib) {
        if (restore && RestoresLibrary(version)) {
            // The library is found by the record's name field in the editor settings file; the
            // record's payload is not used.
            const std::string settings =
                platform::fs::ReadFile(ProgramFile(kEditorSettingsFile)).value_or(std::string{});
            g_szEmbeddedLib = FindLibraryByNameField(settings, record.m_strFileName);
        }
    }
}
