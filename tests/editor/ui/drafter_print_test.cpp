// End to end: `Tebrix_Drafter --print-to` as a script runs it (tests/common/programrunner.h), in
// fresh program folders with the shipped libraries and the sample drawing. The run says by its
// exit code and on standard error whether the drawing was printed whole; it never waits for an
// answer; the PDF file is written whole or not at all, without loading the print system; and
// standard error holds the program's own lines only.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"
#include "tests/data/samplefolder.h"

namespace {

const std::vector<std::string> kNothingLeft;
constexpr char kPrintFailed[] = "印刷に失敗しました。";

// How a run finds its environment.
enum class EEnvironment {
    Script,         // unattended, no display, a runtime folder of its own
    NoDisplay,      // no display and no unattended switch: nobody to answer
    NoEnvironment,  // `env -i PATH=/usr/bin:/bin`: no HOME, no XDG_RUNTIME_DIR, nothing else
};

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The temporaries of whole-file writes in `folder`.
std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> found;
    for (const std::string& name : platform::fs::ListFolder(folder))
        if (name.starts_with(".tebrix-save-")) found.push_back(name);
    return found;
}

class DrafterPrint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tests::CanWatchDescendants()) << "the test cannot see what a run leaves behind";
        ASSERT_EQ(::mkdir(m_runtime.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((m_scratch.Path() + "cwd").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(m_out.c_str(), 0755), 0);
    }

    // A program folder as a fresh installation has it, with the editor, the cleaner it starts
    // and the text viewer its load of a drawing starts, the shipped libraries and the sample.
    std::unique_ptr<CTempProgramFolder> Folder(std::string_view prefix = "tebrix-print") {
        auto folder = std::make_unique<CTempProgramFolder>(prefix);
        for (const char* name : {"Tebrix_Drafter", "tmpsweep", "report"})
            EXPECT_TRUE(folder->AddProgram(name)) << name;
        tests::InstallSample(*folder);
        return folder;
    }

    // `Tebrix_Drafter` of the folder with these arguments, from another folder.
    tests::CProgramRun Editor(const CTempProgramFolder& folder,
                              const std::vector<std::string>& args,
                              EEnvironment environment = EEnvironment::Script) {
        tests::CProgramRun run;
        run.program = folder / "Tebrix_Drafter";
        run.args = args;
        run.folder = m_scratch.Path() + "cwd";
        run.errorsFile = m_scratch.Path() + "errors" + std::to_string(++m_runs) + ".txt";
        run.unset = {"DISPLAY",           "WAYLAND_DISPLAY",       "QT_QPA_PLATFORM",
                     "TEBRIX_UNATTENDED", "TEBRIX_DIALOG_ANSWERS", "XDG_RUNTIME_DIR"};
        switch (environment) {
            case EEnvironment::Script:
                run.set = {{"TEBRIX_UNATTENDED", "1"}, {"XDG_RUNTIME_DIR", m_runtime}};
                break;
            case EEnvironment::NoDisplay:
                run.set = {{"XDG_RUNTIME_DIR", m_runtime}};
                break;
            case EEnvironment::NoEnvironment:
                run.args.insert(run.args.begin(), {"-i", "PATH=/usr/bin:/bin", run.program});
                run.program = "/usr/bin/env";
                break;
        }
        return run;
    }

    CTempFolder m_scratch{"tebrix-print-run"};
    const std::string m_runtime = m_scratch.Path() + "runtime";
    const std::string m_out = m_scratch.Path() + "out/";  // where the PDF files go
    int m_runs = 0;
};

// No display and no unattended switch: the program comes up offscreen with nobody to answer a
// box, so each failure ends the run with its message on standard error. No painter is started
// on a file that cannot be made.
TEST_F(DrafterPrint, FailuresEndAndSayWhyWithNobodyToAnswer) {
    const auto folder = Folder();
    const std::string sample = *folder / "DRW/sample.drw";
    const std::string pdf = m_out + "x.pdf";
    const std::string noFolder = m_out + "no/x.pdf";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {"missing drawing",
         {"--print-to", pdf, *folder / "DRW/missing.drw"},
         "図面ファイル \"missing.drw\" を開けません。"},
        {"no output folder",
         {"--print-to", noFolder, sample},
         platform::fs::CannotWriteFileMessage(noFolder) + kPrintFailed},
        {"no printer",
         {"--print-to", "no such printer", sample},
         "印刷できるﾌﾟﾘﾝﾀ no such printer がありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tests::CProgramResult run =
            tests::RunProgram(Editor(*folder, c.args, EEnvironment::NoDisplay));
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find("message: " + c.says + "\n"), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("QPainter"), std::string::npos) << run.errors;
        EXPECT_EQ(run.leftovers, kNothingLeft);
    }
    EXPECT_FALSE(Exists(pdf));
    EXPECT_EQ(Temporaries(m_out), kNothingLeft);
}

