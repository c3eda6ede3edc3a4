// The editor application: the start-up in its order, opening drawings (compressed ones
// through `uncompress`), the drawing template's windows, the recent-file list, the printer
// choice and the questions before a changed drawing is dropped.
#include "editor/shell/qarnapp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <map>

#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "editor/shell/commandids.h"
#include "editor/shell/oneshot.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "shelltest.h"
#include "tests/common/diskfaults.h"
#include "tests/common/fakedocservices.h"
#include "tests/common/tempfolder.h"

namespace {

namespace fs = platform::fs;

// Records what the application and its template ask of the program around them, in one
// event list, so that the order of the start-up steps shows.
class AppHost : public shelltest::CRecordingMessages<CAppHost>, public CFrameHost {
public:
    std::vector<std::string> events;
    // What running a program does, by name; a missing entry: the program cannot be started.
    std::map<std::string, std::function<int()>> programs;
    bool mainFrameMade = true;
    std::deque<std::optional<std::string>> fileAnswers;
    std::map<const CEditorDoc*, std::string> windows;
    CPrinterSetup defaultPrinter{"", "default", "", 1, 9};
    std::vector<std::string> printers{"default", "plotter"};
    std::optional<CPrinterSetup> setupChoice;

    int RunProgram(const std::string& name) override {
        events.push_back("run " + name);
        auto it = programs.find(name);
        return it == programs.end() ? -1 : it->second();
    }
    bool CreateMainFrame() override {
        events.push_back("main frame");
        return mainFrameMade;
    }
    void ShowMainFrameMaximised() override { events.push_back("show maximised"); }
    std::optional<std::string> OpenFileDialog(std::string_view, const std::string& folder,
                                              std::string_view) override {
        events.push_back("open dialog in " + folder);
        return Answer();
    }
    std::optional<std::string> SaveFileDialog(
        std::string_view, const std::string& initial, std::string_view, std::string_view extension,
        const platform::interaction::NameRefusal& refusal) override {
        events.push_back("save dialog " + initial + " " + std::string(extension));
        std::optional<std::string> given = Answer();
        // Refused, as the dialog refuses: said, and the next answer is the next name.
        while (given && refusal) {
            const std::optional<std::string> refused = refusal(*given);
            if (!refused) break;
            Message(*refused, platform::interaction::Buttons::Ok,
                    platform::interaction::Icon::Exclamation);
            given = Answer();
        }
        return given;
    }
    void ShowAboutBox() override { events.push_back("about"); }
    bool RunPrinterSetupDialog(CPrinterSetup& setup) override {
        events.push_back("printer setup on " + setup.m_strDevice);
        if (!setupChoice) return false;
        setup = *setupChoice;
        return true;
    }
    void Quit() override { events.push_back("quit"); }
    CPrinterSetup DefaultPrinter() override { return defaultPrinter; }
    bool PrinterExists(const std::string& device) override {
        return std::find(printers.begin(), printers.end(), device) != printers.end();
    }

    bool CreateFrame(CEditorDoc& doc) override {
        windows[&doc] = "made";
        events.push_back("create frame");
        return true;
    }
    void InitialUpdateFrame(CEditorDoc& doc) override {
        events.push_back("show " + doc.GetTitle());
    }
    void DestroyFrame(std::unique_ptr<CEditorDoc> doc) override {
        windows.erase(doc.get());
        events.push_back("destroy " + doc->GetTitle());
    }
    void ActivateFrame(CEditorDoc& doc) override { events.push_back("activate " + doc.GetTitle()); }
    void TitleChanged(CEditorDoc&) override {}

private:
    std::optional<std::string> Answer() {
        if (fileAnswers.empty()) return std::nullopt;
        auto a = fileAnswers.front();
        fileAnswers.pop_front();
        return a;
    }
};

class QarnAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_prog = m_temp.Path() + "prog/";
        for (const char* sub : {"DRW", "LIB", "図面枠", "CMP"}) fs::MakeFolders(m_prog + sub);
        fs::SetProgramFolderForTesting(m_prog);
        // The settings file is looked for in the current folder first: run from an empty one.
        fs::MakeFolders(m_temp.Path() + "cwd");
        m_oldCwd = get_current_dir_name();
        ASSERT_EQ(chdir((m_temp.Path() + "cwd").c_str()), 0);
        g_strLastOpenedName.clear();
        WriteDrawing("図面枠/A3図面枠.drw");
    }
    void TearDown() override {
        m_app.reset();
        FreeLibraries();
        if (m_oldCwd) {
            EXPECT_EQ(chdir(m_oldCwd), 0);
            free(m_oldCwd);
        }
        fs::SetProgramFolderForTesting("");
    }
    CQarnApp& App() {
        if (!m_app) m_app = std::make_unique<CQarnApp>(m_host, m_host, m_services);
        return *m_app;
    }
    // An empty drawing of the given sheet index saved below the program folder.
    std::string WriteDrawing(const std::string& name, int sheet = 1) {
        CQarnDoc doc(m_services);
        doc.SetSheetSize(sheet, nullptr);
        const std::string path = m_prog + name;
        EXPECT_TRUE(doc.OnSaveDocument(path));
        return path;
    }
    bool Has(const std::string& name) const { return fs::Exists(m_prog + name); }
    std::string Read(const std::string& name) const {
        return fs::ReadFile(m_prog + name).value_or("<missing>");
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const auto& doc : App().Template().Documents()) titles.push_back(doc->GetTitle());
        return titles;
    }

    CTempFolder m_temp{"tebrix-app"};
    std::string m_prog;
    char* m_oldCwd = nullptr;
    AppHost m_host;
    // The editor's drawings: with the placed part.
    CFakeDocServices m_services{PlacedPartKind()};
    std::unique_ptr<CQarnApp> m_app;
};

