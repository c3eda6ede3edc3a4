// A set of output files put in place together (a netlist, its companion and the parts file of
// the native netlist job), on a disk that stops after any one of its steps or on which any one
// step fails: the netlist holds its earlier bytes or the new ones and is never lost, and a
// companion that is there always belongs to the netlist beside it (earlier beside earlier, new
// beside new).
#include "nettools/core/outputfiles.h"

#include <gtest/gtest.h>

#include <map>

#include "outputgroups.h"
#include "platform/fs/wholefile.h"
#include "tests/common/diskfaults.h"
#include "testsupport.h"

namespace nettools::test {
namespace {

namespace fs = platform::fs;
using fs::EDiskStep;

// The netlist (the main file), its companion and the parts file, in the order of the job.
const std::vector<std::string> kNames = {"OUT/abc.net", "OUT/abc.nxt", "OUT/abc.netpart"};

std::string New(const std::string& name) {
    return "new " + name + "\r\n";
}

// What the output folder holds under the set's names before the files are put in place.
struct CStart {
    const char* what;
    std::vector<bool> earlier;  // for each of kNames: an earlier file is there
};
const CStart kStarts[] = {
    {"a whole earlier set", {true, true, true}},
    {"an earlier netlist and companion", {true, true, false}},
    {"an earlier netlist alone", {true, false, false}},
    {"companions without a netlist", {false, true, true}},
    {"nothing", {false, false, false}},
};

class OutputFilesTest : public ::testing::Test {
protected:
    void Prepare(const CStart& start) {
        host.messages.clear();
        // Temporaries that an earlier stopped run left would add steps of their own.
        fs::RemoveStaleTemporaries(folder / "OUT");
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (start.earlier[i]) {
                folder.Write(kNames[i], Earlier(kNames[i]));
            } else {
                fs::RemoveFile(folder / kNames[i]);
            }
        }
    }
    bool Put() {
        std::vector<COutputFile> files;
        for (const std::string& name : kNames) files.push_back({folder / name, New(name)});
        return PutInPlaceTogether(files, host);
    }
    // The rule for any moment: the netlist holds its earlier bytes or the new ones (it may be
    // missing only when there was none), and each companion is missing or of the netlist's
    // generation.
    void ExpectSound(const CStart& start, const std::string& what) const {
        std::map<std::string, std::string> fresh;
        for (const std::string& name : kNames) fresh[name] = New(name);
        ExpectSoundGroup(folder, kNames, fresh, start.earlier[0], what);
    }
    void ExpectAllNew(const std::string& what) const {
        for (const std::string& name : kNames) {
            EXPECT_EQ(folder.Read(name), New(name)) << what << ": " << name;
        }
    }
    std::size_t Temporaries() const { return SaveTemporaries(folder, {"OUT/"}).size(); }

    CTempProgramFolder folder;
    CRecordingHost host;
};

// Stopped after every step, from every start: the rule holds at each stop, and the run that is
// not stopped puts the whole new set in place. With a whole earlier set, the stops pass through
// both halfway states: the earlier netlist without companion and the new one without companion.
TEST_F(OutputFilesTest, AStopBetweenAnyTwoStepsNeverMixesEarlierAndNewFiles) {
    for (const CStart& start : kStarts) {
        Prepare(start);
        std::size_t steps = 0;
        {
            CDiskFaultPlan count;
            ASSERT_TRUE(Put()) << start.what;
            steps = count.Steps().size();
        }
        ExpectAllNew(start.what);
        EXPECT_TRUE(host.messages.empty()) << start.what;
        EXPECT_EQ(Temporaries(), 0u) << start.what;
        bool earlierAlone = false;
        bool newAlone = false;
        for (std::size_t stop = 0; stop <= steps; ++stop) {
            Prepare(start);
            {
                CDiskFaultPlan disk;
                disk.StopAfter(stop);
                (void)Put();
            }
            const std::string what =
                std::string(start.what) + ", stopped after step " + std::to_string(stop);
            ExpectSound(start, what);
            if (stop == steps) ExpectAllNew(what);
            const bool alone = folder.Read(kNames[1]) == "<missing>";
            earlierAlone |= alone && folder.Read(kNames[0]) == Earlier(kNames[0]);
            newAlone |= alone && folder.Read(kNames[0]) == New(kNames[0]);
        }
        if (start.earlier[0] && start.earlier[1]) {
            EXPECT_TRUE(earlierAlone && newAlone) << start.what;
        }
    }
}

// Any one step that fails, from every start: the message names the file (with the reason where
// the disk is at fault), the rule holds, and no temporary is left. A failed write leaves every
// name as it was.
TEST_F(OutputFilesTest, AnyOneFailingStepIsToldAndNeverMixes) {
    for (const CStart& start : kStarts) {
        for (const EDiskStep step : {EDiskStep::Write, EDiskStep::Remove, EDiskStep::Rename}) {
            for (std::size_t i = 0; i < kNames.size(); ++i) {
                // Only earlier companions are removed.
                if (step == EDiskStep::Remove && (i == 0 || !start.earlier[i])) continue;
                const std::string what = std::string(start.what) + ", step " +
                                         std::to_string(static_cast<int>(step)) + " on " +
                                         kNames[i];
                Prepare(start);
                bool put = true;
                {
                    CDiskFaultPlan disk;
                    disk.Fail(step, folder / kNames[i]);
                    put = Put();
                }
                EXPECT_FALSE(put) << what;
                // A write the disk does not take says why; a removal or a rename refused is the
                // file's.
                const std::string reason =
                    step == EDiskStep::Write ? "(ディスクに空きがありません)" : "";
                EXPECT_EQ(host.messages,
                          std::vector<std::string>{
                              msg::Format(msg::kWriteFailed, folder / kNames[i]) + reason})
                    << what;
                ExpectSound(start, what);
                if (step == EDiskStep::Write) {
                    for (std::size_t j = 0; j < kNames.size(); ++j) {
                        EXPECT_EQ(folder.Read(kNames[j]),
                                  start.earlier[j] ? Earlier(kNames[j]) : "<missing>")
                            << what << ": " << kNames[j];
                    }
                }
                EXPECT_EQ(Temporaries(), 0u) << what;
            }
        }
    }
}

}  // namespace
}  // namespace nettools::test
