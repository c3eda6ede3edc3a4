// End-to-end: the programs that run at once, each in a temporary program folder, unattended,
// with a recording stand-in for the text viewer `report`.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "testfolder.h"
#include "tests/common/asanotheruser.h"
#include "tests/common/partsreport.h"
#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"

namespace smalltools {
namespace {

using platform::text::Sjis;
using test::CTestFolder;
using tests::Blanks;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The names in a ZIP file's central directory, each followed, with `modes`, by " " and the Unix
// file mode in octal that its external attributes hold (their high 16 bits).
std::vector<std::string> ZipNames(const std::string& zip, bool modes = false) {
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(zip[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(zip[at + 1])) << 8;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::vector<std::string> names;
    std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > zip.size()) return names;
    std::size_t at = u32(end + 16);
    for (std::uint32_t n = u16(end + 10); n > 0 && at + 46 <= zip.size(); --n) {
        if (zip.compare(at, 4, std::string("PK\x01\x02", 4)) != 0) break;
        std::size_t nameLength = u16(at + 28);
        names.push_back(zip.substr(at + 46, nameLength));
        if (modes) {
            char octal[16];
            std::snprintf(octal, sizeof octal, " %o", u32(at + 38) >> 16);
            names.back() += octal;
        }
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    return names;
}

class Programs : public ::testing::Test {
protected:
    CTestFolder m_folder;
};

// ---- riziv --------------------------------------------------------------------------------

TEST_F(Programs, RizivBuildsTheReportAndConsumesItsInput) {
    m_folder.AddProgram("riziv");
    m_folder.AddRecorder("report");
    const std::string report = m_folder / "OUT/abc.part";
    m_folder.Write("buhind.tmp", report + "\r\n");
    m_folder.Write("OUT/abc.partpart", "R1K R1\r\nC10U C1\r\nR1K R2\r\n");

    auto run = m_folder.Run("riziv");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(m_folder.Read("OUT/abc.part"), tests::kPartsReportHeader +
                                                 "\r\n"
                                                 "   R1K" +
                                                 Blanks(13) + "R1\r\n" + Blanks(19) + "R2" +
                                                 Blanks(82) +
                                                 "\r\n"
                                                 "\r\n"
                                                 "   C10U" +
                                                 Blanks(12) + "C1\r\n");
    EXPECT_FALSE(m_folder.Has("buhind.tmp"));
    EXPECT_FALSE(m_folder.Has("OUT/abc.partpart"));
    EXPECT_EQ(m_folder.RecordedArgs("report"), std::vector<std::string>{report});
}

TEST_F(Programs, RizivErrorLeavesItsInputAndShowsNothing) {
    m_folder.AddProgram("riziv");
    m_folder.AddRecorder("report");
    m_folder.Write("buhind.tmp", m_folder / "OUT/abc.part");
    m_folder.Write("OUT/abc.partpart", "R1K R1\r\nR1K\r\n");
    auto run = m_folder.Run("riziv");
    EXPECT_EQ(run.exitCode, 3);  // the parts file is no parts list
    EXPECT_TRUE(Contains(run.errors, "message: ﾌｧｲﾙｵｰﾌﾟﾝｴﾗｰ")) << run.errors;
    EXPECT_TRUE(m_folder.Has("buhind.tmp"));
    EXPECT_TRUE(m_folder.Has("OUT/abc.partpart"));
    EXPECT_FALSE(m_folder.Has("OUT/abc.part"));
    EXPECT_FALSE(m_folder.WaitForRecord("report", 300));
}

TEST_F(Programs, MissingViewerIsReportedAndTheJobStillEnds) {
    m_folder.AddProgram("riziv");
    m_folder.Write("buhind.tmp", m_folder / "OUT/abc.part");
    m_folder.Write("OUT/abc.partpart", "R1K R1\r\n");
    auto run = m_folder.Run("riziv");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Contains(run.errors, "message: ワードパッドを起動 53 : ")) << run.errors;
    EXPECT_TRUE(m_folder.Has("OUT/abc.part"));
    EXPECT_FALSE(m_folder.Has("buhind.tmp"));

    // A viewer that is there but cannot be started gives the other message; `list`, whose
    // whole job is to show its file, then ends with 1 (`riziv` above wrote its report: 0).
    m_folder.AddProgram("list");
    m_folder.Write("report", "not a program");
    run = m_folder.Run("list");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "message: ファイルを表示出来ません。\n")) << run.errors;
}

