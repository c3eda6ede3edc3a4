// The opening that the net builder's and the net jobs' benchmarks share: their arguments and
// their scratch program folder.
//
//   [-rows N] [-repeat R] [pages...]    default: -rows 12, -repeat 3, pages 4 8 15 30
//
// Rows are held within 1 .. 48 (what fits on a page), repeats within 1 .. 100 and page counts
// within 1 .. 30.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchdrawing.h"
#include "bench/benchfiles.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"

namespace bench {

struct CNetBenchArgs {
    std::vector<int> pageCounts;
    int rows = 12;
    int repeat = 3;
};

inline CNetBenchArgs ParseNetBenchArgs(int argc, char** argv) {
    CNetBenchArgs args;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "-rows" && i + 1 < argc) {
            args.rows = std::clamp(std::atoi(argv[++i]), 1, 48);
        } else if (std::string(argv[i]) == "-repeat" && i + 1 < argc) {
            args.repeat = std::clamp(std::atoi(argv[++i]), 1, 100);
        } else {
            args.pageCounts.push_back(std::clamp(std::atoi(argv[i]), 1, 30));
        }
    }
    if (args.pageCounts.empty()) args.pageCounts = {4, 8, 15, 30};
    return args;
}

// A new folder "/tmp/<name>_XXXXXX/" made the program folder, with "work", "LIB" and "OUT", the
// benchmark library "LIB/bench.LB3" and a "Tebrix_Drafter.INI" that lists it. At the end the
// program folder is given back and the folder removed. A folder that cannot be made ends the
// benchmark.
class CNetBenchFolder {
public:
    explicit CNetBenchFolder(const std::string& name) {
        std::string pattern = "/tmp/" + name + "_XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "cannot make a folder %s\n", pattern.c_str());
            std::exit(1);
        }
        m_path = pattern + "/";
        platform::fs::SetProgramFolderForTesting(m_path);
        for (const char* sub : {kWorkFolder, kLibraryFolder, kOutputFolder})
            platform::fs::MakeFolders(m_path + sub);
        WriteOrExit(m_path + kLibraryFolder + "/bench.LB3", kLibrary);
        WriteOrExit(m_path + kEditorSettingsFile,
                    "[Library]\r\nLIB0=" + m_path + kLibraryFolder + "/bench.LB3\r\n");
    }
    ~CNetBenchFolder() {
        platform::fs::SetProgramFolderForTesting("");
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CNetBenchFolder(const CNetBenchFolder&) = delete;
    CNetBenchFolder& operator=(const CNetBenchFolder&) = delete;

    // The folder's path, with its closing "/".
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace bench