// --- Start-up ------------------------------------------------------------------------------

TEST_F(QarnAppTest, FirstStartRunsItsStepsInOrderAndEndsOnTheA3Frame) {
    ASSERT_TRUE(fs::WriteFile(m_prog + "tmp.pto99", "R1 1 2\r\n"));
    ASSERT_TRUE(fs::WriteFile(m_prog + "allpattern.vec", "old"));
    bool pinTableKeptAtSweep = false, vecStillThereAtSweep = false;
    m_host.programs["tmpsweep"] = [&] {
        pinTableKeptAtSweep = Read("tmp.pto99") == "R1 1 2\r\n";
        vecStillThereAtSweep = Read("allpattern.vec") == "old";
        return 0;
    };
    ASSERT_TRUE(App().InitInstance({}));

    // The pin table of the last hand-over stays with its "tmp.drw", through the start and the
    // opening of the frame.
    EXPECT_TRUE(pinTableKeptAtSweep);
    EXPECT_EQ(Read("tmp.pto99"), "R1 1 2\r\n");
    EXPECT_TRUE(vecStillThereAtSweep);
    // The new untitled drawing of the empty command line gives way to the A3 frame, opened
    // after the frame is shown, as an untitled copy.
    EXPECT_EQ(m_host.events, (std::vector<std::string>{
                                 "run tmpsweep", "main frame", "create frame", "show draw1",
                                 "show maximised", "destroy draw1", "create frame", "show draw1"}));
    EXPECT_EQ(Titles(), std::vector<std::string>{"draw1"});
    EXPECT_EQ(App().Template().Documents()[0]->GetPathName(), "");
    EXPECT_TRUE(App().RecentFiles().Paths().empty());
    // The first run's library list and its marker.
    EXPECT_TRUE(Has("libdone.lib"));
    EXPECT_NE(Read("Tebrix_Drafter.INI").find("LIB0=" + m_prog + "LIB/Logic74.lb3\r\n"),
              std::string::npos);
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(QarnAppTest, ADrawingOnTheCommandLineIsOpenedInsteadOfTheFrame) {
    const std::string drawing = WriteDrawing("DRW/x.drw");
    m_host.programs["tmpsweep"] = [] { return 0; };
    ASSERT_TRUE(App().InitInstance({drawing}));
    EXPECT_EQ(Titles(), std::vector<std::string>{"x.drw"});
    EXPECT_EQ(App().RecentFiles().Paths(), std::vector<std::string>{drawing});
    EXPECT_EQ(Read("Tebrix_Drafter.INI").find("[Recent File List]\r\nFile1=" + drawing) !=
                  std::string::npos,
              true);
}

// A file that cannot be opened is reported by the drawing model and the editor starts as it
// does without one; a cleaner that cannot be started is reported and start-up goes on.
TEST_F(QarnAppTest, StartUpGoesOnAfterFailures) {
    ASSERT_TRUE(App().InitInstance({m_prog + "DRW/none.drw"}));
    EXPECT_EQ(m_host.messages, std::vector<std::string>{"ｼｪﾙ処理ができません。"});
    EXPECT_EQ(Titles(), std::vector<std::string>{"draw1"});
}

// Settings that cannot be read (here far larger than any the programs write) are named: the
// editor starts all the same, with its defaults; the one-shot build hands nothing over.
TEST_F(QarnAppTest, UnreadableSettingsAreNamed) {
    const std::string settings = m_prog + "Tebrix_Drafter.INI";
    ASSERT_TRUE(fs::WriteFile(settings, "[Option]\r\n"));
    ASSERT_EQ(truncate(settings.c_str(), off_t{2} << 20), 0);
    ASSERT_TRUE(App().InitInstance({}));
    // (The cleaner of this test's program folder cannot be started.)
    EXPECT_EQ(m_host.messages, (std::vector<std::string>{fs::TooLargeFileMessage(settings),
                                                         "ｼｪﾙ処理ができません。"}));
    EXPECT_EQ(Titles(), std::vector<std::string>{"draw1"});

    m_app.reset();
    ASSERT_TRUE(fs::WriteFile(m_prog + "cmpname.txt", "older.drw"));
    class OneShotHost : public shelltest::CRecordingMessages<COneShotHost> {
    public:
        std::optional<std::string> OpenFileDialog(std::string_view, const std::string&,
                                                  std::string_view) override {
            return fs::InProgramFolder("図面枠/A3図面枠.drw");
        }
        std::optional<std::string> SaveFileDialog(
            std::string_view, const std::string&, std::string_view, std::string_view,
            const platform::interaction::NameRefusal&) override {
            return std::nullopt;
        }
        bool CanStartProgram(const std::string&) const override { return true; }
        bool StartProgram(const std::string&) override { return true; }
        void Pause(int) override {}
        bool IsUnattended() const override { return true; }
    } host;
    EXPECT_EQ(RunOneShotAssignment(App(), host, {}), kAssignExitNothingHandedOver);
    EXPECT_EQ(host.messages, std::vector<std::string>{fs::TooLargeFileMessage(settings) +
                                                      "ネット出力には何も引き渡していません。"});
    EXPECT_FALSE(Has("tmp.drw"));
    EXPECT_EQ(Read("cmpname.txt"), "older.drw");
}

TEST_F(QarnAppTest, NoMainFrameEndsTheStartUp) {
    m_host.mainFrameMade = false;
    EXPECT_FALSE(App().InitInstance({}));
    EXPECT_TRUE(App().Template().Documents().empty());
}

// Each drawing window starts without a pin-number table of its own; the last hand-over's
// "tmp.pto99" is not the window's and stays.
TEST_F(QarnAppTest, EveryDrawingWindowResetsThePerDrawingState) {
    ASSERT_TRUE(fs::WriteFile(m_prog + "tmp.pto99", "U1 1 2\r\n"));
    CEditorDoc* doc = App().Template().OpenNewDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(PartNumbering(*doc).m_PinTable.Exists());
    EXPECT_EQ(Read("tmp.pto99"), "U1 1 2\r\n");
}

// --- Opening -------------------------------------------------------------------------------

TEST_F(QarnAppTest, OpeningTakesTheFileSystemsSpellingAndActivatesAnOpenDrawing) {
    const std::string drawing = WriteDrawing("DRW/Plan.drw");
    CEditorDoc* doc = App().OpenDocumentFile(m_prog + "drw/PLAN.DRW");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), drawing);
    EXPECT_EQ(doc->GetTitle(), "Plan.drw");
    m_host.events.clear();
    EXPECT_EQ(App().OpenDocumentFile(drawing), doc);
    EXPECT_EQ(m_host.events, std::vector<std::string>{"activate Plan.drw"});
}