// ---- netlist, viewtel, list, danglist ------------------------------------------------------

TEST_F(Programs, ResultViewersShowTheFileAndConsumeBuhind) {
    struct Case {
        const char* program;
        std::string handOver;
        std::string shown;
    } cases[] = {
        {"netlist", m_folder / "OUT/abc.net-mentor", m_folder / "OUT/abc.net"},
        {"netlist", m_folder / "my.network/abc.net", m_folder / "my.network/abc.ascnet"},
        {"viewtel", m_folder / "my.network/abc.net", m_folder / "my.network/abc.net"},
        // The Telesis programs name the file they wrote as it is spelled on disk.
        {"viewtel", m_folder / "OUT/ABC.NET", m_folder / "OUT/ABC.NET"},
        // The path reaches the viewer as one argument, quotes and blanks included.
        {"netlist", m_folder / "my \"big\" job/abc.net-mentor",
         m_folder / "my \"big\" job/abc.net"},
    };
    m_folder.AddProgram("netlist");
    m_folder.AddProgram("viewtel");
    m_folder.AddRecorder("report");
    for (const auto& c : cases) {
        std::filesystem::remove(m_folder / "report.args");
        m_folder.Write("buhind.tmp", c.handOver + "\r\n");
        auto run = m_folder.Run(c.program);
        EXPECT_EQ(run.exitCode, 0) << c.program << run.errors;
        EXPECT_EQ(m_folder.RecordedArgs("report"), std::vector<std::string>{c.shown}) << c.handOver;
        EXPECT_FALSE(m_folder.Has("buhind.tmp")) << c.program;
    }
}

TEST_F(Programs, MissingHandOverFileGivesAMessage) {
    for (const char* program : {"netlist", "viewtel", "dupnames", "danglist"}) {
        m_folder.AddProgram(program);
        auto run = m_folder.Run(program);
        EXPECT_EQ(run.exitCode, 1) << program;
        EXPECT_TRUE(Contains(run.errors, "message: ファイル " + m_folder.Path())) << run.errors;
    }
    m_folder.AddProgram("riziv");
    EXPECT_TRUE(Contains(m_folder.Run("riziv").errors, "message: ﾌｧｲﾙｵｰﾌﾟﾝｴﾗｰ"));
}

// A program that consumes its hand-over removes it where the name's link leads, and only where a
// file of the suite's own may go: through a link onto a library (a file named as one, whatever it
// holds) nothing is removed and the library stays byte for byte; through a link to a plain file
// elsewhere that file goes. The link itself always stays. `riziv` finds that before it writes,
// says which file may not go and where its link leads, ends with 2 and leaves the earlier report
// whole; the viewers show their file all the same.
TEST_F(Programs, AHandOverIsRemovedWhereItsLinkLeadsButNeverALibrary) {
    for (const char* program : {"netlist", "viewtel", "riziv"}) m_folder.AddProgram(program);
    m_folder.AddRecorder("report");
    std::filesystem::create_directory(m_folder / "LIB");
    std::filesystem::create_directory(m_folder / "shared");
    const std::string handOver = (m_folder / "OUT/abc.part") + "\r\n";
    const std::string parts = "R1K R1\r\n";
    const struct {
        const char* program;
        const char* link;     // the name the program removes
        const char* leadsTo;  // the link's text
        const char* target;   // where it leads, below the folder
        bool removed;
        int exitCode;
    } cases[] = {
        {"netlist", "buhind.tmp", "LIB/x.LB3", "LIB/x.LB3", false, 0},
        {"netlist", "buhind.tmp", "shared/handed", "shared/handed", true, 0},
        {"viewtel", "buhind.tmp", "LIB/x.LB3", "LIB/x.LB3", false, 0},
        {"viewtel", "buhind.tmp", "shared/handed", "shared/handed", true, 0},
        {"riziv", "buhind.tmp", "LIB/x.LB3", "LIB/x.LB3", false, 2},
        {"riziv", "buhind.tmp", "shared/handed", "shared/handed", true, 0},
        {"riziv", "OUT/abc.partpart", "../LIB/x.LB3", "LIB/x.LB3", false, 2},
        {"riziv", "OUT/abc.partpart", "../shared/handed", "shared/handed", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + ": " + c.link + " -> " + c.leadsTo);
        for (const char* name : {"buhind.tmp", "OUT/abc.partpart", "OUT/abc.part", "LIB/x.LB3",
                                 "shared/handed", "report.args"})
            std::filesystem::remove(m_folder / name);
        // The file behind the link holds what the program reads there; the other input is plain.
        const bool handOverLinked = std::string(c.link) == "buhind.tmp";
        const std::string linked = handOverLinked ? handOver : parts;
        m_folder.Write(c.target, linked);
        m_folder.Write(handOverLinked ? "OUT/abc.partpart" : "buhind.tmp",
                       handOverLinked ? parts : handOver);
        m_folder.Write("OUT/abc.part", "earlier report\r\n");
        ASSERT_EQ(::symlink(c.leadsTo, (m_folder / c.link).c_str()), 0);

        const auto run = m_folder.Run(c.program);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(m_folder / c.link, error).string(),
                  std::string(c.leadsTo));
        EXPECT_FALSE(error);
        if (c.removed)
            EXPECT_FALSE(std::filesystem::exists(m_folder / c.target));
        else
            EXPECT_EQ(m_folder.Read(c.target), linked);
        if (c.exitCode == 2) {
            const std::string link = m_folder / c.link;
            EXPECT_TRUE(
                Contains(run.errors, "message: ﾌｧｲﾙｵｰﾌﾟﾝｴﾗｰ\\n" +
                                         platform::fs::ProtectedLinkMessage(
                                             link, platform::fs::FolderOf(link) + c.leadsTo) +
                                         "\n"))
                << run.errors;
            EXPECT_EQ(m_folder.Read("OUT/abc.part"), "earlier report\r\n");
        }
    }
}