// A PDF file is made beside its name and renamed into place: a full disk, a stop in the middle
// of the write, a damaged drawing or an output that is no regular file leave what was there
// (an earlier PDF, or nothing), say so naming the file, and end non-zero.
TEST_F(DrafterPrint, PdfIsWrittenWholeOrNotAtAll) {
    const auto folder = Folder();
    const std::string sample = *folder / "DRW/sample.drw";
    const std::string earlier = m_out + "earlier.pdf";
    ASSERT_EQ(tests::RunProgram(Editor(*folder, {"--print-to", earlier, sample})).exitCode, 0);
    const std::string good = platform::fs::ReadFile(earlier).value_or("");
    // The sample's PDF is about 8 KiB, everything else the run writes far less.
    ASSERT_GT(good.size(), 6000u);
    ASSERT_EQ(good.substr(0, 5), "%PDF-");
    ASSERT_TRUE(folder->Write("DRW/cut.drw", tests::SampleBytes().substr(0, 18234)));
    const std::string fifo = m_out + "fifo.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string directory = m_out + "folder.pdf";
    ASSERT_EQ(::mkdir(directory.c_str(), 0755), 0);
    const std::string link = m_out + "l.pdf";
    ASSERT_EQ(::symlink("fifo.pdf", link.c_str()), 0);

    // The program's own argument vector, for a run that starts it itself.
    std::vector<std::string> stoppedArgs = {*folder / "Tebrix_Drafter", "--print-to", earlier,
                                            sample};
    std::vector<char*> stoppedArgv;
    for (std::string& arg : stoppedArgs) stoppedArgv.push_back(arg.data());
    stoppedArgv.push_back(nullptr);

    struct Case {
        const char* name;
        std::string target;
        std::string drawing;
        std::optional<rlim_t> limit;  // no file of the run grows beyond this
        bool stopped;                 // the write past the limit stops the program (SIGXFSZ)
        int exitCode;
        std::string says;
    } cases[] = {
        {"full disk, over an earlier PDF", earlier, sample, 4096, false, 1,
         platform::fs::CannotWriteFileMessage(earlier) + kPrintFailed},
        {"full disk, a new file", m_out + "new.pdf", sample, 4096, false, 1,
         platform::fs::CannotWriteFileMessage(m_out + "new.pdf") + kPrintFailed},
        {"damaged drawing", earlier, *folder / "DRW/cut.drw", std::nullopt, false, 1,
         "は壊れています。"},
        // A name refused before anything is written says why, and where its link leads.
        {"a FIFO", fifo, sample, std::nullopt, false, 1,
         "message: " + platform::fs::NotRegularFileMessage(fifo, fifo) + kPrintFailed + "\n"},
        {"a link to a FIFO", link, sample, std::nullopt, false, 1,
         "message: " + platform::fs::NotRegularFileMessage(link, fifo) + kPrintFailed + "\n"},
        {"a folder", directory, sample, std::nullopt, false, 1,
         "message: " + platform::fs::NotRegularFileMessage(directory, directory) + kPrintFailed +
             "\n"},
        // Last: its temporary stays until the next print into the folder.
        {"stopped while writing", earlier, sample, 4096, true, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tests::CProgramRun run = Editor(*folder, {"--print-to", c.target, c.drawing});
        run.fileSizeLimit = c.limit;
        if (c.stopped)
            run.body = [&stoppedArgv] {
                ::signal(SIGXFSZ, SIG_DFL);
                ::execv(stoppedArgv[0], stoppedArgv.data());
                return 127;
            };
        const tests::CProgramResult result = tests::RunProgram(run);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.errors.find(c.says), std::string::npos) << result.errors;
        EXPECT_EQ(result.leftovers, kNothingLeft);
        const std::string now = platform::fs::ReadFile(earlier).value_or("<none>");
        EXPECT_TRUE(now == good) << "the earlier PDF is now " << now.size() << " bytes";
        EXPECT_FALSE(Exists(m_out + "new.pdf"));
        // Only a stopped program leaves its temporary behind.
        EXPECT_EQ(Temporaries(m_out).size(), c.stopped ? 1u : 0u);
    }
    struct stat st {};
    EXPECT_TRUE(::stat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_TRUE(::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    EXPECT_TRUE(::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode));

    // The next print into the folder replaces the PDF and clears the stopped one's temporary.
    ASSERT_EQ(tests::RunProgram(Editor(*folder, {"--print-to", earlier, sample})).exitCode, 0);
    EXPECT_EQ(platform::fs::ReadFile(earlier).value_or("").substr(0, 5), "%PDF-");
    EXPECT_EQ(Temporaries(m_out), kNothingLeft);
}

// A PDF kept elsewhere and printed to through a link, private to its owner: the reprint writes
// the file the link names, the link stays, and the file stays private.
TEST_F(DrafterPrint, AReprintThroughALinkWritesTheLinkedPdfAndKeepsItPrivate) {
    const auto folder = Folder();
    const std::string sample = *folder / "DRW/sample.drw";
    ASSERT_EQ(::mkdir((m_out + "keep").c_str(), 0755), 0);
    const std::string real = m_out + "keep/real.pdf";
    ASSERT_TRUE(platform::fs::WriteFile(real, "an earlier print"));
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    const std::string link = m_out + "link.pdf";
    ASSERT_EQ(::symlink("keep/real.pdf", link.c_str()), 0);

    const tests::CProgramResult run =
        tests::RunProgram(Editor(*folder, {"--print-to", link, sample}));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::error_code error;
    EXPECT_EQ(std::filesystem::read_symlink(link, error).string(), "keep/real.pdf");
    EXPECT_EQ(platform::fs::ReadFile(real).value_or("").substr(0, 5), "%PDF-");
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Temporaries(m_out), kNothingLeft);
    EXPECT_EQ(Temporaries(m_out + "keep"), kNothingLeft);
}

