// The sample drawing of a fresh program folder (data/DRW/sample.drw): the editor opens it
// without a message with every part bound and its numbering tables in place, and the net
// programs turn its hand-over file into the netlists checked in under tests/fixtures/data,
// reviewed net by net and pin by pin. That it is what its generator writes is shown in
// tests/tools/mksample.
#include <gtest/gtest.h>

#include <QPushButton>
#include <map>
#include <string>
#include <vector>

#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "nettools/check/datacheckdlg.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"
#include "samplefolder.h"
#include "tests/common/fakedocservices.h"
#include "tests/common/shownmessages.h"
#include "tests/nettools/programrun.h"

namespace {

using nettools::test::CrLf;
using platform::text::Sjis;

using tests::Golden;

// A program folder as a fresh installation has it (the ten libraries, the sample in DRW), the
// editor's library table loaded the way its first start loads it, and the sample opened.
class SampleDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(tests::InstallSample(folder));
        platform::Profile profile(folder / "Tebrix_Drafter.INI");
        ASSERT_EQ(LoadLibraries(&services.Messages(), profile), 1);
        ASSERT_TRUE(doc.OnOpenDocument(folder / "DRW/sample.drw"));
    }
    void TearDown() override {
        doc.OnCloseDocument();
        FreeLibraries();
    }

    // The hand-over file the editor writes for the other programs (samplefolder.h).
    void WriteHandOver() { tests::WriteHandOver(doc, folder); }

    // Runs a net program that works at once on the hand-over file of the sample, as the editor
    // starts it (the drawing's title in "cmpname.txt"); its data check must find nothing.
    void RunNetProgram(const std::string& program, const char* viewer) {
        WriteHandOver();
        ASSERT_TRUE(folder.AddProgram(program)) << program;
        for (const char* name : {viewer, "list"}) nettools::test::InstallStandIn(folder, name);
        folder.Write("cmpname.txt", "sample.drw");
        EXPECT_EQ(nettools::test::RunProgram(folder, program), 0);
        EXPECT_EQ(folder.Read("work/list.txt"), CrLf("\n\n\n\n" + Sjis("データチェック結果 OK.")));
    }

    nettools::test::CTempProgramFolder folder;
    // The editor's drawings, with their messages recorded.
    CFakeDocServices services{PlacedPartKind()};
    CQarnDoc doc{services};
};

// Every object of the description comes back, on its page, every part bound to its library
// entry and the power symbols without references.
TEST_F(SampleDrawingTest, OpensInTheEditorWithEveryPartBound) {
    EXPECT_EQ(services.messages, std::vector<std::string>{});
    EXPECT_EQ(doc.GetMissingPartCount(), 0);
    std::map<std::pair<int, int>, int> kinds;  // (page, kind) -> count
    auto count = [&](int page, int kind) { return kinds[{page, kind}]; };
    int parts = 0, unnamed = 0;
    for (const auto& obj : *doc.GetDataList(0)) {
        ++kinds[{obj->GetLayer() + 1, obj->GetType()}];
        if (auto* part = dynamic_cast<const CQarnPart*>(obj.get())) {
            EXPECT_TRUE(part->IsValid());
            ++parts;
            unnamed += !part->GetRef() || part->GetRef()->empty();
        }
    }
    // Counted in tools/mksample/sample.txt: page 1 has 14 parts and 16 power symbols, page 2
    // 9 parts (three of them U3) and 8 power symbols.
    EXPECT_EQ(parts, 14 + 16 + 9 + 8);
    EXPECT_EQ(unnamed, 16 + 8);
    EXPECT_EQ(count(1, QARN_JUNC), 9);
    EXPECT_EQ(count(2, QARN_JUNC), 3);
    EXPECT_EQ(count(1, QARN_TAG), 2);
    EXPECT_EQ(count(2, QARN_TAG), 2);
    EXPECT_EQ(count(1, QARN_LABEL), 1);
    EXPECT_EQ(count(2, QARN_LABEL), 2);
}

// The drawing keeps its numbering tables: a part placed next gets a reference the drawing does
// not use yet. The flip-flops of U3 are both used, so a 74HC74 starts a new package: U4, which
// the supply part took when it was placed but gave up when its reference was set to U3.
TEST_F(SampleDrawingTest, NumbersTheNextPartsAfterItsOwn) {
    auto place = [&](const char* name) {
        CPartNumbering& numbering = PartNumbering(doc);
        numbering.ClearRowPending();
        auto part = std::make_unique<CQarnPart>();
        part->BindPartIndex(FindPart(name), numbering);
        part->SetP1({900, 700});
        const std::string label =
            (part->GetRef() ? *part->GetRef() : "") + "/" + std::to_string(part->GetBlock());
        EXPECT_TRUE(doc.AddData(std::move(part)));
        doc.SetTmpModified();
        numbering.RequestCommit();
        numbering.Commit(true);  // placed with the part tool
        doc.FixTmpData();
        return label;
    };
    EXPECT_EQ(place("R"), "R7/0");
    EXPECT_EQ(place("C"), "C7/0");
    EXPECT_EQ(place("LED"), "D4/0");
    EXPECT_EQ(place("74HC74"), "U4/0");
    EXPECT_EQ(place("74HC74"), "U4/1");
    EXPECT_EQ(place("GND"), "/0");
}