TEST_F(Programs, ListAndDanglistLeaveTheirReports) {
    m_folder.AddProgram("list");
    m_folder.AddProgram("danglist");
    m_folder.AddRecorder("report");
    const std::string text = Sjis("データエラー\r\n");
    m_folder.Write("work/list.txt", text);
    m_folder.Write("antena.txt", text);
    for (int i = 0; i < 2; ++i) {
        std::filesystem::remove(m_folder / "report.args");
        EXPECT_EQ(m_folder.Run("list").exitCode, 0);
        EXPECT_EQ(m_folder.RecordedArgs("report"),
                  std::vector<std::string>{m_folder / "work/list.txt"});
        EXPECT_EQ(m_folder.Read("work/list.txt"), text);
    }
    std::filesystem::remove(m_folder / "report.args");
    EXPECT_EQ(m_folder.Run("danglist").exitCode, 0);
    EXPECT_EQ(m_folder.RecordedArgs("report"), std::vector<std::string>{m_folder / "antena.txt"});
    EXPECT_TRUE(m_folder.Has("antena.txt"));
}

// ---- dupnames ------------------------------------------------------------------------------

TEST_F(Programs, DupnamesCollectsRecordsAndListsThem) {
    m_folder.AddProgram("dupnames");
    m_folder.AddRecorder("report");
    for (const char* record : {"a;b;c\r\n", "  x; y ;z  \r\n"}) {
        m_folder.Write("libd.tmp", record);
        EXPECT_EQ(m_folder.Run("dupnames").exitCode, 0);
        EXPECT_FALSE(m_folder.Has("libd.tmp"));
    }
    EXPECT_EQ(m_folder.Read("dupnames.tmp"), "a;b;c\r\nx; y ;z\r\n");
    EXPECT_FALSE(m_folder.WaitForRecord("report", 200));

    m_folder.Write("libd.tmp", "pppp and more\r\n");
    EXPECT_EQ(m_folder.Run("dupnames").exitCode, 0);
    EXPECT_EQ(m_folder.Read("dupnames10.tmp"),
              Sjis("<< 部品名重複リスト >>") + "\r\n\r\na\r\nb\r\nc\r\n\r\nx\r\ny \r\nz\r\n");
    EXPECT_EQ(m_folder.RecordedArgs("report"),
              std::vector<std::string>{m_folder / "dupnames10.tmp"});
    EXPECT_FALSE(m_folder.Has("libd.tmp"));
    EXPECT_FALSE(m_folder.Has("dupnames.tmp"));
    EXPECT_TRUE(m_folder.Has("dupnames10.tmp"));  // the viewer still needs it
}