// A drawing of the frame folder opens as an untitled copy each time: saving it cannot
// overwrite the template.
TEST_F(QarnAppTest, FrameTemplatesOpenAsUntitledCopies) {
    const std::string frame = WriteDrawing("図面枠/DUMMY.drw");
    CEditorDoc* first = App().OpenDocumentFile(frame);
    CEditorDoc* second = App().OpenDocumentFile(frame);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"draw1", "draw2"}));
    EXPECT_EQ(first->GetPathName(), "");
    EXPECT_TRUE(App().RecentFiles().Paths().empty());
    // Ctrl+S on it asks for a name.
    m_host.fileAnswers = {std::nullopt};
    EXPECT_FALSE(App().DoFileSave(*first));
    EXPECT_EQ(m_host.events.back(), "save dialog " + m_prog + "DRW/draw1.drw .drw");
    // Never where every opening of a drawing removes it: the dialog says so and takes another.
    m_host.fileAnswers = {m_prog + "DRW/tmp.drw", m_prog + "DRW/named.drw"};
    EXPECT_TRUE(App().DoFileSave(*first));
    EXPECT_EQ(m_host.messages, std::vector<std::string>{"ファイル " + m_prog +
                                                        "DRW/tmp.drw は図面を開くたびに削除される"
                                                        "ため、この名前では保存できません。"});
    EXPECT_EQ(first->GetPathName(), m_prog + "DRW/named.drw");
    EXPECT_FALSE(Has("DRW/tmp.drw"));
}

