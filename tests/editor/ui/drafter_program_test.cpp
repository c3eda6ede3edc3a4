// End to end: `Tebrix_Drafter` as a process in a fresh temporary program folder, unattended on
// the offscreen platform: its first start, and a second start that hands its drawing over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "drawing/qarndoc.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/process/process.h"
#include "tests/common/fakedocservices.h"
#include "tests/common/programrunner.h"
#include "tests/common/unsetvariables.h"
#include "tests/smalltools/testfolder.h"

namespace {

using smalltools::test::CTestFolder;

// Waits (up to a minute, for slow builds) until the condition holds.
bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 3000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class DrafterProgram : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.AddProgram("Tebrix_Drafter");
        m_folder.AddRecorder("tmpsweep");
        std::filesystem::create_directory(m_folder / "LIB");
        std::filesystem::copy(std::string(TEBRIX_DATA) + "図面枠", m_folder / "図面枠");
        std::filesystem::create_directory(m_scratch.Path() + "cwd");
        // The drawings this test writes count themselves in a program folder of its own.
        std::filesystem::create_directory(m_scratch.Path() + "self");
        platform::fs::SetProgramFolderForTesting(m_scratch.Path() + "self/");
    }
    void TearDown() override { platform::fs::SetProgramFolderForTesting(""); }
    // The editor of the folder with these arguments, unattended on the offscreen platform; its
    // standard error in "editor<n>.err" of the scratch folder, n counting the runs.
    tests::CProgramRun Editor(const std::vector<std::string>& args) {
        tests::CProgramRun run;
        run.program = m_folder / "Tebrix_Drafter";
        run.args = args;
        run.folder = m_scratch.Path() + "cwd";
        run.errorsFile = m_scratch.Path() + "editor" + std::to_string(++m_runs) + ".err";
        run.set = tests::kUnattendedHeadless;
        return run;
    }
    // Runs the editor with these arguments to its end; its exit code, -1 when it did not end
    // normally in a minute.
    int Run(const std::vector<std::string>& args) {
        return tests::RunProgram(Editor(args)).exitCode;
    }
    // "openf.opn": how many drawings the editor has loaded and not closed (one digit).
    std::string OpenCount() const { return m_folder.Read("openf.opn"); }

    CTestFolder m_folder;
    CTempFolder m_scratch{"tebrix-drafter-run"};
    std::optional<tests::CRunningProgram> m_editor;  // an editor kept up during a test
    int m_runs = 0;
};

TEST_F(DrafterProgram, FirstStartThenASecondStartHandsItsDrawingOver) {
    m_editor.emplace(Editor({}));
    // The A3 frame is the first drawing loaded.
    ASSERT_TRUE(WaitFor([&] { return OpenCount() == "1"; })) << OpenCount();
    EXPECT_TRUE(m_folder.Has("libdone.lib"));
    const std::string ini = m_folder.Read("Tebrix_Drafter.INI");
    EXPECT_NE(ini.find("[Library]\r\nLIB0=" + (m_folder / "LIB/Logic74.lb3") + "\r\n"),
              std::string::npos);
    EXPECT_NE(ini.find("LIB9=" + (m_folder / "LIB/P-COM002.LB3") + "\r\n"), std::string::npos);
    bool swept = false;
    EXPECT_TRUE(m_folder.RecordedArgs("tmpsweep", &swept).empty());
    EXPECT_TRUE(swept);

    CFakeDocServices services;
    CQarnDoc drawing(services);
    ASSERT_TRUE(drawing.OnSaveDocument(m_folder / "DRW/x.drw"));
    EXPECT_EQ(Run({m_folder / "DRW/x.drw"}), 0);
    // The running editor opened it.
    EXPECT_TRUE(WaitFor([&] { return OpenCount() == "2"; })) << OpenCount();
    EXPECT_TRUE(m_editor->Running());
    // Kept up for the second start, the first editor is ended here; what it started must have
    // ended by itself.
    m_editor->Kill();
}

// The start waits for the sweep of the last run's work files and for nothing more: a work file
// the sweep cannot delete is told (unattended, on standard error) and the start goes on; a form
// showing the sweep's message is never what the start waits for.
TEST_F(DrafterProgram, AWorkFileTheSweepCannotDeleteDoesNotHoldTheStart) {
    std::filesystem::remove(m_folder / "tmpsweep");
    m_folder.AddProgram("tmpsweep");
    m_folder.AddHeldProgram("oneshotform");  // a message box nobody closes
    m_folder.Write("a.tmpf", "x");
    bool folderReadOnly = false;
    if (!m_folder.MakeUndeletable("a.tmpf", &folderReadOnly) || folderReadOnly)
        GTEST_SKIP() << "no undeletable file in a writable folder here";
    m_editor.emplace(Editor({}));
    EXPECT_TRUE(WaitFor([&] { return OpenCount() == "1"; }))
        << "the start waited for the sweep's message";
    EXPECT_TRUE(m_editor->Running());
    m_folder.MakeDeletableAgain();
    m_folder.Release("oneshotform");
    const tests::CProgramResult& result = m_editor->Kill();
    EXPECT_NE(result.errors.find("message: 作業ファイルを削除できません: a.tmpf\n"),
              std::string::npos)
        << result.errors;
}