// ---- compress and uncompress ---------------------------------------------------------------

TEST_F(Programs, CompressAndUncompressRoundTrip) {
    m_folder.AddProgram("compress");
    m_folder.AddProgram("uncompress");
    const std::string drawing =
        std::string("\x66 QX DATA FILE $0001", 20) + std::string(300, '\x03');
    m_folder.Write("POST/tmp.drw", drawing);
    m_folder.Write("SSS.ZIP", "left from an earlier run, not a ZIP");
    m_folder.Write("CMP/plan.rev.cmp", "an older archive of the same name");
    m_folder.Write("cmpname.txt", m_folder / "CMP/plan.rev.cmp");  // no line end

    auto packed = m_folder.Run("compress");
    ASSERT_EQ(packed.exitCode, 0) << packed.errors;
    const std::string archive = m_folder.Read("CMP/plan.rev.cmp");
    // The files of "POST" at the top level, as the Windows archiver stores them.
    EXPECT_EQ(ZipNames(archive), std::vector<std::string>{"tmp.drw"});
    EXPECT_EQ(m_folder.Read("SSS.ZIP"), archive);

    m_folder.Write("POST/tmp.drw", "a different drawing");
    auto unpacked = m_folder.Run("uncompress");
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.errors;
    EXPECT_EQ(m_folder.Read("DRW/plan.drw"), drawing);
    EXPECT_EQ(m_folder.Read("POST/tmp.drw"), drawing);
}

TEST_F(Programs, FailingArchiverIsReportedAndNothingStaleIsCopied) {
    m_folder.AddProgram("compress");
    m_folder.AddProgram("uncompress");
    m_folder.AddFailingProgram("7z", 2);
    m_folder.Write("POST/tmp.drw", "stale drawing");
    m_folder.Write("CMP/plan.cmp", "archive");
    m_folder.Write("cmpname.txt", m_folder / "CMP/plan.cmp");

    auto unpacked = m_folder.Run("uncompress");
    EXPECT_EQ(unpacked.exitCode, 1);
    EXPECT_TRUE(Contains(unpacked.errors, "message: 圧縮ファイル " + m_folder / "CMP/plan.cmp" +
                                              " を展開できませんでした。"))
        << unpacked.errors;
    EXPECT_FALSE(m_folder.Has("DRW/plan.drw"));
    // Nothing is removed before the archive is unpacked.
    EXPECT_EQ(m_folder.Read("POST/tmp.drw"), "stale drawing");

    m_folder.Write("POST/tmp.drw", "drawing");
    auto packed = m_folder.Run("compress");
    EXPECT_EQ(packed.exitCode, 1);
    EXPECT_TRUE(Contains(packed.errors, "message: 回路図を圧縮できませんでした。"))
        << packed.errors;
    EXPECT_EQ(m_folder.Read("CMP/plan.cmp"), "archive");
}

TEST_F(Programs, UncompressStopsWithoutExtensionOrDrawing) {
    m_folder.AddProgram("compress");
    m_folder.AddProgram("uncompress");
    m_folder.Write("POST/tmp.drw", "drawing");
    m_folder.Write("cmpname.txt", m_folder / "CMP/a.cmp");
    ASSERT_EQ(m_folder.Run("compress").exitCode, 0);

    // A file name without ".": unpacked, nothing copied.
    std::filesystem::create_directory(m_folder / "CMP/x.cmp");
    std::filesystem::copy_file(m_folder / "CMP/a.cmp", m_folder / "CMP/x.cmp/plan");
    m_folder.Write("cmpname.txt", m_folder / "CMP/x.cmp/plan");
    auto run = m_folder.Run("uncompress");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "message: 圧縮ファイル名 ")) << run.errors;
    EXPECT_TRUE(std::filesystem::is_empty(m_folder / "DRW"));

    // A missing hand-over file.
    std::filesystem::remove(m_folder / "cmpname.txt");
    run = m_folder.Run("uncompress");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "message: ファイル " + m_folder / "cmpname.txt"))
        << run.errors;
}