// Parts whose library could not be read are left out of the printed drawing: the run names
// them (and the listed library that failed) and ends with 3. A settings file that cannot serve
// is refused before anything is printed. The first start, which writes the default library
// list, prints the drawing whole.
TEST_F(DrafterPrint, MissingPartsAreNamedAndNoSuccess) {
    const std::string ini = "Tebrix_Drafter.INI";
    struct Case {
        const char* name;
        const char* prefix;  // of the program folder
        std::function<void(const CTempProgramFolder&)> prepare;
        int exitCode;
        std::vector<std::string> says;  // "<folder>" stands for the program folder
        bool printed;
    } cases[] = {
        {"whole, first start", "tebrix-print", [](const CTempProgramFolder&) {}, 0, {}, true},
        {"a listed library missing",
         "tebrix-print",
         [](const CTempProgramFolder& f) { std::filesystem::remove(f / "LIB/Logic74.lb3"); },
         3,
         {"ﾌｧｲﾙ \"<folder>LIB/Logic74.lb3\" の読み込みに失敗しました",
          "図面 <folder>DRW/sample.drw の部品 ", "74HC74",
          "がライブラリにないため、印刷されていません。"},
         true},
        {"a listed library is a folder",
         "tebrix-print",
         [](const CTempProgramFolder& f) {
             std::filesystem::remove(f / "LIB/Logic74.lb3");
             std::filesystem::create_directory(f / "LIB/Logic74.lb3");
         },
         3,
         {"ﾌｧｲﾙ \"<folder>LIB/Logic74.lb3\" の読み込みに失敗しました", "74HC74"},
         true},
        {"a listed library cut short",
         "tebrix-print",
         [](const CTempProgramFolder& f) {
             // Cut before the counter's 74HC74 and its supply part PWR14.
             std::filesystem::resize_file(f / "LIB/Logic74.lb3", 4000);
         },
         3,
         {"図面 <folder>DRW/sample.drw の部品 ", "74HC74", "PWR14", "がライブラリにないため"},
         true},
        {"settings missing after the first start",
         "tebrix-print",
         [](const CTempProgramFolder& f) { ASSERT_TRUE(f.Write("libdone.lib", "")); },
         3,
         {"ファイル <folder>Tebrix_Drafter.INI にライブラリの一覧がありません。", "74HC74"},
         true},
        {"settings far too large",
         "tebrix-print",
         [&ini](const CTempProgramFolder& f) {
             ASSERT_TRUE(f.Write(ini, "[Library]\r\n"));
             std::filesystem::resize_file(f / ini, 1ull << 30);  // sparse: fast to make
         },
         1,
         {platform::fs::TooLargeFileMessage("<folder>Tebrix_Drafter.INI")},
         false},
        {"a program folder Shift-JIS cannot name",
         "tebrix-print-한",
         [](const CTempProgramFolder&) {},
         3,
         {"ファイル <folder>Tebrix_Drafter.INI にライブラリの一覧がありません。", "74HC74"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = Folder(c.prefix);
        c.prepare(*folder);
        const std::string pdf = m_out + std::to_string(m_runs) + ".pdf";
        const tests::CProgramResult run =
            tests::RunProgram(Editor(*folder, {"--print-to", pdf, *folder / "DRW/sample.drw"}));
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, c.exitCode);
        for (std::string text : c.says) {
            if (const std::size_t at = text.find("<folder>"); at != std::string::npos)
                text.replace(at, 8, folder->Path());
            EXPECT_NE(run.errors.find(text), std::string::npos) << text << "\n" << run.errors;
        }
        if (c.exitCode == 0) {
            EXPECT_EQ(run.errors, "");
        }
        EXPECT_EQ(platform::fs::ReadFile(pdf).value_or("").substr(0, 5), c.printed ? "%PDF-" : "");
        EXPECT_EQ(run.leftovers, kNothingLeft);
    }
}

// A PDF file is written without the print system: the run loads neither Qt's print support
// plugin (CUPS, with libcups and its TLS libraries) nor any image format plugin (GIF, ICO, JPEG:
// formats the editor never reads), as the dynamic loader of each of its processes reports
// (LD_DEBUG). A printer named on the command line is looked for in the print system, as before.
TEST_F(DrafterPrint, APdfFileLoadsNoPrintSystem) {
    const auto folder = Folder();
    const std::string sample = *folder / "DRW/sample.drw";
    struct Case {
        const char* name;
        std::string target;
        int exitCode;
        bool printSystem;  // the print support plugin and libcups were loaded
    } cases[] = {
        {"a PDF file", m_out + "x.pdf", 0, false},
        {"a printer", "no such printer", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string log = m_scratch.Path() + "loads-" + std::to_string(m_runs);
        tests::CProgramRun run = Editor(*folder, {"--print-to", c.target, sample});
        run.set.push_back({"LD_DEBUG", "files"});
        run.set.push_back({"LD_DEBUG_OUTPUT", log});
        const tests::CProgramResult result = tests::RunProgram(run);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
        // One file for each process of the run: "<log>.<pid>".
        std::string loads;
        for (const std::string& name : platform::fs::ListFolder(m_scratch.Path()))
            if (name.starts_with(log.substr(m_scratch.Path().size()) + "."))
                loads += platform::fs::ReadFile(m_scratch.Path() + name).value_or("");
        ASSERT_NE(loads.find("/libqoffscreen.so"), std::string::npos) << "no loader report";
        EXPECT_EQ(loads.find("/printsupport/") != std::string::npos, c.printSystem);
        EXPECT_EQ(loads.find("/libcups.so") != std::string::npos, c.printSystem);
        EXPECT_EQ(loads.find("/imageformats/"), std::string::npos) << "an image format plugin";
    }
    EXPECT_EQ(platform::fs::ReadFile(m_out + "x.pdf").value_or("").substr(0, 5), "%PDF-");
}

// Run with no environment at all, as a build server's `env -i PATH=/usr/bin:/bin` runs it,
// standard error holds the program's own lines and nothing else: none on success.
TEST_F(DrafterPrint, StandardErrorHoldsOnlyTheProgramsOwnLines) {
    const auto folder = Folder();
    const std::string sample = *folder / "DRW/sample.drw";
    const std::string pdf = m_out + "x.pdf";
    tests::CProgramResult run = tests::RunProgram(
        Editor(*folder, {"--print-to", pdf, sample}, EEnvironment::NoEnvironment));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(platform::fs::ReadFile(pdf).value_or("").substr(0, 5), "%PDF-");
    EXPECT_EQ(run.leftovers, kNothingLeft);

    run = tests::RunProgram(
        Editor(*folder, {"--print-to", "no such printer", sample}, EEnvironment::NoEnvironment));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "message: 印刷できるﾌﾟﾘﾝﾀ no such printer がありません。\n");
}

}  // namespace
