// The whole-drawing commands of a drawing window: the data check's hand-over, the antenna-wire
// deletion and back annotation, on a temporary program folder with a small library.
#include "editor/shell/wholedrawingcommands.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include "drawing/qarnjunc.h"
#include "drawing/qarnwire.h"
#include "editor/shell/commandids.h"
#include "editor/shell/editordoc.h"
#include "parts/refnumbertables.h"
#include "platform/text/cp932.h"
#include "tests/common/diskfaults.h"
#include "tests/parts/partfolder.h"

namespace {

using platform::interaction::Answer;
using platform::interaction::Buttons;

class WholeHost : public CWholeDrawingHost {
public:
    explicit WholeHost(CDocServices& services) : doc(services) {}
    Answer Ask(std::string_view text, Buttons buttons, platform::interaction::Icon) override {
        messages.emplace_back(text);
        if (buttons == Buttons::Ok || answers.empty()) return Answer::Ok;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool RefuseWhilePlacementConflict() override { return locked; }
    // The view draws what floats in its final form and commits its numbering; nothing of the
    // document changes.
    void EndFloating() override { ++floatingEnded; }
    CEditorDoc& Document() override { return doc; }
    CEditorOptions& Options() override { return options; }
    bool StartProgram(const std::string& name) override {
        started.push_back(name);
        return startWorks;
    }
    void Pause(int ms) override { pauses.push_back(ms); }
    std::optional<std::string> OpenFileDialog(std::string_view title, const std::string&,
                                              std::string_view) override {
        dialogs.emplace_back(title);
        if (files.empty()) return std::nullopt;
        std::optional<std::string> f = files.front();
        files.pop_front();
        return f;
    }

    CEditorDoc doc;
    CEditorOptions options;
    bool locked = false;
    bool startWorks = true;
    int floatingEnded = 0;
    std::vector<std::string> messages;
    std::deque<Answer> answers;  // for OK / Cancel questions; none left: OK
    std::vector<std::string> started;
    std::vector<int> pauses;
    std::deque<std::optional<std::string>> files;
    std::vector<std::string> dialogs;
};

class WholeDrawingTest : public PartFolderTest {
protected:
    void SetUp() override {
        PartFolderTest::SetUp();
        m_host.doc.OnNewDocument();
        m_host.doc.SetSheetSize(1, nullptr);
    }
    void TearDown() override {
        m_host.doc.OnCloseDocument();
        PartFolderTest::TearDown();
    }
    template <class T>
    T* Add(std::unique_ptr<T> obj) {
        T* p = obj.get();
        m_host.doc.GetDataList(m_host.doc.GetDepth())->push_back(std::move(obj));
        return p;
    }
    void Wire(CPoint a, CPoint b) {
        auto w = std::make_unique<CQarnWire>();
        w->SetP1(a);
        w->SetP2(b);
        Add(std::move(w));
    }
    // A part LEFT whose pin end is at `pin`, with the reference.
    CQarnPart* Part(CPoint pin, const char* ref) {
        auto p = MakePart("LEFT", {pin.x + 40, pin.y + 10});
        p->SetRef(std::string(ref));
        return Add(std::move(p));
    }
    // The drawing saved as the user's file "DRW/orig.drw".
    std::string SaveOriginal() {
        const std::string path = m_folder + "DRW/orig.drw";
        EXPECT_TRUE(platform::fs::MakeFolders(m_folder + "DRW"));
        EXPECT_TRUE(m_host.doc.OnSaveDocument(path));
        m_host.doc.SetPathName(path, false);
        return path;
    }
    std::vector<CQarnObj*> Live(int type) {
        std::vector<CQarnObj*> found;
        for (int n = 0; CQarnObjList* list = m_host.doc.GetDataList(n); ++n)
            for (auto& obj : *list)
                if (!obj->IsDeleted() && obj->GetType() == type) found.push_back(obj.get());
        return found;
    }
    static std::string Cp932(std::string_view utf8) {
        return platform::text::Utf8ToCp932(utf8).value();
    }