// As a script runs them, `compress` and `uncompress` say nothing but their own lines: with the
// archiver of the search path nothing at all on standard output or error, exit 0; with an
// archiver that fails (after its banner on standard output and its complaint on standard
// error), the program's one line with the archiver's exit code, exit 1. The archiver's own
// folder below TMPDIR is gone after each run.
TEST_F(Programs, CompressAndUncompressSpeakOnlyTheirOwnLines) {
    m_folder.AddProgram("compress");
    m_folder.AddProgram("uncompress");
    const std::string drawing =
        std::string("\x66 QX DATA FILE $0001", 20) + std::string(300, '\x03');
    const std::string archive = m_folder / "CMP/plan.cmp";
    m_folder.Write("cmpname.txt", archive);
    CTempFolder output("tebrix-output");
    CTempFolder temp("tebrix-tmpdir");
    const struct {
        const char* program;
        int code;  // of the stand-in archiver; -1: the archiver of the search path
        int exitCode;
        std::string errors;
    } cases[] = {
        {"compress", -1, 0, ""},
        {"uncompress", -1, 0, ""},
        {"compress", 2, 1, "message: 回路図を圧縮できませんでした。(7z 終了コード 2)\n"},
        {"uncompress", 8, 1,
         "message: 圧縮ファイル " + archive + " を展開できませんでした。(7z 終了コード 8)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " with 7z " + std::to_string(c.code));
        std::filesystem::remove(m_folder / "7z");
        if (c.code >= 0) {
            m_folder.Write("7z",
                           "#!/bin/sh\necho '7-Zip [64] stand-in'\necho 'System ERROR:' >&2\n"
                           "exit " +
                               std::to_string(c.code) + "\n");
            ASSERT_EQ(::chmod((m_folder / "7z").c_str(), 0755), 0);
        }
        m_folder.Write("POST/tmp.drw", drawing);
        // Standard output goes into a file of the test's through a shell that becomes the program.
        tests::CProgramRun run = m_folder.Prepare(c.program, {{"TMPDIR", temp.Path()}});
        run.args = {"-c", "exec \"$0\" > \"$1\"", run.program, output.Path() + "stdout"};
        run.program = "/bin/sh";
        const tests::CProgramResult result = tests::RunProgram(run);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(platform::fs::ReadFile(output.Path() + "stdout").value_or("<none>"), "");
        // Only the runtime folder of a Qt program started without XDG_RUNTIME_DIR stays there.
        std::vector<std::string> left = platform::fs::ListFolder(temp.Path());
        std::erase_if(
            left, [](const std::string& name) { return name.rfind("tebrix-runtime-", 0) == 0; });
        EXPECT_EQ(left, std::vector<std::string>{});
        if (c.exitCode == 0 && std::string(c.program) == "compress") {
            EXPECT_EQ(ZipNames(m_folder.Read("CMP/plan.cmp")), std::vector<std::string>{"tmp.drw"});
        } else if (c.exitCode == 0) {
            EXPECT_EQ(m_folder.Read("DRW/plan.drw"), drawing);
        }
    }
}

// A job killed while 7z works takes 7z with it. A stop signal (SIGTERM, SIGINT, SIGHUP) ends
// 7z and the job, which takes its folder below TMPDIR away before the signal ends the program,
// and says nothing; SIGKILL leaves the folder, and the next job of the program removes it. The
// files of the program folder and the target stay as they were. The stand-in "7z" says (in
// "7z.args") its process id, its job's and its folder, and sleeps; a 7z left behind is found and
// named by the runner.
TEST_F(Programs, AKilledJobTakesIts7zWithIt) {
    ASSERT_TRUE(tests::CanWatchDescendants());
    m_folder.AddProgram("compress");
    m_folder.AddProgram("uncompress");
    const std::string drawing =
        std::string("\x66 QX DATA FILE $0001", 20) + std::string(300, '\x03');
    m_folder.Write("cmpname.txt", m_folder / "CMP/plan.cmp");
    m_folder.Write("POST/tmp.drw", drawing);
    CTempFolder temp("tebrix-tmpdir");
    ASSERT_EQ(m_folder.Run("compress", {{"TMPDIR", temp.Path()}}).exitCode, 0);
    const std::string archive = m_folder.Read("CMP/plan.cmp");
    // What TMPDIR holds but the runtime folder of a Qt program started without XDG_RUNTIME_DIR.
    auto left = [&temp] {
        std::vector<std::string> names = platform::fs::ListFolder(temp.Path());
        std::erase_if(
            names, [](const std::string& name) { return name.rfind("tebrix-runtime-", 0) == 0; });
        return names;
    };
    const struct {
        const char* program;
        int signal;
    } cases[] = {
        {"compress", SIGTERM},  {"compress", SIGINT},    {"compress", SIGHUP},
        {"compress", SIGKILL},  {"uncompress", SIGTERM}, {"uncompress", SIGINT},
        {"uncompress", SIGHUP}, {"uncompress", SIGKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + ::strsignal(c.signal));
        struct sigaction ours {};
        ASSERT_EQ(::sigaction(c.signal, nullptr, &ours), 0);
        // A signal this test was started ignoring (SIGINT in the background of a shell) is
        // ignored by the program too, as it should be.
        if (ours.sa_handler == SIG_IGN) continue;
        const bool packing = std::string(c.program) == "compress";
        m_folder.Write("7z",
                       "#!/bin/sh\n"
                       "dir=\"$(dirname \"$0\")\"\n"
                       "echo \"$$ $PPID $(pwd)\" > \"$dir/7z.part\"\n"
                       "mv \"$dir/7z.part\" \"$dir/7z.args\"\n"
                       "exec sleep 600\n");
        ASSERT_EQ(::chmod((m_folder / "7z").c_str(), 0755), 0);
        ::unlink((m_folder / "7z.args").c_str());
        m_folder.Write("SSS.ZIP", "left from an earlier run");
        m_folder.Write("POST/tmp.drw", packing ? drawing : "an earlier drawing");
        m_folder.Write("CMP/plan.cmp", packing ? "an older archive" : archive);
        m_folder.Write("DRW/plan.drw", "an older drawing");

        tests::CProgramRun run = m_folder.Prepare(c.program, {{"TMPDIR", temp.Path()}});
        run.graceSeconds = 20;
        tests::CRunningProgram running(run);
        ASSERT_TRUE(m_folder.WaitForRecord("7z", 60000));
        const std::vector<std::string> said = platform::fs::SplitLines(m_folder.Read("7z.args"));
        ASSERT_EQ(said.size(), 1u);
        const std::size_t first = said[0].find(' '), second = said[0].find(' ', first + 1);
        const pid_t job = static_cast<pid_t>(std::stol(said[0].substr(first + 1)));
        const std::string folder = said[0].substr(second + 1);
        EXPECT_EQ(folder, temp.Path() + "tebrix-archive-" + std::to_string(job) +
                              folder.substr(folder.size() - 7));
        ASSERT_EQ(::kill(job, c.signal), 0);
        const tests::CProgramResult& result = running.Wait();
        EXPECT_EQ(result.exitCode, -1);  // ended by the signal
        EXPECT_EQ(result.leftovers, std::vector<std::string>{});
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(m_folder.Read("SSS.ZIP"), "left from an earlier run");
        EXPECT_EQ(m_folder.Read("POST/tmp.drw"), packing ? drawing : "an earlier drawing");
        EXPECT_EQ(m_folder.Read("CMP/plan.cmp"), packing ? "an older archive" : archive);
        EXPECT_EQ(m_folder.Read("DRW/plan.drw"), "an older drawing");
        if (c.signal != SIGKILL) {
            EXPECT_EQ(left(), std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(left(), std::vector<std::string>{folder.substr(temp.Path().size())});
        // The next job, with the archiver of the search path, takes the folder away.
        std::filesystem::remove(m_folder / "7z");
        m_folder.Write("POST/tmp.drw", drawing);
        const test::CRunResult next = m_folder.Run(c.program, {{"TMPDIR", temp.Path()}});
        EXPECT_EQ(next.exitCode, 0) << next.errors;
        EXPECT_EQ(left(), std::vector<std::string>{});
    }
}

// ---- compress and uncompress as a user who is not root ------------------------------------

// A program folder of the user "nobody"'s own with `compress` and `uncompress`: each folder and
// file a test makes there belongs to that user (the programs stay root's, which anybody may run),
// and so does a folder for TMPDIR. The programs run as that user, as a script of theirs would.
class ProgramsOfAnotherUser : public Programs {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
        m_folder.AddProgram("compress");
        m_folder.AddProgram("uncompress");
        ASSERT_EQ(::chown(m_temp.Path().c_str(), kNobody, kNobody), 0);
        m_folder.Write("cmpname.txt", m_folder / "CMP/plan.cmp");
    }
    // Gives the program folder and every folder and file below it but the programs to "nobody",
    // the folders with mode 0755.
    void GiveAway() const {
        ASSERT_EQ(::chown(m_folder.Path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0755), 0);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path())) {
            const std::string name = entry.path().filename().string();
            if (name == "compress" || name == "uncompress") continue;
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
            if (entry.is_directory() && !entry.is_symlink()) {
                ASSERT_EQ(::chmod(entry.path().c_str(), 0755), 0) << entry.path();
            }
        }
    }
    test::CRunResult RunAsNobody(const std::string& program) const {
        tests::CProgramRun run =
            m_folder.Prepare(program, {{"TMPDIR", m_temp.Path()}, {"HOME", m_temp.Path()}});
        run.unset = {"XDG_RUNTIME_DIR"};
        run.user = kNobody;
        ::chmod(run.folder.c_str(), 0755);
        const tests::CProgramResult done = tests::RunProgram(run, 60);
        return {done.exitCode, done.errors};
    }
    // What TMPDIR holds but the runtime folder of a Qt program started without XDG_RUNTIME_DIR.
    std::vector<std::string> LeftBelowTemp() const {
        std::vector<std::string> names = platform::fs::ListFolder(m_temp.Path());
        std::erase_if(
            names, [](const std::string& name) { return name.rfind("tebrix-runtime-", 0) == 0; });
        return names;
    }

    static constexpr uid_t kNobody = tests::kNobody;
    CTempFolder m_temp{"tebrix-tmpdir"};
    const std::string m_drawing =
        std::string("\x66 QX DATA FILE $0001", 20) + std::string(300, '\x03');
};

