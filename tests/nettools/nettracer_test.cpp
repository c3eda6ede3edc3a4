/*
 * Tests of the net tracer: CheckSignalName judges a name against the followed and pending lists
 * and writes conflict lines to a check report, ResetNetLists empties the tracer's lists, and
 * ExtractNet traces a net from a seed pin across the drawing's wires. Each test fills the tracer's
 * lists directly, then reads the report file and compares it with the expected text after Sjis and
 * CrLf conversion.
 */
#include "nettools/core/nettracer.h"

#include <gtest/gtest.h>

#include "platform/text/cp932.h"
#include "testsupport.h"

namespace nettools::test {
namespace {

using platform::text::Sjis;

TEST(CheckSignalNameTest, NewNamesAgainstThePendingOnes) {
    CTempProgramFolder folder;
    const std::string line = "○信号名エラー　[信号名1] A [信号名2] ";
    struct Case {
        const char* what;
        std::vector<std::string> followed, pending;
        bool isNew;
        std::string report;
    } cases[] = {
        {"already followed", {"A"}, {"B"}, false, ""},
        {"conflicts with every pending name",
         {},
         {"B", "D"},
         true,
         "【***データチェックエラーリスト***】\n\n" + line + "B\n\n" + line + "D\n\n"},
        {"pending after a conflict",
         {},
         {"B", "A"},
         false,
         "【***データチェックエラーリスト***】\n\n" + line + "B\n\n"},
        {"a followed name is not a conflict", {"B"}, {}, true, ""},
    };
    for (const Case& c : cases) {
        // Removed before each case, so a case that reports nothing can expect "<missing>" rather
        // than the previous case's report.
        platform::fs::RemoveFile(folder / "work/list.txt");
        CNetTracer tracer;
        tracer.m_netNames = c.followed;
        // Assigned through iterators because the pending list is filled from the case's vector
        // rather than copied as one.
        tracer.m_pendingNames.assign(c.pending.begin(), c.pending.end());
        CCheckFlags flags;
        EXPECT_EQ(tracer.CheckSignalName("A", flags, CCheckReport(folder / "work/list.txt")),
                  c.isNew)
            << c.what;
        // One finding per call even when two pending names conflict and the report gets two lines,
        // as in the second case.
        EXPECT_EQ(flags.finding, c.report.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(flags.ok, 1) << c.what;
        EXPECT_EQ(folder.Read("work/list.txt"),
                  c.report.empty() ? "<missing>" : CrLf(Sjis(c.report)))
            << c.what;
    }
}

TEST(NetTracerTest, ResetEmptiesEveryList) {
    CNetTracer tracer;
    tracer.m_netNames = {"A"};
    tracer.m_pendingNames = {"B"};
    tracer.AddNetPin("U1", "1");
    tracer.m_visitedPoints = {{1, 2}};
    tracer.m_segmentQueue = {{{1, 2}, {3, 4}}};
    tracer.ResetNetLists();
    EXPECT_TRUE(tracer.m_netNames.empty() && tracer.m_pendingNames.empty() &&
                tracer.m_currentNetPins.empty() && tracer.m_visitedPoints.empty() &&
                tracer.m_segmentQueue.empty());
    // A point that was visited before the reset counts as new again, so the visited list is truly
    // cleared.
    EXPECT_TRUE(tracer.IsNewPoint({1, 2}));
}

// A seed pin carrying two names starts its net without a conflict between them; a wire taken
// by the first name that carries a third one conflicts with the name still pending.
TEST(NetTracerTest, SeedNamesAreTakenAsTheyAre) {
    CTempProgramFolder folder;
    CQarnData drawing, asDrawn;
    auto pin = std::make_unique<PinNode>();
    pin->m_ref = "U1";
    pin->m_pinNum = "1";
    pin->m_names = {"T1", "VCC"};
    drawing.m_pinNodes.push_back(std::move(pin));
    auto wire = std::make_unique<CQarnWire>();
    wire->SetEnds({100, 0}, {110, 0});
    wire->m_names = {"T1", "X"};
    drawing.m_wires.push_back(std::move(wire));
    CNetTracer tracer;
    CCheckFlags flags;
    const CCheckReport report(folder / "list.txt");
    ASSERT_TRUE(tracer.ExtractNet(drawing, asDrawn, true, report, flags));
    // The seed pin's names come first, in their own order, then X from the wire.
    EXPECT_EQ(tracer.m_netNames, (std::vector<std::string>{"T1", "VCC", "X"}));
    ASSERT_TRUE(report.Close());  // the report is put in place whole when closed
    // X's conflict is with VCC, the name still pending, not with T1, which the wire was taken by.
    EXPECT_EQ(folder.Read("list.txt"),
              CrLf(Sjis("\n\n\n【***データチェックエラーリスト***】\n\n"
                        "○信号名エラー　[信号名1] X [信号名2] VCC\n\n"
                        "○単一信号名エラー。このネットは出力されません。[参照名] U1 [ピン番] 1 "
                        "[XY座標] 0 0 [信号名] T1 [ページ] 1\n\n")));
    tracer.ResetNetLists();
    EXPECT_FALSE(tracer.ExtractNet(drawing, asDrawn, false, report, flags));
}

}  // namespace
}  // namespace nettools::test
