// The byte stream of a drawing file, a "tmp.drw" hand-over file or a clipboard block, as the
// record writers and readers of the drawing objects see it.
//
// The stream lives in memory: a save builds all its bytes and then replaces the file in one
// step, a load reads the whole file first. Reads are bounded: a read that would run past the
// end takes nothing and fails, so a damaged record can never be read beyond the data.
//
// The record layout (new or old, chosen by the version byte of the section being read) belongs
// to the stream, not to the process: two documents read one after the other cannot mix them.
// Writers always write the new layout.
//
// The version code (0, 1, 23, 29, 30, 233, 299, 23329, 233290) belongs to the stream as well:
// the document's reader sets it from each version byte it meets, the document's writer sets it
// to the code it writes under before the first record. The part record and the embedded
// side-file records pick their sizes from it (and from the clipboard form below).
//
// So does the stream's form, which whoever opens the stream chooses before the first write or
// read: a clipboard or hand-over stream, one section per page, the copy command's version byte,
// and what a save or load of the document does around its records (an automatic backup, a
// print job, a pending back annotation, a load that keeps the pin-number table). The form
// lives and ends with the stream: nothing of it carries over to the next one.
//
// So do the passes of a write and the side-file choice of a read. A drawing file carries its
// side files (the pin-number table, the ".por" numbering file, the library) as records in front of
// its first part record. The document's writer offers each object the PTO, POR and LIB passes in
// turn, then the record pass, until a part has written the side-file records (in its POR pass,
// once per stream); in a side-file pass only parts write. The hand-over file "tmp.drw" is
// written in one section per page, each holding only the objects of its page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "drawing/editorglobals.h"
#include "platform/fs/wholefile.h"

class CDocPartData;
class CMissingPartReport;

class CQarnFile {
public:
    // The largest drawing file the reader takes, in bytes; a larger file is refused rather than
    // read whole into memory. The unpacker refuses archives that would unpack to more.
    static constexpr std::size_t kMaxFileBytes = 256u << 20;

    // An empty stream to write into. A stream with a file name is a named file: Flush writes
    // it there, and the part writer embeds side-file records only in named files.
    CQarnFile() = default;
    explicit CQarnFile(std::string fileName) : m_strFileName(std::move(fileName)) {}
    // A stream to read from.
    explicit CQarnFile(std::vector<std::uint8_t> bytes, std::string fileName = {})
        : m_Bytes(std::move(bytes)), m_strFileName(std::move(fileName)) {}
    // The whole file as a named stream to read from; nullopt when it cannot be read or is larger
    // than kMaxFileBytes.
    static std::optional<CQarnFile> ReadWholeFile(const std::string& path);