    WholeHost m_host{m_services};
    CWholeDrawingCommands m_commands{m_host};
};

// --- Data check ----------------------------------------------------------------------------------

// The check reads the drawing's pin table beside "tmp.drw"; it names nothing after the
// drawing, so "cmpname.txt" stays.
TEST_F(WholeDrawingTest, DataCheckHandsOverACopyAndKeepsTheChangedFlag) {
    Part({100, 100}, "R1");
    PartNumbering(m_host.doc).m_PinTable.Set("R1 1 2\r\n");
    Put("tmp.pto99", "H1 1 2\r\n");
    Put("cmpname.txt", "earlier.drw");
    for (bool modified : {true, false}) {
        SCOPED_TRACE(modified);
        platform::fs::RemoveFile(m_folder + "tmp.drw");
        m_host.started.clear();
        m_host.doc.SetModifiedFlag(modified);
        EXPECT_TRUE(m_commands.OnCommand(ids::ID_DATA_CHECK));
        EXPECT_TRUE(Exists("tmp.drw"));
        EXPECT_EQ(Read("tmp.pto99"), "R1 1 2\r\n");
        EXPECT_EQ(Read("cmpname.txt"), "earlier.drw");
        EXPECT_EQ(m_host.started, (std::vector<std::string>{"Tebrix_Verify"}));
        EXPECT_EQ(m_host.doc.IsModified(), modified);
        EXPECT_EQ(m_host.doc.GetPathName(), "");
    }
    EXPECT_EQ(m_host.pauses, (std::vector<int>{50, 50}));
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(WholeDrawingTest, DataCheckStopsAtTheBusyMarkerOnceAndSaysWhenTheStartFails) {
    Put("watch.wch", "");
    m_commands.OnDataCheck(ids::ID_DATA_CHECK);
    EXPECT_FALSE(Exists("watch.wch"));
    EXPECT_FALSE(Exists("tmp.drw"));
    EXPECT_TRUE(m_host.started.empty());
    EXPECT_TRUE(m_host.messages.empty());

    m_host.startWorks = false;
    m_commands.OnDataCheck(ids::ID_DATA_CHECK);
    EXPECT_TRUE(Exists("tmp.drw"));
    EXPECT_EQ(m_host.messages, (std::vector<std::string>{"ｼｪﾙ処理ができません。"}));

    m_host.locked = true;
    m_host.started.clear();
    m_commands.OnDataCheck(ids::ID_DATA_CHECK);
    EXPECT_TRUE(m_host.started.empty());
}

// What floats goes on floating: the user keeps the moved selection and can still move it on or
// undo it. The check gets the drawing as it would be with the move fixed.
TEST_F(WholeDrawingTest, DataCheckKeepsWhatFloatsAndHandsOverTheMoveFixed) {
    Wire({20, 30}, {120, 30});
    ASSERT_EQ(m_host.doc.SetSel(CRect{50, 28, 60, 32}), 1);
    m_host.doc.MoveTmpData(CSize{0, 100});
    const int flags = m_host.doc.GetTmpFlags();

    m_commands.OnDataCheck(ids::ID_DATA_CHECK);

    EXPECT_EQ(m_host.floatingEnded, 1);
    EXPECT_EQ(m_host.doc.GetTmpFlags(), flags);
    EXPECT_EQ(m_host.doc.GetDepth(), 0);
    ASSERT_EQ(m_host.doc.GetTmpList().size(), 1u);
    EXPECT_EQ(m_host.doc.GetTmpList().front()->GetP1(), (CPoint{20, 130}));
    EXPECT_EQ(m_host.doc.GetSelOrgList().size(), 1u);
    // One section per page, each the version byte "f" and the header of sheet 1, pages 0 to 7
    // shown, edit page 0; the wire (layer word 0) in the section of page 0.
    const std::string section = std::string("f") + "\x20QX DATA FILE $0001\x1A" +
                                std::string(1 + 12, '\0') + "\x01" + std::string(8, '\0') + "\xFF" +
                                std::string(1 + 2 + 13, '\0');
    std::string expected =
        section + std::string("\x03\x00\x00\x14\x00\x82\x00\x78\x00\x82\x00", 11);
    for (int page = 1; page < 30; ++page) expected += section;
    EXPECT_EQ(Read("tmp.drw"), expected);

    // The undo step is the user's: the move is thrown away, the wire stands where it stood.
    m_host.doc.Undo();
    EXPECT_EQ(m_host.doc.GetTmpFlags(), 0);
    ASSERT_EQ(Live(QARN_WIRE).size(), 1u);
    EXPECT_EQ(Live(QARN_WIRE)[0]->GetP1(), (CPoint{20, 30}));
}

// --- Antenna wires -------------------------------------------------------------------------------

TEST_F(WholeDrawingTest, AntennaDeletionReportsSavesTheCopyAndStartsTheList) {
    Part({100, 100}, "R1");
    Wire({100, 100}, {100, 200});  // pin to nowhere
    Wire({300, 300}, {400, 300});  // both ends free
    SaveOriginal();
    const std::string originalBytes = Read("DRW/orig.drw");
    EXPECT_TRUE(m_commands.OnCommand(ids::ID_DELETE_ANTENNA_WIRES));

    const std::string saved = m_folder + "DRW/削除.drw";
    EXPECT_EQ(Read("antena.txt"), Cp932("【***アンテナ線を削除しました***】\r\n"
                                        "  [XY座標] 100 200 [ページ] 1\r\n"
                                        "  [XY座標] 300 300 [ページ] 1\r\n"
                                        "  [XY座標] 400 300 [ページ] 1\r\n"
                                        "\r\n"
                                        "【***保存先***】\r\n"
                                        " " +
                                        saved));
    EXPECT_TRUE(Exists("DRW/削除.drw"));
    EXPECT_EQ(Read("DRW/orig.drw"), originalBytes);
    EXPECT_EQ(m_host.doc.GetPathName(), saved);
    EXPECT_EQ(m_host.doc.GetTitle(), "削除.drw");
    EXPECT_TRUE(Live(QARN_WIRE).empty());
    EXPECT_EQ(Live(QARN_PART).size(), 1u);
    EXPECT_EQ(m_host.started, (std::vector<std::string>{"danglist"}));
    EXPECT_EQ(m_host.pauses, (std::vector<int>{1000}));
    ASSERT_EQ(m_host.messages.size(), 1u);
    EXPECT_EQ(m_host.messages[0],
              "アンテナ線がありました。\r\n\r\n削除した回路図データを [ DRWフォルダ内の 削除.drw ] "
              "に保存します。     ");
}

TEST_F(WholeDrawingTest, AntennaDeletionWithoutFindingsWritesOnlyTheClosingLines) {
    Part({100, 100}, "R1");
    m_host.doc.SetModifiedFlag(false);
    m_commands.OnDeleteAntennaWires(ids::ID_DELETE_ANTENNA_WIRES);
    EXPECT_EQ(Read("antena.txt"),
              Cp932("\r\n【***保存先***】\r\n ") + m_folder + Cp932("DRW/削除.drw"));
    EXPECT_FALSE(Exists("DRW/削除.drw"));
    EXPECT_TRUE(m_host.started.empty());
    EXPECT_EQ(m_host.messages, (std::vector<std::string>{"アンテナ線はありませんでした。     "}));
    EXPECT_EQ(m_host.floatingEnded, 1);
}

// The report tells of wires deleted and of the drawing saved without them. When "削除.drw"
// cannot be saved, neither happened: the run leaves no report (nor an earlier run's) and starts
// no list; the save's own message says what went wrong (a full disk, after the file's name). The
// next run that saves reports it.
TEST_F(WholeDrawingTest, AntennaReportOnlyWhenTheDrawingWasSaved) {
    struct Fault {
        const char* name;
        std::function<void(CDiskFaultPlan&)> set;
        const char* reason;
    };
    const std::vector<Fault> faults = {
        {"read-only DRW", [&](CDiskFaultPlan& d) { d.ReadOnly(m_folder + "DRW"); }, ""},
        {"full DRW", [&](CDiskFaultPlan& d) { d.Full(m_folder + "DRW"); },
         "(ディスクに空きがありません)"},
        {"DRW full after 300 bytes", [&](CDiskFaultPlan& d) { d.Full(m_folder + "DRW", 300); },
         "(ディスクに空きがありません)"},
        {"DRW a file", [&](CDiskFaultPlan&) { Put("DRW", "not a folder"); }, ""},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        m_host.doc.OnNewDocument();
        Part({100, 100}, "R1");
        Wire({100, 100}, {100, 200});  // pin to nowhere
        Put("antena.txt", "an earlier run's report");
        m_host.started.clear();
        m_host.pauses.clear();
        m_services.messages.clear();
        {
            CDiskFaultPlan disk;
            fault.set(disk);
            m_commands.OnCommand(ids::ID_DELETE_ANTENNA_WIRES);
        }
        EXPECT_FALSE(Exists("antena.txt"));
        EXPECT_TRUE(m_host.started.empty());
        EXPECT_TRUE(m_host.pauses.empty());
        EXPECT_EQ(
            m_services.messages,
            std::vector<std::string>{"図面ファイル \"削除.drw\" に保存できませんでした。" +
                                     std::string(fault.reason) +
                                     "\n図面はそのまま残り、元のファイルは変更されていません。"});
        EXPECT_EQ(Live(QARN_WIRE).size(), 1u);
        std::filesystem::remove_all(m_folder + "DRW");
    }

    // The disk takes it again: the same drawing is saved and reported.
    m_commands.OnCommand(ids::ID_DELETE_ANTENNA_WIRES);
    EXPECT_EQ(Read("antena.txt"), Cp932("【***アンテナ線を削除しました***】\r\n"
                                        "  [XY座標] 100 200 [ページ] 1\r\n"
                                        "\r\n"
                                        "【***保存先***】\r\n"
                                        " ") +
                                      m_folder + Cp932("DRW/削除.drw"));
    EXPECT_EQ(m_host.started, (std::vector<std::string>{"danglist"}));
    EXPECT_TRUE(Live(QARN_WIRE).empty());
}

TEST_F(WholeDrawingTest, AntennaDeletionCountsFloatingObjectsAndMakesTheDrawingFolder) {
    // The wire ends on a pin and on a junction that still floats: it counts as fixed, nothing
    // dangles, and with nothing to delete the junction goes on floating.
    Part({100, 100}, "R1");
    Wire({100, 100}, {100, 200});
    auto j = std::make_unique<CQarnJunc>();
    j->SetP1({100, 200});
    ASSERT_TRUE(m_host.doc.AddData(std::move(j)));
    m_commands.OnDeleteAntennaWires(ids::ID_DELETE_ANTENNA_WIRES);
    EXPECT_EQ(Live(QARN_WIRE).size(), 1u);
    EXPECT_EQ(m_host.doc.GetTmpList().size(), 1u);
    EXPECT_EQ(m_host.doc.GetTmpFlags(), TMP_NEW | TMP_SINGLE);

    // Now it dangles: the folder "DRW" is made for the copy, which has the junction fixed.
    Wire({500, 500}, {600, 500});
    ASSERT_FALSE(Exists("DRW"));
    m_commands.OnDeleteAntennaWires(ids::ID_DELETE_ANTENNA_WIRES);
    EXPECT_TRUE(Exists("DRW/削除.drw"));
    EXPECT_EQ(Live(QARN_WIRE).size(), 1u);
    EXPECT_EQ(Live(QARN_JUNC).size(), 1u);
    EXPECT_EQ(m_host.doc.GetTmpFlags(), 0);
}

// --- Back annotation -----------------------------------------------------------------------------

// One ".ref" record: an unused byte and two 15-byte fields.
std::string RefRecord(const std::string& from, const std::string& to) {
    return " " + from + std::string(15 - from.size(), ' ') + to + std::string(15 - to.size(), ' ');
}

TEST_F(WholeDrawingTest, BackAnnotationRenamesSwapsAndReopensTheCopy) {
    Part({100, 100}, "U1");
    Part({100, 300}, "R1");
    SaveOriginal();
    const std::string originalBytes = Read("DRW/orig.drw");
    // An earlier swap of R1 stays.
    PartNumbering(m_host.doc).m_PinTable.Set("R1 1 2\r\n");
    Put("tmp.pto99", "H1 1 2\r\n");
    // The extensions are taken in any case.
    Put("board.REF", RefRecord("U1", "U7"));
    Put("board.SWP", "p U1, 3, 5\r\n");
    m_host.files = {m_folder + "board.swp", m_folder + "board.REF"};

    EXPECT_TRUE(m_commands.OnCommand(ids::ID_BACK_ANNOTATION));

    // The swap file was asked for again; the rename and swap are in the drawing's copy.
    EXPECT_EQ(m_host.dialogs.size(), 2u);
    EXPECT_EQ(m_host.doc.GetPathName(), m_folder + "DRW/backano.drw");
    EXPECT_EQ(m_host.doc.GetTitle(), "backano.drw");
    EXPECT_EQ(Read("DRW/orig.drw"), originalBytes);
    std::vector<std::string> refs;
    for (CQarnObj* p : Live(QARN_PART)) refs.push_back(*static_cast<CQarnPart*>(p)->GetRef());
    EXPECT_EQ(refs, (std::vector<std::string>{"U7", "R1"}));
    // The drawing's pin table takes the swap; "tmp.pto99" is the last hand-over's and stays.
    EXPECT_EQ(PartNumbering(m_host.doc).m_PinTable.Text(),
              "U7 9999 9999\r\nU7 3 5\r\nU7 5 3\r\nR1 1 2\r\n");
    EXPECT_EQ(Read("tmp.pto99"), "H1 1 2\r\n");
    EXPECT_FALSE(Exists("tmp.bac"));
    EXPECT_FALSE(m_host.doc.IsModified());
    ASSERT_EQ(m_host.messages.size(), 4u);  // reopened?, not a .ref, run?, done
    EXPECT_EQ(m_host.messages[1], "\n . refファイル　を指定してください。 　　  \n\n");
    EXPECT_EQ(m_host.messages[3], "\n終了しました。         \n\n");
}

TEST_F(WholeDrawingTest, BackAnnotationRefusesUnknownReferencesOnceAndMakesNoSwapFile) {
    Part({100, 100}, "U1");
    SaveOriginal();
    Put("board.ref", RefRecord("U1", "U2"));
    Put("other.ref", RefRecord("U1", "U3"));
    Put("other.swp", "p U9,1,2\r\np U9,3,4\r\n");

    // Without a ".swp": renames only, and none is made.
    m_host.files = {m_folder + "board.ref"};
    m_commands.OnBackAnnotation(ids::ID_BACK_ANNOTATION);
    EXPECT_FALSE(Exists("board.swp"));
    EXPECT_EQ(*static_cast<CQarnPart*>(Live(QARN_PART)[0])->GetRef(), "U2");

    m_host.messages.clear();
    m_host.files = {m_folder + "other.ref"};
    m_commands.OnBackAnnotation(ids::ID_BACK_ANNOTATION);
    int refusals = 0;
    for (const std::string& m : m_host.messages) refusals += m.find("[  U9 ]") != std::string::npos;
    EXPECT_EQ(refusals, 1);
}

TEST_F(WholeDrawingTest, BackAnnotationStopsWithoutADrawingOrWhenCancelled) {
    Part({100, 100}, "U1");
    // Not saved yet: no drawing to annotate.
    m_commands.OnBackAnnotation(ids::ID_BACK_ANNOTATION);
    ASSERT_EQ(m_host.messages.size(), 2u);
    EXPECT_EQ(m_host.messages[1], "処理回路図が開いていません。 　　　   \n");
    EXPECT_TRUE(m_host.dialogs.empty());

    SaveOriginal();
    Put("board.ref", RefRecord("U1", "U2"));
    // Cancel at the last question: nothing is written.
    m_host.files = {m_folder + "board.ref"};
    m_host.answers = {Answer::Ok, Answer::Cancel};
    m_commands.OnBackAnnotation(ids::ID_BACK_ANNOTATION);
    EXPECT_FALSE(Exists("tmp.bac"));
    EXPECT_FALSE(Exists("DRW/backano.drw"));
    EXPECT_EQ(m_host.doc.GetPathName(), m_folder + "DRW/orig.drw");
}

// --- A copy that cannot be saved ---------------------------------------------------------------

// The whole state of the open drawing that a failed command must leave alone: every object of
// the generations, of the floating data and of the selection it came from (kind, status, level,
// ends, reference), the ring, the flags, the path, the title, the numbering tables and the
// pin-number table.
std::vector<std::string> DrawingState(CEditorDoc& doc) {
    auto describe = [](const std::string& where, const CQarnObjList& list,
                       std::vector<std::string>& out) {
        for (const auto& obj : list) {
            std::string d =
                where + " kind " + std::to_string(obj->GetType()) + " status " +
                std::to_string(obj->GetStatus()) + " level " + std::to_string(obj->GetLevel()) +
                " (" + std::to_string(obj->GetP1().x) + "," + std::to_string(obj->GetP1().y) +
                ")-(" + std::to_string(obj->GetP2().x) + "," + std::to_string(obj->GetP2().y) + ")";
            if (obj->GetType() == QARN_PART) {
                const std::string* ref = static_cast<const CQarnPart&>(*obj).GetRef();
                d += " " + (ref ? *ref : std::string("<none>"));
            }
            out.push_back(d);
        }
    };
    std::vector<std::string> state;
    for (int n = 0; CQarnObjList* list = doc.GetDataList(n); ++n)
        describe("generation " + std::to_string(n), *list, state);
    describe("floating", doc.GetTmpList(), state);
    describe("selected", doc.GetSelOrgList(), state);
    state.push_back("base " + std::to_string(doc.GetBase()) + " depth " +
                    std::to_string(doc.GetDepth()) + " flags " + std::to_string(doc.GetTmpFlags()) +
                    " modified " + std::to_string(doc.IsModified()));
    state.push_back("path " + doc.GetPathName() + " title " + doc.GetTitle());
    const CPartNumbering& numbering = PartNumbering(doc);
    state.push_back("tables " + EncodePorFile(numbering.m_Tables));
    state.push_back("pin table " + (numbering.m_PinTable.Exists() ? numbering.m_PinTable.Text()
                                                                  : std::string("<none>")));
    return state;
}

// Antenna deletion and back annotation used to change the open drawing first (wires flagged
// deleted, references renamed, the pin table merged) and keep the change when the copy could
// not be saved, under the original's path: the next save wrote it into the original. Now the
// open drawing, what floats in it, its undo step and the side files beside the program stay as
// they were, the save says so, and a later save writes the original as it was.
TEST_F(WholeDrawingTest, ACopyThatCannotBeSavedLeavesTheOpenDrawingAsItWas) {
    struct Command {
        const char* name;
        const char* saved;  // below the program folder
        std::function<void()> run;
        std::vector<std::string> messages;  // what the command itself says
    };
    const std::vector<Command> commands = {
        {"antenna wires",
         "DRW/削除.drw",
         [&] { m_commands.OnCommand(ids::ID_DELETE_ANTENNA_WIRES); },
         {"アンテナ線がありました。\r\n\r\n削除した回路図データを [ DRWフォルダ内の 削除.drw ] "
          "に保存します。     "}},
        {"back annotation",
         "DRW/backano.drw",
         [&] {
             Put("board.ref", RefRecord("U1", "U7"));
             Put("board.swp", "p U1, 3, 5\r\n");
             m_host.files = {m_folder + "board.ref"};
             m_commands.OnCommand(ids::ID_BACK_ANNOTATION);
         },
         {"回路図を全て閉じた後、ﾊﾞｯｸｱﾉﾃｰｼｮﾝする回路図のみを再度開いてください。　\n\n実行しました"
          "か？ "
          "\n",
          "       \nﾊﾞｯｸｱﾉﾃｰｼｮﾝ実行した回路図ﾃﾞｰﾀは\n\nDRWフォルダの[ backano.drw ]に自動的に保存さ"
          "れます。　       \n\n\n実行しますか。\n\n"}},
    };
    struct Fault {
        const char* name;
        std::function<void(CDiskFaultPlan&, const std::string& drw)> set;
        const char* reason;  // after the save's first line
    };
    const std::vector<Fault> faults = {
        {"read-only DRW", [](CDiskFaultPlan& d, const std::string& drw) { d.ReadOnly(drw); }, ""},
        {"full DRW", [](CDiskFaultPlan& d, const std::string& drw) { d.Full(drw); },
         "(ディスクに空きがありません)"},
        {"DRW full after 300 bytes",
         [](CDiskFaultPlan& d, const std::string& drw) { d.Full(drw, 300); },
         "(ディスクに空きがありません)"},
    };
    for (const Command& command : commands) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(command.name) + ", " + fault.name);
            // U1 with a wire from its pin to nowhere, and a wire free at both ends; saved as the
            // user's drawing, then a junction placed (one undo step) and moved (floating).
            m_host.doc.OnNewDocument();
            Part({100, 100}, "U1");
            Wire({100, 100}, {100, 200});
            Wire({300, 300}, {400, 300});
            const std::string original = SaveOriginal();
            const std::string originalBytes = Read("DRW/orig.drw");
            PartNumbering(m_host.doc).m_PinTable.Set("U1 1 2\r\n");
            Put("tmp.pto99", "U1 1 2\r\n");
            auto j = std::make_unique<CQarnJunc>();
            j->SetP1({500, 500});
            ASSERT_TRUE(m_host.doc.AddData(std::move(j)));
            m_host.doc.FixTmpData();
            ASSERT_EQ(m_host.doc.SetSel(CRect{495, 495, 505, 505}), 1);
            m_host.doc.MoveTmpData(CSize{10, 0});
            const std::vector<std::string> before = DrawingState(m_host.doc);
            m_host.messages.clear();
            m_host.started.clear();
            m_services.messages.clear();

            {
                CDiskFaultPlan disk;
                fault.set(disk, m_folder + "DRW");
                command.run();
            }

            EXPECT_EQ(DrawingState(m_host.doc), before);
            EXPECT_EQ(m_host.messages, command.messages);
            const std::string savedName = platform::fs::FileName(command.saved);
            EXPECT_EQ(m_services.messages,
                      std::vector<std::string>{"図面ファイル \"" + savedName +
                                               "\" に保存できませんでした。" + fault.reason +
                                               "\n図面はそのまま残り、"
                                               "元のファイルは変更されていません。"});
            EXPECT_TRUE(m_host.started.empty());
            // Beside the program: the pin table as it was, no numbering file of the copy, no
            // change list; in DRW only the original.
            EXPECT_EQ(Read("tmp.pto99"), "U1 1 2\r\n");
            EXPECT_FALSE(Exists(PorFileName(savedName)));
            EXPECT_FALSE(Exists("tmp.bac"));
            EXPECT_EQ(platform::fs::ListFolder(m_folder + "DRW"),
                      std::vector<std::string>{"orig.drw"});
            EXPECT_EQ(Read("DRW/orig.drw"), originalBytes);

            // The next save writes the drawing as the user has it into the original: both
            // wires and U1 are still there.
            m_host.doc.FixTmpData();
            ASSERT_TRUE(m_host.doc.OnSaveDocument(original));
            EXPECT_EQ(Live(QARN_WIRE).size(), 2u);
            ASSERT_EQ(Live(QARN_PART).size(), 1u);
            EXPECT_EQ(*static_cast<CQarnPart*>(Live(QARN_PART)[0])->GetRef(), "U1");
            EXPECT_EQ(Live(QARN_JUNC).size(), 1u);
            platform::fs::RemoveFile(m_folder + "DRW/orig.drw");
        }
    }
}

}  // namespace