// Tebrix_WireA2 on the sample: a clean data check and the Mentor-style netlist.
TEST_F(SampleDrawingTest, GivesTheMentorNetlist) {
    RunNetProgram("Tebrix_WireA2", "netlist");
    EXPECT_EQ(folder.Read("OUT/abc.net"), Golden("sample-mentor.net"));
}

// Tebrix_WireT2 on the sample: a clean data check and the Telesis-style netlist, named after
// the drawing.
TEST_F(SampleDrawingTest, GivesTheTelesisNetlist) {
    RunNetProgram("Tebrix_WireT2", "viewtel");
    EXPECT_EQ(folder.Read("OUT/sample.net"), Golden("sample-telesis.net"));
}

// Tebrix_WireB2 on the sample: the text companion "OUT/abc.nxt" holds the intermediate net
// section, one line per pin in the order traced (the Telesis netlist's order); the native
// netlist "OUT/abc.net" one 96-byte record per line of it after a header record, the power
// class from the net name (no "netoption.txt": multilayer codes, 10 for +12V and +5V, which
// the power-symbol library names with "+" and "V", 40 for GND, 0 for the rest).
TEST_F(SampleDrawingTest, GivesTheNativeNetlist) {
    RunNetProgram("Tebrix_WireB2", "wireshow");
    const std::string nxt = folder.Read("OUT/abc.nxt");
    EXPECT_EQ(nxt, Golden("sample-native.nxt"));
    const std::vector<std::string> lines = platform::fs::SplitLines(nxt);
    const std::string net = folder.Read("OUT/abc.net");
    ASSERT_EQ(net.size(), 96 * (lines.size() + 1));
    auto field = [](const std::string& record, std::size_t at, std::size_t width) {
        const std::string f = record.substr(at, width);
        return f.substr(0, f.find('\0'));
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const std::string record = net.substr(96 * (i + 1), 96);
        const std::string name = lines[i].substr(0, lines[i].find(' '));
        const int power = name == "GND" ? 40 : (name == "+5V" || name == "+12V") ? 10 : 0;
        EXPECT_EQ(record.substr(0, 4), std::string({1, 6, static_cast<char>(power), 0}));
        EXPECT_EQ(field(record, 16, 16) + " " + field(record, 32, 16) + " " + field(record, 68, 8),
                  lines[i]);
    }
}

// Tebrix_Verify on the sample, its dialog offscreen and unattended as the program shows it:
// Execute checks the hand-over file and finds nothing. The report of a clean check is the empty
// lines of its first tracing call (its opening line, the line after the free-pin section, the
// data-error list's two and the line that closes the list) and the driver's empty line before
// "データチェック結果 OK."; then `list` shows it and the program ends.
TEST_F(SampleDrawingTest, PassesTheDrawingCheck) {
    WriteHandOver();
    nettools::test::InstallStandIn(folder, "list");
    platform::Profile settings(folder / "Tebrix_PartNet.INI");
    nettools::CDataCheckDlg dialog(nettools::g_Verify, settings);
    ASSERT_FALSE(dialog.Start());  // it waits for Execute
    auto* execute = dialog.findChild<QPushButton*>("1");
    ASSERT_NE(execute, nullptr);
    testing::internal::CaptureStderr();
    execute->click();
    EXPECT_EQ(tests::ShownMessages(testing::internal::GetCapturedStderr()),
              "message: ﾃﾞｰﾀﾁｪｯｸ処理が終了しました。\\n\\nﾃﾞｰﾀﾁｪｯｸ結果ﾘｽﾄ　を表示します。   \n");
    EXPECT_TRUE(dialog.Ended());
    EXPECT_EQ(dialog.ExitCode(), 0);
    EXPECT_EQ(folder.Read("work/list.txt"), CrLf("\n\n\n\n\n\n" + Sjis("データチェック結果 OK.")));
    EXPECT_EQ(nettools::test::StartedRecord(folder), "list\n");
    EXPECT_EQ(folder.Read("watch.wch"), "<missing>");
}

}  // namespace
