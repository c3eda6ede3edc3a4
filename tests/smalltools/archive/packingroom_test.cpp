// `compress` where its temporary folder is a small real file system (a tmpfs of a test's own):
// a packing that fits there is never refused, and one that does not ends with the line that names
// the full temporary folder and changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "../testfolder.h"
#include "platform/fs/files.h"
#include "tests/common/noise.h"
#include "tests/common/programrunner.h"
#include "tests/common/smalldisk.h"
#include "tests/common/tempfolder.h"

namespace {

// The archiver of the search path.
std::string Archiver() {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        const std::string candidate = rest.substr(start, end - start) + "/7z";
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// The sample (198,839 bytes, 49 pages of 4 KiB as the tmpfs stores it; its archive is 1,720
// bytes, one page) packed with its temporary folder on a tmpfs of each size: where the copy and
// the archive fit, to the page, it packs, and the archive unpacks to the sample byte for byte.
// Where the copy does not fit, or the copy and the least archive of it (its headers and names: one
// page) do not, the packing is refused before 7z runs. Where the copy and the least archive fit
// but the archive 7z makes does not (beside the sample, 16 KiB that do not compress: the copy 53
// pages, the least archive one, 7z's five), 7z fails and the same line says why. Each refusal
// leaves "SSS.ZIP", the ".cmp" and "POST" as they were and nothing in the temporary folder.
TEST(PackingRoom, APackingThatFitsPacksAndOneThatDoesNotChangesNothing) {
    const std::string sample = platform::fs::ReadFile(TEBRIX_SAMPLE).value_or("");
    ASSERT_EQ(sample.size(), 198839u);
    const std::string noise = tests::Noise(16 << 10);
    const std::string archiver = Archiver();
    ASSERT_FALSE(archiver.empty());
    const struct {
        const char* what;
        unsigned kib;
        bool noise;
        bool packs;
        bool archiverRuns;
    } cases[] = {
        {"room for the copy and the archive, to the page", 200, false, true, true},
        {"room to spare", 300, false, true, true},
        {"no room for the copy", 100, false, false, false},
        {"room for the copy, not for the least archive", 196, false, false, false},
        {"room for the copy and the least archive, not for 7z's archive", 216, true, false, true},
        {"room for the copy and 7z's archive", 232, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        smalltools::test::CTestFolder folder;
        folder.AddProgram("compress");
        folder.AddProgram("uncompress");
        // The archiver of the search path, which says that it ran.
        folder.Write("7z",
                     "#!/bin/sh\n: > \"$(dirname \"$0\")/7z.ran\"\nexec " + archiver + " \"$@\"\n");
        ASSERT_EQ(::chmod((folder / "7z").c_str(), 0755), 0);
        for (const char* sub : {"POST", "CMP", "DRW"})
            ASSERT_TRUE(platform::fs::MakeFolders(folder / sub));
        folder.Write("POST/tmp.drw", sample);
        if (c.noise) folder.Write("POST/noise.bin", noise);
        folder.Write("SSS.ZIP", "left from an earlier run");
        folder.Write("CMP/plan.cmp", "an older archive");
        folder.Write("cmpname.txt", folder / "CMP/plan.cmp");
        CTempFolder mount("tebrix-tmpfs");
        const std::string tmpdir = mount.Path() + "tmp";
        ASSERT_TRUE(platform::fs::MakeFolders(tmpdir));

        const std::optional<std::string> said = tests::InSmallTmpfs(tmpdir, c.kib, [&] {
            const smalltools::test::CRunResult run = folder.Run("compress", {{"TMPDIR", tmpdir}});
            std::string left;
            // (The Qt runtime folder "tebrix-runtime-<uid>" of a run without XDG_RUNTIME_DIR
            // stays, by design.)
            for (const std::string& name : platform::fs::ListFolder(tmpdir))
                if (name.rfind("tebrix-runtime-", 0) != 0) left += name + " ";
            return std::to_string(run.exitCode) + "\n" + left + "\n" + run.errors;
        });
        if (!said && ::geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << c.what << ": needs root to mount a tmpfs\n";
            continue;
        }
        ASSERT_TRUE(said) << "no tmpfs of " << c.kib << " KiB";
        const std::size_t exitEnd = said->find('\n');
        const std::size_t leftEnd = said->find('\n', exitEnd + 1);
        const std::string exitCode = said->substr(0, exitEnd);
        const std::string left = said->substr(exitEnd + 1, leftEnd - exitEnd - 1);
        const std::string errors = said->substr(leftEnd + 1);
        EXPECT_EQ(left, "");
        EXPECT_EQ(folder.Has("7z.ran"), c.archiverRuns);
        if (c.packs) {
            EXPECT_EQ(exitCode, "0") << errors;
            EXPECT_EQ(folder.Read("SSS.ZIP"), folder.Read("CMP/plan.cmp"));
            std::filesystem::remove_all(folder / "POST");
            ASSERT_EQ(folder.Run("uncompress").exitCode, 0);
            EXPECT_TRUE(folder.Read("DRW/plan.drw") == sample);
            EXPECT_EQ(folder.Read("POST/noise.bin"), c.noise ? noise : "");
            continue;
        }
        EXPECT_EQ(exitCode, "1");
        EXPECT_NE(errors.find("回路図を圧縮できませんでした。(一時フォルダ " + tmpdir +
                              " のディスクに空きがありません)"),
                  std::string::npos)
            << errors;
        EXPECT_EQ(folder.Read("SSS.ZIP"), "left from an earlier run");
        EXPECT_EQ(folder.Read("CMP/plan.cmp"), "an older archive");
        EXPECT_TRUE(folder.Read("POST/tmp.drw") == sample);
        const std::vector<std::string> posted =
            c.noise ? std::vector<std::string>{"noise.bin", "tmp.drw"}
                    : std::vector<std::string>{"tmp.drw"};
        EXPECT_EQ(platform::fs::ListFolder(folder / "POST"), posted);
    }
}

}  // namespace
