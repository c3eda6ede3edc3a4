#include "nettools/core/outputfiles.h"

#include <cerrno>
#include <memory>

#include "nettools/core/nettoolhost.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"

namespace nettools {

namespace fs = platform::fs;

bool PutInPlaceTogether(const std::vector<COutputFile>& files, CNetToolHost& host) {
    auto fail = [&host](const COutputFile& file, int error) {
        host.Message(msg::WriteFailed(file.named.empty() ? file.path : file.named, error),
                     Icon::Exclamation, Buttons::Ok);
        return false;
    };
    // Every temporary that is not committed is removed when `written` goes.
    std::vector<std::unique_ptr<fs::CWholeFileWrite>> written;
    for (const COutputFile& file : files) {
        auto out = std::make_unique<fs::CWholeFileWrite>(file.path);
        if (!out->IsOpen() || !out->Write(file.bytes)) return fail(file, out->Error());
        written.push_back(std::move(out));
    }
    // The earlier companions go before the main file changes: none of them may stand beside
    // the new one. What goes is the file a companion's name leads to, so that a link stays.
    for (std::size_t i = 1; i < files.size(); ++i) {
        const std::string& earlier = written[i]->Target();
        if (fs::Exists(earlier) && !fs::RemoveFile(earlier)) return fail(files[i], errno);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!written[i]->Commit(false)) return fail(files[i], written[i]->Error());
    }
    return true;
}

void RemoveTogether(const std::vector<std::string>& paths) {
    // A removal goes where the write would (to the file a link leads to) and only where it may:
    // when one of the set may not be removed, none is.
    for (const std::string& path : paths) {
        if (fs::FindWriteTarget(path, fs::EWriteName::Own).fault != fs::ETargetFault::None) return;
    }
    for (std::size_t i = 1; i < paths.size(); ++i) {
        if (fs::Exists(paths[i]) && !fs::RemoveFile(paths[i])) return;
    }
    if (!paths.empty()) fs::RemoveFile(paths[0]);
}

}  // namespace nettools