// The start's sweep of the last run's work files removes the names it finds: a "*.tmpf" that is a
// link goes as a link and the file it leads to stays; a FIFO goes by its name. A drawing closed by
// a print run sweeps the numbering tables "*.por" the same way.
TEST_F(DrafterProgram, TheSweepsRemoveWorkFilesByTheirNamesNeverWhatALinkLeadsTo) {
    std::filesystem::remove(m_folder / "tmpsweep");
    m_folder.AddProgram("tmpsweep");
    const std::string mine = m_scratch.Path() + "mine.txt";
    ASSERT_TRUE(platform::fs::WriteFile(mine, "mine"));
    std::filesystem::create_symlink(mine, m_folder / "a.tmpf");
    ASSERT_EQ(::mkfifo((m_folder / "b.tmpf").c_str(), 0600), 0);

    m_editor.emplace(Editor({}));
    ASSERT_TRUE(WaitFor([&] { return OpenCount() == "1"; })) << OpenCount();
    const tests::CProgramResult& result = m_editor->Kill();
    EXPECT_EQ(result.errors.find("作業ファイルを削除できません"), std::string::npos)
        << result.errors;
    for (const char* name : {"a.tmpf", "b.tmpf"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_folder / name)))
            << name;
    EXPECT_EQ(platform::fs::ReadFile(mine).value_or("<gone>"), "mine");

    CFakeDocServices services;
    CQarnDoc drawing(services);
    ASSERT_TRUE(drawing.OnSaveDocument(m_folder / "DRW/x.drw"));
    std::filesystem::create_symlink(mine, m_folder / "old.por");
    EXPECT_EQ(Run({"--print-to", m_scratch.Path() + "x.pdf", m_folder / "DRW/x.drw"}), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(m_folder / "old.por"));
    EXPECT_EQ(platform::fs::ReadFile(mine).value_or("<gone>"), "mine");
}

// Opening a drawing removes the drawing that unpacking leaves in "DRW", where its link leads,
// but never another of the suite's fixed files of that name: with "DRW/tmp.drw" a link to the
// hand-over "tmp.drw", or with "DRW" itself a link to the program folder (the drawings kept
// beside the programs), the print of a drawing keeps the hand-over and the link. A plain
// "DRW/tmp.drw" still goes.
TEST_F(DrafterProgram, AnOpeningNeverRemovesTheHandOverThroughTheUnpackedDrawingsLink) {
    struct Case {
        const char* what;
        const char* drawing;  // where the drawing printed lies, named through "DRW"
        const char* name;     // the link
        const char* link;     // what it says
    } cases[] = {
        {"the unpacked drawing's name linked to the hand-over", "DRW/x.drw", "DRW/tmp.drw",
         "../tmp.drw"},
        {"the drawings' folder linked to the program folder", "x.drw", "DRW", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder / "DRW");
        std::filesystem::create_directory(m_folder / "DRW");
        CFakeDocServices services;
        CQarnDoc drawing(services);
        ASSERT_TRUE(drawing.OnSaveDocument(m_folder / c.drawing));
        m_folder.Write("tmp.drw", "the hand-over");
        if (std::string(c.name) == "DRW") std::filesystem::remove(m_folder / "DRW");
        std::filesystem::create_symlink(c.link, m_folder / c.name);
        EXPECT_EQ(Run({"--print-to", m_scratch.Path() + "x.pdf", m_folder / "DRW/x.drw"}), 0);
        EXPECT_EQ(platform::fs::ReadFile(m_folder / "tmp.drw").value_or("<gone>"), "the hand-over");
        EXPECT_TRUE(std::filesystem::is_symlink(m_folder / c.name));
        std::filesystem::remove(m_folder / c.name);
    }

    std::filesystem::create_directory(m_folder / "DRW");
    CFakeDocServices services;
    CQarnDoc drawing(services);
    ASSERT_TRUE(drawing.OnSaveDocument(m_folder / "DRW/x.drw"));
    m_folder.Write("DRW/tmp.drw", "an earlier unpacking");
    EXPECT_EQ(Run({"--print-to", m_scratch.Path() + "x.pdf", m_folder / "DRW/x.drw"}), 0);
    EXPECT_FALSE(m_folder.Has("DRW/tmp.drw"));
    EXPECT_EQ(platform::fs::ReadFile(m_folder / "tmp.drw").value_or("<gone>"), "the hand-over");
}

