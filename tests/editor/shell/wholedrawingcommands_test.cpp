// The whole-drawing commands of a drawing window: the data check's hand-over, the antenna-wire
// deletion and back annotation, on a temporary program folder with a small library.
#include "editor/shell/wholedrawingcommands.h"

#include <deque>
#include <optional>

#include "drawing/qarnjunc.h"
#include "drawing/qarnwire.h"
#include "editor/shell/commandids.h"
#include "editor/shell/editordoc.h"
#include "editor/view/viewglobals.h"
#include "platform/text/cp932.h"
#include "tests/parts/partfolder.h"

namespace {

using platform::ui::Answer;
using platform::ui::Buttons;

class WholeHost : public CWholeDrawingHost {
public:
    Answer Ask(std::string_view text, Buttons buttons, platform::ui::Icon) override {
        messages.emplace_back(text);
        if (buttons == Buttons::Ok || answers.empty()) return Answer::Ok;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool RefuseWhilePlacementConflict() override { return locked; }
    void EndFloating() override {
        ++floatingEnded;
        doc.FixTmpData();
    }
    CEditorDoc& Document() override { return doc; }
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
        g_bBackAnnotated = false;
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

    WholeHost m_host;
    CWholeDrawingCommands m_commands{m_host};
};

// --- Data check ----------------------------------------------------------------------------------

TEST_F(WholeDrawingTest, DataCheckHandsOverACopyAndKeepsTheChangedFlag) {
    Part({100, 100}, "R1");
    for (bool modified : {true, false}) {
        SCOPED_TRACE(modified);
        platform::fs::RemoveFile(m_folder + "tmp.drw");
        m_host.started.clear();
        m_host.doc.SetModifiedFlag(modified);
        EXPECT_TRUE(m_commands.OnCommand(ID_DATA_CHECK));
        EXPECT_TRUE(Exists("tmp.drw"));
        EXPECT_EQ(m_host.started, (std::vector<std::string>{"Tebrix_Verify"}));
        EXPECT_EQ(m_host.doc.IsModified(), modified);
        EXPECT_EQ(m_host.doc.GetPathName(), "");
    }
    EXPECT_EQ(m_host.pauses, (std::vector<int>{50, 50}));
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(WholeDrawingTest, DataCheckStopsAtTheBusyMarkerOnceAndSaysWhenTheStartFails) {
    Put("watch.wch", "");
    m_commands.OnDataCheck(ID_DATA_CHECK);
    EXPECT_FALSE(Exists("watch.wch"));
    EXPECT_FALSE(Exists("tmp.drw"));
    EXPECT_TRUE(m_host.started.empty());
    EXPECT_TRUE(m_host.messages.empty());

    m_host.startWorks = false;
    m_commands.OnDataCheck(ID_DATA_CHECK);
    EXPECT_TRUE(Exists("tmp.drw"));
    EXPECT_EQ(m_host.messages, (std::vector<std::string>{"ｼｪﾙ処理ができません。"}));

    m_host.locked = true;
    m_host.started.clear();
    m_commands.OnDataCheck(ID_DATA_CHECK);
    EXPECT_TRUE(m_host.started.empty());
}

// --- Antenna wires -------------------------------------------------------------------------------

TEST_F(WholeDrawingTest, AntennaDeletionReportsSavesTheCopyAndStartsTheList) {
    Part({100, 100}, "R1");
    Wire({100, 100}, {100, 200});  // pin to nowhere
    Wire({300, 300}, {400, 300});  // both ends free
    SaveOriginal();
    const std::string originalBytes = Read("DRW/orig.drw");
    EXPECT_TRUE(m_commands.OnCommand(ID_DELETE_ANTENNA_WIRES));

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
    m_commands.OnDeleteAntennaWires(ID_DELETE_ANTENNA_WIRES);
    EXPECT_EQ(Read("antena.txt"),
              Cp932("\r\n【***保存先***】\r\n ") + m_folder + Cp932("DRW/削除.drw"));
    EXPECT_FALSE(Exists("DRW/削除.drw"));
    EXPECT_TRUE(m_host.started.empty());
    EXPECT_EQ(m_host.messages, (std::vector<std::string>{"アンテナ線はありませんでした。     "}));
    EXPECT_EQ(m_host.floatingEnded, 1);
}

TEST_F(WholeDrawingTest, AntennaDeletionCountsFloatingObjectsAndMakesTheDrawingFolder) {
    // The wire ends on a pin and on a junction that still floats: fixed first, nothing dangles.
    Part({100, 100}, "R1");
    Wire({100, 100}, {100, 200});
    auto j = std::make_unique<CQarnJunc>();
    j->SetP1({100, 200});
    ASSERT_TRUE(m_host.doc.AddData(std::move(j)));
    m_commands.OnDeleteAntennaWires(ID_DELETE_ANTENNA_WIRES);
    EXPECT_EQ(Live(QARN_WIRE).size(), 1u);
    EXPECT_EQ(Live(QARN_JUNC).size(), 1u);

    // Now it dangles: the folder "DRW" is made for the copy.
    Wire({500, 500}, {600, 500});
    ASSERT_FALSE(Exists("DRW"));
    m_commands.OnDeleteAntennaWires(ID_DELETE_ANTENNA_WIRES);
    EXPECT_TRUE(Exists("DRW/削除.drw"));
    EXPECT_EQ(Live(QARN_WIRE).size(), 1u);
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
    Put("board.ref", RefRecord("U1", "U7"));
    Put("board.SWP", "p U1, 3, 5\r\n");
    m_host.files = {m_folder + "board.swp", m_folder + "board.ref"};

    EXPECT_TRUE(m_commands.OnCommand(ids::ID_BACK_ANNOTATION));

    // The swap file was asked for again; the rename and swap are in the drawing's copy.
    EXPECT_EQ(m_host.dialogs.size(), 2u);
    EXPECT_EQ(m_host.doc.GetPathName(), m_folder + "DRW/backano.drw");
    EXPECT_EQ(m_host.doc.GetTitle(), "backano.drw");
    EXPECT_EQ(Read("DRW/orig.drw"), originalBytes);
    std::vector<std::string> refs;
    for (CQarnObj* p : Live(QARN_PART)) refs.push_back(*static_cast<CQarnPart*>(p)->GetRef());
    EXPECT_EQ(refs, (std::vector<std::string>{"U7", "R1"}));
    EXPECT_EQ(Read("tmp.pto99"), "U7 9999 9999\r\nU7 3 5\r\nU7 5 3\r\nR1 1 2\r\n");
    EXPECT_FALSE(Exists("tmp.bac"));
    EXPECT_FALSE(g_bBackAnnoPending);
    EXPECT_TRUE(g_bBackAnnotated);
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
    EXPECT_FALSE(g_bBackAnnotated);
    EXPECT_EQ(m_host.doc.GetPathName(), m_folder + "DRW/orig.drw");
}

}  // namespace