// Where a folder's permissions stop a file the job writes, removes or needs a folder for (also by
// the owner rule of a sticky folder), the job says so, naming the file, before it removes or
// writes anything: "SSS.ZIP", the drawing of "POST", the ".cmp" and the drawing of "DRW" stay
// byte for byte as they were, and nothing is left below TMPDIR.
TEST_F(ProgramsOfAnotherUser, AFolderThatTakesNoFileStopsTheJobBeforeAnythingChanges) {
    // Two archives, made as root: the drawing alone, and the drawing with a note in a folder.
    m_folder.Write("POST/tmp.drw", m_drawing);
    ASSERT_EQ(m_folder.Run("compress").exitCode, 0);
    const std::string plain = m_folder.Read("CMP/plan.cmp");
    std::filesystem::create_directory(m_folder / "POST/sub");
    m_folder.Write("POST/sub/note.txt", "a note beside the drawing");
    ASSERT_EQ(m_folder.Run("compress").exitCode, 0);
    const std::string withFolder = m_folder.Read("CMP/plan.cmp");
    const std::string p = m_folder.Path();
    const auto mode = [&p](const char* name, mode_t bits) {
        ASSERT_EQ(::chmod((p + name).c_str(), bits), 0) << name;
    };
    const auto toRoot = [&p](const char* name) {
        ASSERT_EQ(::chown((p + name).c_str(), 0, 0), 0) << name;
    };
    const struct {
        const char* what;
        const std::string* archive;  // null: compress
        std::function<void()> setUp;
        std::string message;
    } cases[] = {
        {"uncompress, POST 0555", &plain, [&] { mode("POST", 0555); },
         "ファイル " + p + "POST/tmp.drw に書き込めません。"},
        {"uncompress, DRW 0555", &plain, [&] { mode("DRW", 0555); },
         "ファイル " + p + "DRW/plan.drw に書き込めません。"},
        {"uncompress, POST a sticky folder of root's holding root's drawing", &plain,
         [&] {
             toRoot("POST");
             toRoot("POST/tmp.drw");
             mode("POST", 01777);
             mode("POST/tmp.drw", 0666);
         },
         "ファイル " + p + "POST/tmp.drw に書き込めません。"},
        {"uncompress, a folder to make in POST 0555", &withFolder, [&] { mode("POST", 0555); },
         "フォルダ " + p + "POST/sub を作れません。"},
        {"uncompress, an earlier drawing to remove in POST/POST 0555", &plain,
         [&] {
             std::filesystem::create_directory(p + "POST/POST");
             m_folder.Write("POST/POST/tmp.drw", "an earlier nested drawing");
             mode("POST/POST", 0555);
         },
         "ファイル " + p + "POST/POST/tmp.drw を削除できません。"},
        {"uncompress, the program folder 0555", &plain, [&] { mode("", 0555); },
         "ファイル " + p + "SSS.ZIP に書き込めません。"},
        {"compress, CMP 0555", nullptr, [&] { mode("CMP", 0555); },
         "ファイル " + p + "CMP/plan.cmp に書き込めません。"},
        {"compress, CMP a sticky folder of root's holding root's archive", nullptr,
         [&] {
             toRoot("CMP");
             toRoot("CMP/plan.cmp");
             mode("CMP", 01777);
             mode("CMP/plan.cmp", 0666);
         },
         "ファイル " + p + "CMP/plan.cmp に書き込めません。"},
        {"compress, the program folder 0555", nullptr, [&] { mode("", 0555); },
         "ファイル " + p + "SSS.ZIP に書き込めません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool packing = c.archive == nullptr;
        ASSERT_EQ(::chmod(p.c_str(), 0755), 0);
        std::filesystem::remove_all(p + "POST");
        std::filesystem::remove_all(p + "CMP");
        std::filesystem::remove_all(p + "DRW");
        for (const char* folder : {"POST", "CMP", "DRW"})
            std::filesystem::create_directory(p + folder);
        m_folder.Write("SSS.ZIP", "left from an earlier run");
        m_folder.Write("POST/tmp.drw", packing ? m_drawing : "an earlier drawing");
        m_folder.Write("CMP/plan.cmp", packing ? "an older archive" : *c.archive);
        m_folder.Write("DRW/plan.drw", "an older drawing");
        GiveAway();
        c.setUp();

        const test::CRunResult run = RunAsNobody(packing ? "compress" : "uncompress");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errors, "message: " + c.message + "\n");
        EXPECT_EQ(m_folder.Read("SSS.ZIP"), "left from an earlier run");
        EXPECT_EQ(m_folder.Read("POST/tmp.drw"), packing ? m_drawing : "an earlier drawing");
        EXPECT_EQ(m_folder.Read("CMP/plan.cmp"), packing ? "an older archive" : *c.archive);
        EXPECT_EQ(m_folder.Read("DRW/plan.drw"), "an older drawing");
        EXPECT_FALSE(m_folder.Has("POST/sub"));
        if (std::filesystem::exists(p + "POST/POST")) {
            EXPECT_EQ(m_folder.Read("POST/POST/tmp.drw"), "an earlier nested drawing");
        }
        EXPECT_EQ(LeftBelowTemp(), std::vector<std::string>{});
    }
}