// The print forms of the command line print without a dialog or a window and end; they do
// not hand their drawing to a running editor.
TEST_F(DrafterProgram, PrintToPrintsWithoutAWindowAndEnds) {
    CFakeDocServices services;
    CQarnDoc drawing(services);
    ASSERT_TRUE(drawing.OnSaveDocument(m_folder / "DRW/x.drw"));
    const std::string pdf = m_scratch.Path() + "x.pdf";
    EXPECT_EQ(Run({"--print-to", pdf, m_folder / "DRW/x.drw"}), 0);
    const std::string file = platform::fs::ReadFile(pdf).value_or("");
    EXPECT_EQ(file.substr(0, 5), "%PDF-");
    // One page: the 1000 x 750 sheet of a new drawing fits one A4 page at 150 units an inch.
    EXPECT_NE(file.find("/Count 1"), std::string::npos);

    // A printer the system does not have: said so, exit code 1.
    EXPECT_EQ(Run({"--print-to", "no such printer", m_folder / "DRW/x.drw"}), 1);
    const std::string errors =
        platform::fs::ReadFile(m_scratch.Path() + "editor2.err").value_or("");
    EXPECT_NE(errors.find("message: 印刷できるﾌﾟﾘﾝﾀ no such printer がありません。"),
              std::string::npos)
        << errors;
    // A drawing that cannot be read prints nothing.
    EXPECT_EQ(Run({"--print-to", pdf, m_folder / "DRW/missing.drw"}), 1);
}

// A drawing that reads only in part is not printed: the run says so and ends with 1, and the
// PDF file is not written (0 only when every drawing was printed whole).
TEST_F(DrafterProgram, PrintToEndsWith1ForADrawingReadOnlyInPart) {
    // Version byte "h", the header of a standard sheet 1 with pages 0 to 7 shown and edit page
    // 0, and a wire on page 0 from (20,30) to (120,30).
    const std::string header = std::string("h") + "\x20QX DATA FILE $0001\x1A" +
                               std::string(1 + 12, '\0') + "\x01" + std::string(8, '\0') + "\xFF" +
                               std::string(1 + 2 + 13, '\0');
    const std::string wire("\x03\x00\x00\x14\x00\x1E\x00\x78\x00\x1E\x00", 11);
    struct Case {
        const char* name;
        std::string bytes;
        int exitCode;
    } cases[] = {
        {"whole", header + wire, 0},
        // A second wire record cut after its first x: the first wire is read, then the file ends.
        {"cut", header + wire + std::string("\x03\x00\x00\x14\x00", 5), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string drawing = m_folder / ("DRW/" + std::string(c.name) + ".drw");
        ASSERT_TRUE(platform::fs::WriteFile(drawing, c.bytes));
        const std::string pdf = m_scratch.Path() + c.name + ".pdf";
        EXPECT_EQ(Run({"--print-to", pdf, drawing}), c.exitCode);
        EXPECT_EQ(platform::fs::ReadFile(pdf).value_or("").substr(0, 5),
                  c.exitCode == 0 ? "%PDF-" : "");
        const std::string errors =
            platform::fs::ReadFile(m_scratch.Path() + "editor" + std::to_string(m_runs) + ".err")
                .value_or("");
        EXPECT_EQ(errors.find("は壊れています。") != std::string::npos, c.exitCode == 1) << errors;
    }
}

// The desktop learns once, from the script, that drawings open in the folder's editor.
TEST_F(DrafterProgram, InstallDesktopRegistersDrawings) {
    // The script writes under the data folder and, through `xdg-mime`, the configuration folder:
    // both in this test's scratch folder, never the person's own.
    const std::string data = m_scratch.Path() + "xdg";
    const std::string config = m_scratch.Path() + "config";
    tests::CUnsetVariables restore({"XDG_DATA_HOME", "XDG_CONFIG_HOME"});
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const int rc = platform::process::RunAndWait(
        std::string(TEBRIX_SOURCE) + "scripts/install-desktop", {m_folder.Path()});
    ASSERT_EQ(rc, 0);
    const std::string entry =
        platform::fs::ReadFile(data + "/applications/tebrix-drafter.desktop").value_or("");
    EXPECT_NE(entry.find("\nExec=\"" + (m_folder / "Tebrix_Drafter") + "\" %F\n"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-tebrix-drawing;\n"), std::string::npos);
    const std::string type =
        platform::fs::ReadFile(data + "/mime/packages/tebrix-drawing.xml").value_or("");
    EXPECT_NE(type.find("<mime-type type=\"application/x-tebrix-drawing\">"), std::string::npos);
    EXPECT_NE(type.find("<glob pattern=\"*.drw\"/>"), std::string::npos);
    // Where the desktop has `xdg-mime`, drawings open in this editor by default, said in the
    // scratch configuration.
    if (std::filesystem::exists("/usr/bin/xdg-mime")) {
        EXPECT_NE(platform::fs::ReadFile(config + "/mimeapps.list")
                      .value_or("")
                      .find("application/x-tebrix-drawing=tebrix-drafter.desktop"),
                  std::string::npos);
    }
}

}  // namespace
