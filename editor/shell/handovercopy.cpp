#include "editor/shell/handovercopy.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>
#include <utility>

#include "drawing/qarnfile.h"
#include "parts/partnumbering.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"

namespace fs = platform::fs;

namespace {

// A file written whole beside its name and flushed to the disk, waiting to be put in place;
// null when it could not be.
std::unique_ptr<fs::CWholeFileWrite> Prepare(const std::string& path, std::string_view bytes) {
    auto file = std::make_unique<fs::CWholeFileWrite>(path);
    if (!file->Write(bytes) || !file->Finish(true)) return nullptr;
    return file;
}

// The file is not there (any more).
bool Removed(const std::string& path) {
    return fs::RemoveFile(path) || !fs::Exists(path);
}

}  // namespace

std::optional<CHandOverFailure> WriteHandOver(CQarnDoc& doc, CQarnDoc::ECopyForm form,
                                              const std::optional<std::string>& name) {
    const std::string drawingPath = fs::InProgramFolder(kHandOverDrawing);
    const std::string tablePath = fs::InProgramFolder(kPinTableFile);
    const std::string namePath = fs::InProgramFolder(kHandOverName);
    // The file that failed, with errno as the failed step left it.
    const auto failed = [](const std::string& path) { return CHandOverFailure{path, errno}; };

    CQarnFile stream(drawingPath);
    if (!doc.WriteCopy(stream, form)) return CHandOverFailure{drawingPath};
    const std::vector<std::uint8_t>& bytes = stream.Bytes();
    const CPinNumberTable* table = PinTableOf(doc.GetPartData());
    const bool hasTable = table && table->Exists();

    // Every file whole on the disk beside its name, or nothing changes.
    const auto drawing = Prepare(
        drawingPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!drawing) return failed(drawingPath);
    std::unique_ptr<fs::CWholeFileWrite> pinTable;
    if (hasTable && !(pinTable = Prepare(tablePath, table->Text()))) return failed(tablePath);
    std::unique_ptr<fs::CWholeFileWrite> handOverName;
    if (name && !(handOverName = Prepare(namePath, *name))) return failed(namePath);

    // A pin table that is only removed must be one that may go (a removal goes where a write
    // would: wholefile.h), found before anything changes.
    if (!pinTable &&
        fs::FindWriteTarget(tablePath, fs::EWriteName::Own).fault != fs::ETargetFault::None)
        return CHandOverFailure{tablePath};

    // Only renames and removals are left. The old drawing goes first and the new one comes
    // last, so that no reader finds a drawing beside a pin table or a name of another.
    if (!Removed(drawing->Target())) return failed(drawingPath);
    if (pinTable ? !pinTable->Commit(true) : !Removed(tablePath)) return failed(tablePath);
    if (handOverName && !handOverName->Commit(true)) return failed(namePath);
    if (!drawing->Commit(true)) return failed(drawingPath);
    return std::nullopt;
}

CLentFile::CLentFile(std::string path) : m_path(std::move(path)), m_existed(fs::Exists(m_path)) {
    // Held only where the editor may write the name: its write is refused elsewhere.
    const fs::CWriteTarget target = fs::FindWriteTarget(m_path, fs::EWriteName::Own);
    if (m_existed && target.fault == fs::ETargetFault::None) {
        m_target = target.path;
        m_held = fs::HoldByLink(m_target);
    }
    if (m_held)
        m_readable = ::access(m_path.c_str(), R_OK) == 0;
    else
        m_readable = (m_bytes = fs::ReadFile(m_path)).has_value();
}

CLentFile::~CLentFile() {
    // A hold whose put-back failed is the earlier file, which its message names: it stays.
    if (m_held && !m_putBackFailed) fs::ReleaseHeld(*m_held);
}

std::string HandOverFailureMessage(const CHandOverFailure& failure) {
    return fs::WriteFailureMessage(failure.path, fs::EWriteName::Own, failure.error);
}

bool CLentFile::Unreadable() const {
    // What the editor may not write (no regular file) is refused as such when it writes.
    return m_existed && !m_readable && !fs::WriteRefusal(m_path, fs::EWriteName::Own);
}

bool CLentFile::PutBack() {
    if (m_held) {
        if (!fs::PutHeldBack(*m_held, m_target)) {
            m_error = errno;
            m_putBackFailed = true;
            return false;
        }
        m_held.reset();
        return true;
    }
    if (m_bytes) {
        if (fs::ReadFile(m_path) == m_bytes || fs::ReplaceFile(m_path, *m_bytes)) return true;
        m_error = errno;
        return false;
    }
    return m_existed || Removed(m_path);
}

std::string CLentFile::PutBackFailure() const {
    if (!m_existed) return fs::CannotRemoveFileMessage(m_path);
    std::string message = fs::WriteFailureMessage(m_path, fs::EWriteName::Own, m_error);
    if (m_held) message += "元のファイルは " + *m_held + " に残してあります。";
    return message;
}

CLentHandOverName::CLentHandOverName() : CLentFile(fs::InProgramFolder(kHandOverName)) {}
