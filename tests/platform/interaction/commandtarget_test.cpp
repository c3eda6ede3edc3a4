// Command routing as both editors use it: a target's table finds an id or an id range and runs
// the handler with the id sent, an entry may have only a handler or only an update rule, and a
// chain offers a command to its targets in turn until one handles it, asks them for an item's
// state until one has a rule, and says whether any target would run a command.
#include "platform/interaction/commandtarget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A target whose table is that of a frame: a single command with its rule, a range of commands
// (the recent files) sharing one handler, a command without a rule (always enabled), and an
// item with a rule and no command (a status pane). Every handler and rule records what it did.
class CRecordingTarget : public CCommandTarget {
public:
    CRecordingTarget(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}

    bool OnCommand(int id) override { return Table().Dispatch(*this, id); }
    bool OnUpdateCommand(CCmdUI& ui) override { return Table().Update(*this, ui); }
    bool HasHandler(int id) const override { return Table().Has(id); }

    static constexpr int kSave = 100, kRecentFirst = 110, kRecentLast = 113, kAbout = 120,
                         kPane = 130;

private:
    static const CCommandTable<CRecordingTarget>& Table() {
        static const CCommandTable<CRecordingTarget> table{
            {kSave, kSave, &CRecordingTarget::OnSave, &CRecordingTarget::OnUpdateSave},
            {kRecentFirst, kRecentLast, &CRecordingTarget::OnRecent,
             &CRecordingTarget::OnUpdateRecent},
            {kAbout, kAbout, &CRecordingTarget::OnAbout, nullptr},
            {kPane, kPane, nullptr, &CRecordingTarget::OnUpdatePane},
            // Never reached: the first entry of an id decides.
            {kSave, kRecentLast, &CRecordingTarget::OnOther, &CRecordingTarget::OnUpdateOther},
        };
        return table;
    }
    void Log(const std::string& what, int id) {
        m_log.push_back(m_name + " " + what + " " + std::to_string(id));
    }
    void OnSave(int id) { Log("save", id); }
    void OnRecent(int id) { Log("recent", id); }
    void OnAbout(int id) { Log("about", id); }
    void OnOther(int id) { Log("other", id); }
    void OnUpdateSave(CCmdUI& ui) {
        Log("update save", ui.m_nID);
        ui.Enable(false);
    }
    void OnUpdateRecent(CCmdUI& ui) {
        Log("update recent", ui.m_nID);
        ui.SetText("file " + std::to_string(ui.m_nID - kRecentFirst + 1));
    }
    void OnUpdatePane(CCmdUI& ui) {
        Log("update pane", ui.m_nID);
        ui.SetCheck();
    }
    void OnUpdateOther(CCmdUI& ui) { Log("update other", ui.m_nID); }

    std::string m_name;
    std::vector<std::string>& m_log;
};

// A target that handles nothing and has no rule, as the view is for frame commands.
class CSilentTarget : public CCommandTarget {
public:
    explicit CSilentTarget(std::vector<std::string>& log) : m_log(log) {}
    bool OnCommand(int id) override {
        m_log.push_back("silent offered " + std::to_string(id));
        return false;
    }
    bool OnUpdateCommand(CCmdUI& ui) override {
        m_log.push_back("silent asked " + std::to_string(ui.m_nID));
        return false;
    }

private:
    std::vector<std::string>& m_log;
};

using Target = CRecordingTarget;

