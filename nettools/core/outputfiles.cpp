#include "nettools/core/outputfiles.h"

#include <memory>

#include "nettools/core/nettoolhost.h"
#include "platform/fs/wholefile.h"

namespace nettools {

bool PutInPlaceTogether(const std::vector<COutputFile>& files, CNetToolHost& host) {
    auto fail = [&host](const std::string& path) {
        host.Message(msg::Format(msg::kWriteFailed, path), Icon::Exclamation, Buttons::Ok);
        return false;
    };
    // Every temporary that is not committed is removed when `written` goes.
    std::vector<std::unique_ptr<platform::fs::CWholeFileWrite>> written;
    for (const COutputFile& file : files) {
        auto out = std::make_unique<platform::fs::CWholeFileWrite>(file.path);
        if (!out->IsOpen() || !out->Write(file.bytes)) return fail(file.path);
        written.push_back(std::move(out));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!written[i]->Commit(false)) return fail(files[i].path);
    }
    return true;
}

}  // namespace nettools
