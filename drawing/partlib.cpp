/*
 * Loads one part library from a file path, choosing the ".LB3" text reader by extension and
 * otherwise the binary reader once the size and signature have been checked, and looks up its name
 * entries by position or by name. A failed load shows a message when a sink is given and leaves
 * the library unloaded; a second load after a success is refused with a trace line.
 */
#include "drawing/partlib.h"

#include "drawing/docmessage.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace {

void ShowLoadFailure(CDocMessageSink& messages, const std::string& cp932Path) {
    messages.ShowMessage(platform::fs::LoadFailedMessage(platform::text::Cp932ToUtf8(cp932Path)));
}

// Header of a binary library: "LIB FOR QX000" and 0x1A in its first 14 bytes.
constexpr std::string_view kBinarySignature("LIB FOR QX000\x1A", 14);
// A binary library is at most its 54-byte header and 65,535 bytes of data (16-bit offsets).
constexpr std::size_t kBinaryMaxSize = 54 + 65535;

}  // namespace

CPartLib::CPartLib() = default;
CPartLib::~CPartLib() = default;

CPartIndex* CPartLib::GetPartIndex(int index) const {
    if (index < 0 || index >= GetCount()) {
        platform::trace::TraceRaw("\n部品数を越えた CPartLib::GetPartIndex()の呼び出し");
        return nullptr;
    }
    return m_Entries[static_cast<std::size_t>(index)].get();
}

CPartIndex* CPartLib::FindEntry(std::string_view name) const {
    for (const auto& entry : m_Entries)
        if (entry->GetName() == name) return entry.get();
    return nullptr;
}

int CPartLib::ReadLibraryName(const std::string& path, CDocMessageSink* messages,
                              platform::fs::CWholeFileWrite* vecFile) {
    if (!m_strPath.empty()) {
        platform::trace::TraceRaw("\nライブラリの二重読み込み CPartLib::ReadLibraryName()");
        return 0;
    }
    int ok = 0;
    // A path that cannot be decoded fails the same way as a file that cannot be read.
    if (auto decoded = platform::fs::FromFilePath(path)) {
        std::string fsPath = platform::fs::ResolveForeignPath(*decoded);
        if (platform::fs::HasExtension(fsPath, ".LB3")) {
            ok = ReadLb3(fsPath, vecFile);
        } else if (auto image = platform::fs::ReadFile(fsPath, kBinaryMaxSize)) {
            // The length check runs first, so an image shorter than 16 bytes fails before the
            // signature compare and the reader.
            ok = image->size() >= 16 && image->compare(0, 14, kBinarySignature) == 0 &&
                 ReadLibBinary(*image);
        }
    }
    if (!ok) {
        if (messages) ShowLoadFailure(*messages, path);
        return 0;
    }
    // The path is stored only on success, and a non-empty path is what makes a later call refuse a
    // second load.
    m_strPath = path;
    return 1;
}