TEST(CommandRouting, ATableRunsTheFirstEntryOfAnIdWithTheIdSent) {
    const struct {
        int id;
        bool handled;
        bool has;
        std::vector<std::string> log;
    } cases[] = {
        {Target::kSave, true, true, {"frame save 100"}},
        {Target::kRecentFirst, true, true, {"frame recent 110"}},
        {Target::kRecentFirst + 2, true, true, {"frame recent 112"}},
        {Target::kRecentLast, true, true, {"frame recent 113"}},
        {Target::kRecentLast + 1, false, false, {}},
        {Target::kAbout, true, true, {"frame about 120"}},
        {Target::kPane, false, false, {}},  // a rule without a command runs nothing
        {Target::kSave - 1, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<std::string> log;
        Target frame("frame", log);
        EXPECT_EQ(frame.OnCommand(c.id), c.handled);
        EXPECT_EQ(frame.HasHandler(c.id), c.has);
        EXPECT_EQ(log, c.log);
    }
}

TEST(CommandRouting, ATableAppliesTheRuleOfTheIdOrNone) {
    const struct {
        int id;
        bool ruled;
        bool enabled;
        int check;
        std::optional<std::string> text;
        std::vector<std::string> log;
    } cases[] = {
        {Target::kSave, true, false, 0, std::nullopt, {"frame update save 100"}},
        {Target::kRecentFirst + 1, true, true, 0, "file 2", {"frame update recent 111"}},
        {Target::kPane, true, true, 1, std::nullopt, {"frame update pane 130"}},
        // A command without a rule, and an id the table does not know, keep the item as it was.
        {Target::kAbout, false, true, 0, std::nullopt, {}},
        {Target::kPane + 1, false, true, 0, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<std::string> log;
        Target frame("frame", log);
        CCmdUI ui;
        ui.m_nID = c.id;
        EXPECT_EQ(frame.OnUpdateCommand(ui), c.ruled);
        EXPECT_EQ(ui.m_bEnabled, c.enabled);
        EXPECT_EQ(ui.m_nCheck, c.check);
        EXPECT_EQ(ui.m_strText, c.text);
        EXPECT_EQ(log, c.log);
    }
}

// A command goes to the first target of the chain that handles it and to no other; a missing
// target (no active view) is passed over; a command nobody handles is not run.
TEST(CommandRouting, AChainOffersACommandInTurnUntilOneHandlesIt) {
    std::vector<std::string> log;
    CSilentTarget view(log);
    Target child("child", log), frame("main", log);

    EXPECT_TRUE(RouteCommand({nullptr, &view, &child, &frame}, Target::kSave));
    EXPECT_EQ(log, (std::vector<std::string>{"silent offered 100", "child save 100"}));

    log.clear();
    EXPECT_TRUE(RouteCommand({nullptr, &view, &frame}, Target::kRecentLast));
    EXPECT_EQ(log, (std::vector<std::string>{"silent offered 113", "main recent 113"}));

    log.clear();
    EXPECT_FALSE(RouteCommand({&view, nullptr, &child, &frame}, Target::kPane));
    EXPECT_EQ(log, (std::vector<std::string>{"silent offered 130"}));
}

// The first rule found decides the item: later targets are not asked; with no rule anywhere the
// item stays enabled, unchecked and with its own text.
TEST(CommandRouting, AChainAsksForAnItemsStateUntilOneHasARule) {
    std::vector<std::string> log;
    CSilentTarget view(log);
    Target child("child", log), frame("main", log);

    CCmdUI save;
    save.m_nID = Target::kSave;
    RouteUpdate({&view, nullptr, &child, &frame}, save);
    EXPECT_FALSE(save.m_bEnabled);
    EXPECT_EQ(log, (std::vector<std::string>{"silent asked 100", "child update save 100"}));

    log.clear();
    CCmdUI about;
    about.m_nID = Target::kAbout;
    RouteUpdate({&view, &child, &frame}, about);
    EXPECT_TRUE(about.m_bEnabled);
    EXPECT_EQ(about.m_nCheck, 0);
    EXPECT_EQ(about.m_strText, std::nullopt);
    EXPECT_EQ(log, (std::vector<std::string>{"silent asked 120"}));
}

// An item whose command no target of the chain would run is shown disabled: the chain says so
// without running anything. A target says it handles nothing unless it says otherwise.
TEST(CommandRouting, AChainSaysWhetherAnyTargetWouldRunACommand) {
    std::vector<std::string> log;
    CSilentTarget view(log);
    Target frame("main", log);
    EXPECT_TRUE(RouteHasHandler({&view, nullptr, &frame}, Target::kRecentFirst + 3));
    EXPECT_TRUE(RouteHasHandler({nullptr, &frame}, Target::kAbout));
    EXPECT_FALSE(RouteHasHandler({&view, &frame}, Target::kPane));
    EXPECT_FALSE(RouteHasHandler({&view, nullptr}, Target::kSave));
    EXPECT_EQ(log, std::vector<std::string>{});
}

}  // namespace