class CompressedOpen : public QarnAppTest {
protected:
    // `uncompress` as the editor sees it: it finds the archive in "cmpname.txt" and leaves
    // the drawing in "DRW"; `seenTarget` notes whether the target existed when it started.
    void UnpackerWrites(const std::string& target, int exitCode = 0) {
        m_host.programs["uncompress"] = [this, target, exitCode] {
            handOver = Read("cmpname.txt");
            targetExistedAtStart = Has(target);
            if (exitCode == 0) WriteDrawing(target);
            return exitCode;
        };
    }
    std::string handOver;
    bool targetExistedAtStart = true;
};

TEST_F(CompressedOpen, ByExtensionInAnyCaseIntoDrwUnderTheArchivesName) {
    struct Case {
        std::string archive;
        std::string target;
    } cases[] = {{"/elsewhere/Name.CMP", "DRW/Name.drw"}, {"/x/abc.def.cmp", "DRW/abc.drw"}};
    // The name of the last hand-over, lent to the unpacker and given back when it has ended.
    ASSERT_TRUE(fs::WriteFile(m_prog + "cmpname.txt", "handed.drw"));
    for (const Case& c : cases) {
        UnpackerWrites(c.target);
        CEditorDoc* doc = App().OpenDocumentFile(c.archive);
        ASSERT_NE(doc, nullptr) << c.archive;
        EXPECT_EQ(handOver, c.archive);  // exactly the path, no line end
        EXPECT_EQ(Read("cmpname.txt"), "handed.drw");
        EXPECT_FALSE(targetExistedAtStart);  // no empty target is made first
        EXPECT_EQ(doc->GetPathName(), m_prog + c.target);
    }
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(CompressedOpen, OnlyTheExtensionMakesACompressedDrawing) {
    const std::string drawing = WriteDrawing("DRW/old.cmp.drw");
    CEditorDoc* doc = App().OpenDocumentFile(drawing);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), drawing);
    EXPECT_EQ(std::count(m_host.events.begin(), m_host.events.end(), "run uncompress"), 0);
}

TEST_F(CompressedOpen, AnExistingTargetIsOverwrittenOnlyWhenTheUserSaysYes) {
    WriteDrawing("DRW/abc.drw");
    UnpackerWrites("DRW/abc.drw");
    m_host.answers = {platform::interaction::Answer::No};
    EXPECT_EQ(App().OpenDocumentFile("/a/abc.cmp"), nullptr);
    EXPECT_EQ(m_host.messages,
              (std::vector<std::string>{
                  "解凍ファイル名は既に存在します。上書きしてよろしいですか？      ",
                  "解凍処理は、途中で中止されました。     "}));
    EXPECT_TRUE(handOver.empty());  // not run

    m_host.answers = {platform::interaction::Answer::Yes};
    EXPECT_NE(App().OpenDocumentFile("/a/abc.cmp"), nullptr);
    EXPECT_EQ(handOver, "/a/abc.cmp");
}

// The unpacker is waited for and its result checked: a failure opens nothing (it has said
// why itself), nor does an unpacker ended with the editor (being stopped, it says nothing more),
// and a missing program is reported. The name of the last hand-over comes back each time.
TEST_F(CompressedOpen, AFailedUnpackOpensNothing) {
    ASSERT_TRUE(fs::WriteFile(m_prog + "cmpname.txt", "handed.drw"));
    for (const int exitCode : {1, kProgramStopped}) {
        UnpackerWrites("DRW/abc.drw", exitCode);
        EXPECT_EQ(App().OpenDocumentFile("/a/abc.cmp"), nullptr) << exitCode;
        EXPECT_TRUE(m_host.messages.empty()) << exitCode;
        EXPECT_EQ(Read("cmpname.txt"), "handed.drw") << exitCode;
    }
    ASSERT_TRUE(fs::RemoveFile(m_prog + "cmpname.txt"));
    m_host.programs.erase("uncompress");
    EXPECT_EQ(App().OpenDocumentFile("/a/abc.cmp"), nullptr);
    EXPECT_EQ(m_host.messages, std::vector<std::string>{"ｼｪﾙ処理(uncompress)ができません。"});
    EXPECT_TRUE(App().Template().Documents().empty());
    // There was no name before: none is left.
    EXPECT_FALSE(Has("cmpname.txt"));
}