    // Appends the bytes. True; the result is kept for writers that cannot fail otherwise.
    bool Write(std::span<const std::uint8_t> bytes);
    bool WriteByte(std::uint8_t byte) { return Write(std::span<const std::uint8_t>(&byte, 1)); }
    // Reads exactly bytes.size() bytes. A short read takes nothing and returns false.
    bool Read(std::span<std::uint8_t> bytes);
    // Reads one byte; false at the end.
    bool ReadByte(std::uint8_t& byte);
    bool AtEnd() const { return m_nPos >= m_Bytes.size(); }
    std::size_t Position() const { return m_nPos; }
    void SeekToBegin() { m_nPos = 0; }
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }
    std::size_t GetLength() const { return m_Bytes.size(); }

    // The full path of a named file (UTF-8); empty for a memory stream (clipboard).
    const std::string& GetFileName() const { return m_strFileName; }
    // Writes the bytes to the named file: a temporary file in the same folder renamed over it,
    // so a failure leaves the old file as it was. True for a memory stream.
    bool Flush() const;
    // Whose name the named file is: a drawing saved under its own name (Given), or a copy of
    // the suite's own under a fixed name, a backup or a hand-over (Own, the start value), which
    // a link never carries onto a drawing or a library (platform/fs/wholefile.h).
    void SetWriteName(platform::fs::EWriteName name) { m_writeName = name; }
    platform::fs::EWriteName GetWriteName() const { return m_writeName; }

    // Layout of the records being read: true for the new layout (the default).
    bool IsNewLayout() const { return m_bNewLayout; }
    void SetNewLayout(bool newLayout) { m_bNewLayout = newLayout; }
    int GetDataVersion() const { return m_nDataVersion; }
    void SetDataVersion(int version) { m_nDataVersion = version; }

    // The pass of the object writer: the record pass (None) or a side-file pass.
    enum class SidePass { None, Pto, Por, Lib };
    SidePass GetSidePass() const { return m_eSidePass; }
    void SetSidePass(SidePass pass) { m_eSidePass = pass; }
    bool InSideFilePass() const { return m_eSidePass != SidePass::None; }
    // The LIB pass tags the library record "LIBEND" when set (the document's writer always sets
    // it for that pass), "LIB" otherwise.
    bool IsLibEndTag() const { return m_bLibEndTag; }
    void SetLibEndTag(bool libEnd) { m_bLibEndTag = libEnd; }
    // Set by the part that wrote the side-file records of this stream (its POR pass); the
    // objects after it see the record pass only.
    bool IsEmbeddedWritten() const { return m_bEmbeddedWritten; }
    void SetEmbeddedWritten(bool written) { m_bEmbeddedWritten = written; }
    // The page whose objects the section being written holds, 0 to 29; -1 (the default) writes
    // the objects of every page.
    int GetSectionLayer() const { return m_nSectionLayer; }
    void SetSectionLayer(int layer) { m_nSectionLayer = layer; }
    // Reading: the side-file records restore their files only when set, that is while a
    // drawing is opened, not when the file just saved is read back (the default: off).
    bool RestoresSideFiles() const { return m_bRestoreSideFiles; }
    void SetRestoreSideFiles(bool restore) { m_bRestoreSideFiles = restore; }

    // --- The form of the stream ---
    // A clipboard stream or a "tmp.drw" hand-over stream: records in the hand-over layout (read
    // in the new layout whatever the version byte), one record pass, no side-file records.
    bool IsClipStream() const { return m_bClipStream; }
    void SetClipStream(bool clip) { m_bClipStream = clip; }
    // The copy command's clipboard stream: written with the version byte "g" instead of "f".
    bool IsCopyVersion() const { return m_bCopyVersion; }
    void SetCopyVersion(bool copyVersion) { m_bCopyVersion = copyVersion; }
    // "tmp.drw" for the net programs, with the clipboard form: one section per page 0 to 29.
    bool IsLayerSections() const { return m_bLayerSections; }
    void SetLayerSections(bool sections) { m_bLayerSections = sections; }
    // The save of an automatic backup: a copy, saved without asking about missing parts and
    // without redrawing the views.
    bool IsAutoBackup() const { return m_bAutoBackup; }
    void SetAutoBackup(bool backup) { m_bAutoBackup = backup; }
    // Printing's save and reload of its hand-over drawing: the ".por" record is neither
    // written nor loaded, and the load keeps the drawing's numbering tables.
    bool IsPrintJob() const { return m_bPrintJob; }
    void SetPrintJob(bool printJob) { m_bPrintJob = printJob; }
    // A load that keeps the drawing's pin-number table (printing's reload).
    bool IsKeepPinTable() const { return m_bKeepPinTable; }
    void SetKeepPinTable(bool keep) { m_bKeepPinTable = keep; }
    // A save that carries a back annotation: the change list ("tmp.bac", full path) from which
    // the part writer renames references and the pin-number table takes its new head. Empty
    // (the default) for every other save.
    bool IsBackAnnoPending() const { return !m_strBackAnnoFile.empty(); }
    const std::string& GetBackAnnoFile() const { return m_strBackAnnoFile; }
    void SetBackAnnoFile(std::string path) { m_strBackAnnoFile = std::move(path); }
    // The missing-parts report of the load reading this stream; null (the default) when parts
    // missing from the libraries are reported nowhere (a paste, the reload after a save).
    CMissingPartReport* GetMissingReport() const { return m_pMissingReport; }
    void SetMissingReport(CMissingPartReport* report) { m_pMissingReport = report; }
    // The part data of the drawing read into or written from this stream (not owned): its
    // side-file records are written from it and restored into it. The document sets it on every
    // stream it reads or writes; null (the default) for a stream that no document opened.
    CDocPartData* GetPartData() const { return m_pPartData; }
    void SetPartData(CDocPartData* data) { m_pPartData = data; }

    // --- What a read found ---
    // Set by the "LIBEND" record; from then on type-8 records are part records. The document's
    // reader clears it at the start of every read.
    bool IsEmbeddedRead() const { return m_bEmbeddedRead; }
    void SetEmbeddedRead(bool read) { m_bEmbeddedRead = read; }
    // Enters the page of a record just read into the page-usage table (once per page, in the
    // order met). A page outside 0..29 is damage: false, and the table is left alone.
    bool NoteLayer(int layer);
    // The pages met since the last ResetLayersUsed, each once, in the order met.
    std::span<const int> GetLayersUsed() const { return {m_nLayerUsed.data(), m_nLayerUsedCount}; }
    void ResetLayersUsed() { m_nLayerUsedCount = 0; }

    // A reader that consumed a record which carries no drawing object (an embedded side-file
    // record read by the part reader) says so here; the document then drops the object it
    // made for the record instead of keeping it. The document takes (and clears) the mark
    // after every record.
    void SetRecordWithoutObject() { m_bNoObject = true; }
    bool TakeRecordWithoutObject() { return std::exchange(m_bNoObject, false); }

private:
    std::vector<std::uint8_t> m_Bytes;
    std::size_t m_nPos = 0;
    std::string m_strFileName;
    bool m_bNewLayout = true;
    int m_nDataVersion = 0;
    bool m_bNoObject = false;
    SidePass m_eSidePass = SidePass::None;
    bool m_bLibEndTag = false;
    bool m_bEmbeddedWritten = false;
    int m_nSectionLayer = -1;
    bool m_bRestoreSideFiles = false;
    bool m_bClipStream = false;
    bool m_bCopyVersion = false;
    bool m_bLayerSections = false;
    bool m_bAutoBackup = false;
    platform::fs::EWriteName m_writeName = platform::fs::EWriteName::Own;
    bool m_bPrintJob = false;
    bool m_bKeepPinTable = false;
    std::string m_strBackAnnoFile;
    CMissingPartReport* m_pMissingReport = nullptr;
    CDocPartData* m_pPartData = nullptr;
    bool m_bEmbeddedRead = false;
    std::array<int, kLayerCount> m_nLayerUsed{};
    std::size_t m_nLayerUsedCount = 0;
};
