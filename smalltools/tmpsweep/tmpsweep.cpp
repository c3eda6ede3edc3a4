#include "smalltools/tmpsweep/tmpsweep.h"

#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace smalltools {

std::string SweepTempFiles() {
    namespace fs = platform::fs;
    const std::string folder = fs::ProgramFolder();
    std::string failed;
    for (const std::string& name : fs::ListFolder(folder)) {
        if (!fs::MatchesWildcard(name, "*.tmpf")) continue;
        const std::string path = folder + name;
        if (fs::IsFolder(path) || fs::RemoveFile(path)) continue;
        failed += (failed.empty() ? "" : ", ") + name;
    }
    if (failed.empty()) return {};
    return "作業ファイルを削除できません: " + failed;
}

}  // namespace smalltools