// A folder of mode 0500 in "POST" (one its owner keeps from changes) is copied for 7z with that
// mode, which the archive keeps: packing it and unpacking the archive as a user who is
// not root end with 0, and each job's folder below TMPDIR goes whole, copy and all.
TEST_F(ProgramsOfAnotherUser, AFolderOfMode0500LeavesNoCopyBelowTheTemporaryFolder) {
    m_folder.Write("POST/tmp.drw", m_drawing);
    std::filesystem::create_directory(m_folder / "POST/sub");
    m_folder.Write("POST/sub/f.txt", "in a folder of mode 0500");
    GiveAway();
    ASSERT_EQ(::chmod((m_folder / "POST/sub").c_str(), 0500), 0);

    test::CRunResult run = RunAsNobody("compress");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(LeftBelowTemp(), std::vector<std::string>{});
    std::vector<std::string> entries = ZipNames(m_folder.Read("CMP/plan.cmp"), true);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries,
              (std::vector<std::string>{"sub/ 40500", "sub/f.txt 100644", "tmp.drw 100644"}));

    std::filesystem::remove_all(m_folder / "POST/sub");
    run = RunAsNobody("uncompress");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(LeftBelowTemp(), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "POST/sub"));
    EXPECT_EQ(m_folder.Read("POST/sub/f.txt"), "in a folder of mode 0500");
    EXPECT_EQ(m_folder.Read("DRW/plan.drw"), m_drawing);
}

// ---- report --------------------------------------------------------------------------------

TEST_F(Programs, ViewerReportsAFileItCannotRead) {
    m_folder.AddProgram("report");
    auto run = m_folder.Run("report");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "message: ")) << run.errors;
}

}  // namespace
}  // namespace smalltools
