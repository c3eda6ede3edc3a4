/*
 * Deletes the matching work files in the program folder. The names of any that could not be
 * deleted are joined as "a.tmpf, b.tmpf" into the message; if none failed, the result is an empty
 * string.
 */
#include "smalltools/tmpsweep/tmpsweep.h"

#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace smalltools {

std::string SweepTempFiles() {
    namespace fs = platform::fs;
    std::vector<std::string> failed;
    fs::RemoveMatching(fs::ProgramFolder(), "*.tmpf", &failed);
    if (failed.empty()) return {};
    std::string names;
    for (const std::string& name : failed) names += (names.empty() ? "" : ", ") + name;
    return "作業ファイルを削除できません: " + names;
}

}  // namespace smalltools