// The one-shot build's host: its file dialog gives `chosen` (none: cancelled), the programs it
// starts are recorded, and it runs unattended or for a person.
class OneShotHost : public shelltest::CRecordingMessages<COneShotHost> {
public:
    explicit OneShotHost(bool unattended) : unattended(unattended) {}
    std::optional<std::string> OpenFileDialog(std::string_view, const std::string&,
                                              std::string_view) override {
        return chosen;
    }
    std::optional<std::string> SaveFileDialog(std::string_view, const std::string&,
                                              std::string_view, std::string_view,
                                              const platform::interaction::NameRefusal&) override {
        return std::nullopt;
    }
    bool CanStartProgram(const std::string&) const override { return true; }
    bool StartProgram(const std::string& name) override {
        started.push_back(name);
        return true;
    }
    void Pause(int) override {}
    bool IsUnattended() const override { return unattended; }
    bool unattended;
    std::optional<std::string> chosen;
    std::vector<std::string> started;
};

// `Tebrix_Assign` with its dialog cancelled: a person's Cancel asks for nothing and ends with 0;
// a dialog that nobody answers (unattended) says that nothing was handed over and ends with 1.
// Either way no file of the hand-over is touched and nothing is started.
TEST_F(QarnAppTest, TheOneShotBuildTellsAScriptThatNothingWasHandedOver) {
    ASSERT_TRUE(fs::WriteFile(m_prog + "tmp.drw", "older"));
    ASSERT_TRUE(fs::WriteFile(m_prog + "cmpname.txt", "older.drw"));
    for (bool unattended : {false, true}) {
        SCOPED_TRACE(unattended);
        m_app.reset();
        OneShotHost host(unattended);
        EXPECT_EQ(RunOneShotAssignment(App(), host, {}), unattended ? 1 : 0);
        EXPECT_EQ(host.messages,
                  unattended ? std::vector<std::string>{"回路図ファイルが指定されませんでした。"
                                                        "ネット出力には何も引き渡していません。"}
                             : std::vector<std::string>{});
        EXPECT_TRUE(host.started.empty());
        EXPECT_EQ(Read("tmp.drw"), "older");
        EXPECT_EQ(Read("cmpname.txt"), "older.drw");
        EXPECT_FALSE(Has("tmp.pto99"));
    }
}

// The chosen path goes into one-line hand-over files: `Tebrix_Assign` refuses a path that holds
// a line feed before the drawing is read (an answers file cannot give one: its answers end there).
// Nothing is started and the earlier hand-over stays; the exit code is 1.
TEST_F(QarnAppTest, TheOneShotBuildRefusesAPathWithALineFeed) {
    ASSERT_TRUE(fs::WriteFile(m_prog + "tmp.drw", "older"));
    ASSERT_TRUE(fs::WriteFile(m_prog + "cmpname.txt", "older.drw"));
    for (const char* name : {"DRW/two\nlines.drw", "DRW/last.drw\n"}) {
        SCOPED_TRACE(name);
        m_app.reset();
        OneShotHost host(true);
        host.chosen = WriteDrawing(name);
        EXPECT_EQ(RunOneShotAssignment(App(), host, {}), kAssignExitNothingHandedOver);
        EXPECT_EQ(host.messages,
                  std::vector<std::string>{"ファイル名 " + m_prog + name +
                                           " は改行を含むため使えません。"
                                           "ネット出力には何も引き渡していません。"});
        EXPECT_TRUE(host.started.empty());
        EXPECT_EQ(Read("tmp.drw"), "older");
        EXPECT_EQ(Read("cmpname.txt"), "older.drw");
        EXPECT_FALSE(Has("tmp.pto99"));
    }
}

// --- Commands ------------------------------------------------------------------------------

TEST_F(QarnAppTest, OpenCommandStartsInTheDrawingFolder) {
    const std::string drawing = WriteDrawing("DRW/x.drw");
    m_host.fileAnswers = {drawing};
    ASSERT_TRUE(App().OnCommand(ids::ID_FILE_OPEN));
    EXPECT_EQ(m_host.events.front(), "open dialog in " + m_prog + "DRW/");
    EXPECT_EQ(Titles(), std::vector<std::string>{"x.drw"});
}

TEST_F(QarnAppTest, RecentFilesOpenAndAGoneFileLeavesTheList) {
    const std::string a = WriteDrawing("DRW/a.drw");
    const std::string b = WriteDrawing("DRW/b.drw");
    App().OpenDocumentFile(a);
    App().OpenDocumentFile(b);
    App().Template().CloseAllDocuments();
    EXPECT_EQ(App().RecentFiles().Paths(), (std::vector<std::string>{b, a}));
    EXPECT_EQ(App().RecentFiles().MenuText(1), "&2 " + a);
    App().OnCommand(ids::ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(Titles(), std::vector<std::string>{"a.drw"});
    EXPECT_EQ(App().RecentFiles().Paths(), (std::vector<std::string>{a, b}));

    fs::RemoveFile(b);
    App().OnCommand(ids::ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(App().RecentFiles().Paths(), std::vector<std::string>{a});
    CCmdUI second = shelltest::Ui(ids::ID_FILE_MRU_FILE1 + 1);
    App().OnUpdateCommand(second);
    EXPECT_FALSE(second.m_bEnabled);
}

TEST_F(QarnAppTest, ChangedDrawingsAreAskedAbout) {
    const std::string drawing = WriteDrawing("DRW/x.drw");
    CEditorDoc* doc = App().OpenDocumentFile(drawing);
    doc->SetModifiedFlag(true);
    m_host.answers = {platform::interaction::Answer::Cancel};
    App().OnCommand(ids::ID_APP_EXIT);
    EXPECT_EQ(m_host.messages, std::vector<std::string>{"x.drw への変更を保存しますか?"});
    EXPECT_EQ(Titles(), std::vector<std::string>{"x.drw"});
    EXPECT_NE(m_host.events.back(), "quit");

    m_host.answers = {platform::interaction::Answer::No};
    App().OnCommand(ids::ID_APP_EXIT);
    EXPECT_TRUE(App().Template().Documents().empty());
    EXPECT_EQ(m_host.events.back(), "quit");
}

// The first use of the printer takes the stored printer (when it still exists), orientation
// and paper; the setup writes the choice back even when it is cancelled.
TEST_F(QarnAppTest, PrinterChoiceIsRestoredAndKept) {
    ASSERT_TRUE(fs::WriteFile(m_prog + "Tebrix_Drafter.INI",
                              "[PrinterSetupInfo]\r\nDriver=cups\r\nDevice=plotter\r\nOutput=\r\n"
                              "Orientation=1\r\nPaperSize=8\r\n"));
    App().Printer().RestorePrinterSetup(false);
    EXPECT_EQ(App().Printer().Current(), (CPrinterSetup{"cups", "plotter", "", 1, 8}));

    m_app.reset();
    ASSERT_TRUE(fs::WriteFile(m_prog + "Tebrix_Drafter.INI",
                              "[PrinterSetupInfo]\r\nDevice=gone\r\nPaperSize=0\r\n"));
    App().OnCommand(ids::ID_FILE_PRINT_SETUP);
    // The default printer, landscape when no orientation is stored, its own paper.
    EXPECT_EQ(m_host.events.back(), "printer setup on default");
    EXPECT_EQ(Read("Tebrix_Drafter.INI"),
              "[PrinterSetupInfo]\r\nDevice=default\r\nPaperSize=9\r\nDriver=\r\nOutput=\r\n"
              "Orientation=2\r\n");
}

// A printer chosen in printer setup that the settings file cannot take stays in force for the
// session, and the user hears that the next start will not have it.
TEST_F(QarnAppTest, APrinterChoiceTheSettingsCannotTakeIsReported) {
    const std::string ini = m_prog + "Tebrix_Drafter.INI";
    m_host.setupChoice = CPrinterSetup{"cups", "plotter", "", 1, 8};
    CDiskFaultPlan disk;
    disk.ReadOnly(m_prog);
    App().OnCommand(ids::ID_FILE_PRINT_SETUP);
    EXPECT_EQ(m_host.messages, std::vector<std::string>{"ファイル " + ini + " に書き込めません。"});
    EXPECT_EQ(App().Printer().Current(), *m_host.setupChoice);
    EXPECT_FALSE(fs::Exists(ini));
}

}  // namespace
