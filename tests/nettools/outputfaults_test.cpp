// The jobs of every program on a disk that fails, through the file services' fault seam: a write
// that fails is told with the write-failure message naming the file, the job ends without its
// closing message or viewer, and no final name is left with a partial or intermediate file. A
// program stopped after any step leaves each final name with its earlier bytes or the complete
// new ones (or nothing, when there were none), and never a companion beside a netlist it does
// not belong to. A hand-over drawing that is not a regular file is refused with the
// read-failure message, and options that cannot be saved stop the job with the write-failure
// message naming the settings file.
#include <sys/stat.h>

#include <functional>
#include <map>
#include <set>

#include "mentordrawing.h"
#include "nettools/check/checkjob.h"
#include "nettools/core/mentorjob.h"
#include "nettools/native/nativejob.h"
#include "nettools/partslist/partslistjob.h"
#include "nettools/telesis/telesisjob.h"
#include "outputgroups.h"
#include "partsdrawing.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/wholefile.h"
#include "telesisdrawing.h"
#include "tests/common/diskfaults.h"
// After partsdrawing.h and telesisdrawing.h: it defines helpers those do not.
#include "nativedrawing.h"

namespace nettools::test {
namespace {

namespace fs = platform::fs;

const CNetBuildSettings kMentor{ECodeGeneration::A, ELibraryFailure::Stop, true};
const CNetBuildSettings kNative{ECodeGeneration::B, ELibraryFailure::KeepEmpty, true};
const CNetBuildSettings kTelesis{ECodeGeneration::B, ELibraryFailure::Stop, false};
const CNetBuildSettings kPartsList{ECodeGeneration::A, ELibraryFailure::KeepEmpty, true};

// One job of a program, run in-process on a program folder prepared for it.
struct CJob {
    const char* program;
    std::function<void(const CTempProgramFolder&)> prepare;  // libraries and drawing
    std::function<bool(CNetToolHost&)> run;                  // true when it completed
    bool asks;  // its existence test finds the earlier output and asks to overwrite it
    // The files the job writes, in the order in which they are put in place; the files of one
    // group are put in place together, the first being the group's main file and the others
    // its companions (nettools/core/outputfiles.h). Names of `work` are the job's work files,
    // which it removes again; every other name is a final name.
    std::vector<std::vector<std::string>> groups;
    std::vector<std::string> work{};
    // Final names that the job never writes (a report that a later program writes).
    std::vector<std::string> untouched{};
    // Final names that the job removes when it fails (an earlier report not to be shown as
    // this drawing's).
    std::vector<std::string> goneOnFailure{};
    // The file a failure of a file of the job's own names: the output the user knows, which the
    // work file becomes, or which `riziv` makes of the parts file.
    std::map<std::string, std::string> named{};
};

bool MentorJob(CNetToolHost& host, bool atStart) {
    CNetToolDlgState state;
    state.output.text = "abc.net";
    return RunMentorJob(state, atStart, kMentor, host) == EJobEnd::Completed;
}

void PrepareMentor(const CTempProgramFolder& folder) {
    WriteLibrary(folder, "t.LB3", kTestLibrary);
    folder.Write("tmp.drw", MentorDrawing());
}

void PrepareNative(const CTempProgramFolder& folder) {
    WriteNativeLibraries(folder);
    folder.Write("tmp.drw", NativeDrawing());
    folder.Write("tmp.pto99", "J10 1 2\r\n");
}

void PrepareTelesis(const CTempProgramFolder& folder) {
    WriteLibrary(folder, "t.LB3", kTelesisLibrary);
    folder.Write("tmp.drw", TelesisDrawing());
    folder.Write("tmp.pto99", TelesisPinTable());
}

void PrepareParts(const CTempProgramFolder& folder) {
    WriteLibrary(folder, "p.LB3", kPartsLibrary);
    folder.Write("tmp.drw", PartsDrawing());
}

const std::vector<CJob>& Jobs() {
    static const std::vector<CJob> jobs = {
        {"Tebrix_WireA2",
         PrepareMentor,
         [](CNetToolHost& host) { return MentorJob(host, true); },
         true,
         {{"work/list.txt"}, {"OUT/abc.f"}, {"OUT/abc.net", "OUT/abc.netpart"}, {"buhind.tmp"}},
         {"OUT/abc.f", "OUT/abc.netpart", "OUT/abc.net2"},
         {},
         {},
         {{"OUT/abc.f", "OUT/abc.net"}, {"OUT/abc.netpart", "OUT/abc.net"}}},
        {"Tebrix_WireA",
         PrepareMentor,
         [](CNetToolHost& host) { return MentorJob(host, false); },
         true,
         {{"work/list.txt"}, {"OUT/abc.f"}, {"OUT/abc.net", "OUT/abc.netpart"}, {"buhind.tmp"}},
         {"OUT/abc.f", "OUT/abc.netpart", "OUT/abc.net2"},
         {},
         {},
         {{"OUT/abc.f", "OUT/abc.net"}, {"OUT/abc.netpart", "OUT/abc.net"}}},
        {"Tebrix_WireB2",
         PrepareNative,
         [](CNetToolHost& host) { return RunNativeJobAtOnce(kNative, host) == EJobEnd::Completed; },
         false,
         {{"work/list.txt"},
          {"OUT/abc.f"},
          {"OUT/abc.net", "OUT/abc.nxt", "OUT/abc.netpart"},
          {"buhind.tmp"}},
         {"OUT/abc.f", "OUT/abc.netpart"},
         {},
         {},
         {{"OUT/abc.f", "OUT/abc.net"}, {"OUT/abc.netpart", "OUT/abc.net"}}},
        {"Tebrix_WireB",
         PrepareNative,
         [](CNetToolHost& host) {
             CNetToolDlgState state;
             state.output.text = "abc";
             state.usePwrSym = true;
             return RunNativeJob(state, kNative, host) == EJobEnd::Completed;
         },
         true,
         {{"work/list.txt"},
          {"OUT/abc.f"},
          {"OUT/abc.net", "OUT/abc.nxt", "OUT/abc.netpart"},
          {"buhind.tmp"}},
         {"OUT/abc.f", "OUT/abc.netpart"},
         {},
         {},
         {{"OUT/abc.f", "OUT/abc.net"}, {"OUT/abc.netpart", "OUT/abc.net"}}},
        {"Tebrix_WireT2",
         PrepareTelesis,
         [](CNetToolHost& host) {
             CNetToolDlgState state;
             state.output.text = "abc";
             state.usePwrSym = true;
             return RunTelesisJob(state, kTelesis, host) == EJobEnd::Completed;
         },
         true,
         {{"work/list.txt"}, {"OUT/abc.net"}, {"buhind.tmp"}},
         {}},
        {"Tebrix_Bom2",
         PrepareParts,
         [](CNetToolHost& host) {
             return RunPartsListAtOnce(kPartsList, host) == EPartsListEnd::Completed;
         },
         false,
         {{"OUT/abc.f"}, {"OUT/abc.partpart"}, {"buhind.tmp"}},
         {"OUT/abc.f"},
         {"OUT/abc.part"},
         {},
         {{"OUT/abc.f", "OUT/abc.part"}, {"OUT/abc.partpart", "OUT/abc.part"}}},
        // Its nets file "OUT/abc.partnet" is always empty: no full disk can fail it.
        {"Tebrix_Bom",
         PrepareParts,
         [](CNetToolHost& host) {
             CNetToolDlgState state;
             state.output.text = "abc";
             return RunPartsListJob(state, kPartsList, host) == EPartsListEnd::Completed;
         },
         true,
         {{"OUT/abc.f"}, {"OUT/abc.partpart"}, {"buhind.tmp"}},
         {"OUT/abc.f", "OUT/abc.partnet"},
         {"OUT/abc.part"},
         {},
         {{"OUT/abc.f", "OUT/abc.part"},
          {"OUT/abc.partpart", "OUT/abc.part"},
          {"OUT/abc.partnet", "OUT/abc.part"}}},
        {"Tebrix_Verify",
         PrepareMentor,
         [](CNetToolHost& host) {
             CNetToolDlgState state;
             return RunCheckJob(state, host) == EJobEnd::Completed;
         },
         false,
         {{"work/list.txt"}},
         {},
         {},
         {"work/list.txt"}},
    };
    return jobs;
}

bool IsWork(const CJob& job, const std::string& name) {
    return std::find(job.work.begin(), job.work.end(), name) != job.work.end();
}

// The file a failure of `name` names.
std::string Named(const CJob& job, const std::string& name) {
    const auto it = job.named.find(name);
    return it == job.named.end() ? name : it->second;
}

// The final names of a job: what it writes and keeps, and what it must leave alone.
std::vector<std::string> FinalNames(const CJob& job) {
    std::vector<std::string> finals;
    for (const auto& group : job.groups) {
        for (const std::string& name : group) {
            if (!IsWork(job, name)) finals.push_back(name);
        }
    }
    finals.insert(finals.end(), job.untouched.begin(), job.untouched.end());
    return finals;
}

// A program folder prepared for a job, every final name holding its earlier bytes.
class CJobFolder {
public:
    explicit CJobFolder(const CJob& job) : m_job(job) {
        job.prepare(folder);
        Reset();
    }
    // Every final name with its earlier bytes, or with `earlier` false without any file.
    void Reset(bool earlier = true) {
        for (const std::string& name : FinalNames(m_job)) {
            if (earlier) {
                folder.Write(name, Earlier(name));
            } else {
                fs::RemoveFile(folder / name);
            }
        }
        for (const std::string& name : m_job.work) fs::RemoveFile(folder / name);
        fs::RemoveFile(folder / "watch.wch");
        // Temporaries that an earlier stopped run left would add steps of their own.
        for (const char* sub : {"", "OUT/", "work/"}) fs::RemoveStaleTemporaries(folder / sub);
    }
    // The final names' bytes after a run.
    std::map<std::string, std::string> Finals() const {
        std::map<std::string, std::string> now;
        for (const std::string& name : FinalNames(m_job)) now[name] = folder.Read(name);
        return now;
    }
    // Names of temporaries of whole-file writes left in the folders the jobs write.
    std::vector<std::string> Temporaries() const {
        return SaveTemporaries(folder, {"", "OUT/", "work/"});
    }

    CTempProgramFolder folder;

private:
    const CJob& m_job;
};

std::vector<std::string> Expected(const CJob& job, std::string_view last) {
    std::vector<std::string> messages;
    if (job.asks) messages.emplace_back(msg::kOverwrite);
    messages.emplace_back(last);
    return messages;
}

// Table: every job x every file it writes. The write fails (the disk is full): the message names
// the file as the user knows it (a work file by the output it becomes) and why, the job does not
// complete, starts no program, and the final names put in place before the failing file hold the
// new bytes while the others keep their earlier bytes. Work files and temporaries are gone.
TEST(OutputFaultsTest, AFailedWriteIsToldAndLeavesNoPartialOutput) {
    for (const CJob& job : Jobs()) {
        CJobFolder jobFolder(job);
        const CTempProgramFolder& folder = jobFolder.folder;
        CRecordingHost clean;
        ASSERT_TRUE(job.run(clean)) << job.program;
        const std::map<std::string, std::string> fresh = jobFolder.Finals();
        for (std::size_t g = 0; g < job.groups.size(); ++g) {
            for (const std::string& failing : job.groups[g]) {
                const std::string what = std::string(job.program) + ", " + failing;
                jobFolder.Reset();
                CRecordingHost host;
                bool completed = true;
                {
                    CDiskFaultPlan disk;
                    disk.Fail(fs::EDiskStep::Write, folder / failing);
                    completed = job.run(host);
                }
                EXPECT_FALSE(completed) << what;
                EXPECT_EQ(host.messages, Expected(job, msg::Format(msg::kWriteFailed,
                                                                   folder / Named(job, failing)) +
                                                           "(ディスクに空きがありません)"))
                    << what;
                EXPECT_TRUE(host.started.empty()) << what;
                const std::map<std::string, std::string> now = jobFolder.Finals();
                for (std::size_t h = 0; h < job.groups.size(); ++h) {
                    for (const std::string& name : job.groups[h]) {
                        if (IsWork(job, name)) {
                            EXPECT_EQ(folder.Read(name), "<missing>") << what << ": " << name;
                            continue;
                        }
                        const bool gone =
                            std::find(job.goneOnFailure.begin(), job.goneOnFailure.end(), name) !=
                            job.goneOnFailure.end();
                        const std::string expected = h < g  ? fresh.at(name)
                                                     : gone ? "<missing>"
                                                            : Earlier(name);
                        EXPECT_EQ(now.at(name), expected) << what << ": " << name;
                    }
                }
                for (const std::string& name : job.untouched) {
                    EXPECT_EQ(now.at(name), Earlier(name)) << what << ": " << name;
                }
                EXPECT_TRUE(jobFolder.Temporaries().empty()) << what;
                EXPECT_EQ(folder.Read("watch.wch"), "<missing>") << what;
            }
        }
    }
}

// The output folder full from its first byte: whichever file of "OUT" comes first is named, with
// the reason, and every final name in "OUT" keeps its earlier bytes.
TEST(OutputFaultsTest, AFullOutputFolder) {
    for (const CJob& job : Jobs()) {
        if (job.groups.size() == 1) continue;  // the check writes nothing into "OUT"
        CJobFolder jobFolder(job);
        const CTempProgramFolder& folder = jobFolder.folder;
        CRecordingHost host;
        bool completed = true;
        {
            CDiskFaultPlan disk;
            disk.Full(folder / "OUT");
            completed = job.run(host);
        }
        EXPECT_FALSE(completed) << job.program;
        ASSERT_FALSE(host.messages.empty()) << job.program;
        const std::string& told = host.messages.back();
        // "ﾌｧｲﾙ <folder>/OUT/<name>の書き込みに失敗しました(ディスクに空きがありません)"
        const std::string head = "ﾌｧｲﾙ " + (folder / "OUT/");
        const std::string tail = "の書き込みに失敗しました(ディスクに空きがありません)";
        EXPECT_EQ(told.substr(0, head.size()), head) << job.program << ": " << told;
        EXPECT_TRUE(told.size() > head.size() + tail.size() &&
                    told.compare(told.size() - tail.size(), tail.size(), tail) == 0)
            << job.program << ": " << told;
        EXPECT_TRUE(host.started.empty()) << job.program;
        for (const auto& [name, bytes] : jobFolder.Finals()) {
            if (name.rfind("OUT/", 0) == 0) {
                EXPECT_EQ(bytes, Earlier(name)) << job.program << ": " << name;
            }
        }
        EXPECT_TRUE(jobFolder.Temporaries().empty()) << job.program;
    }
}

// The rule for any moment of a job, for each of its groups (outputgroups.h), the work files left
// out; names that the job leaves to other programs are as they were.
void ExpectSoundOutputs(const CJob& job, const CJobFolder& jobFolder,
                        const std::map<std::string, std::string>& fresh, bool earlier,
                        const std::string& what) {
    for (const auto& group : job.groups) {
        std::vector<std::string> finals;
        for (const std::string& name : group) {
            if (!IsWork(job, name)) finals.push_back(name);
        }
        ExpectSoundGroup(jobFolder.folder, finals, fresh, earlier, what);
    }
    for (const std::string& name : job.untouched) {
        EXPECT_EQ(jobFolder.folder.Read(name), earlier ? Earlier(name) : "<missing>")
            << what << ": " << name;
    }
}

// A program stopped after any one of its steps on the disk, with earlier outputs and without:
// the rule above holds, so no final name holds an intermediate form or an empty file, and a
// companion never stands beside a netlist it does not belong to; the run that is not stopped
// leaves every final name with its new bytes.
TEST(OutputFaultsTest, AStopAtAnyStepLeavesEarlierOrCompleteOutputs) {
    for (const CJob& job : Jobs()) {
        CJobFolder jobFolder(job);
        CRecordingHost clean;
        ASSERT_TRUE(job.run(clean)) << job.program;  // leaves the files a first run makes
        const std::map<std::string, std::string> fresh = jobFolder.Finals();
        for (const bool earlier : {true, false}) {
            std::size_t steps = 0;
            {
                jobFolder.Reset(earlier);
                CRecordingHost host;
                CDiskFaultPlan count;
                ASSERT_TRUE(job.run(host)) << job.program;
                steps = count.Steps().size();
            }
            for (std::size_t stop = 0; stop <= steps; ++stop) {
                jobFolder.Reset(earlier);
                {
                    CRecordingHost host;
                    CDiskFaultPlan disk;
                    disk.StopAfter(stop);
                    (void)job.run(host);
                }
                const std::string what = std::string(job.program) +
                                         (earlier ? "" : " without earlier outputs") +
                                         " stopped after step " + std::to_string(stop);
                ExpectSoundOutputs(job, jobFolder, fresh, earlier, what);
                if (stop == steps) {
                    for (const auto& [name, bytes] : jobFolder.Finals()) {
                        const bool untouched = std::find(job.untouched.begin(), job.untouched.end(),
                                                         name) != job.untouched.end();
                        EXPECT_EQ(bytes, untouched && !earlier ? "<missing>" : fresh.at(name))
                            << what << ": " << name;
                    }
                }
            }
        }
    }
}

// Without earlier outputs, a drawing that cannot be read: while the failure's message is up (a
// moment at which the program may be stopped from outside) no final name of the job holds a
// file, nor does any afterwards; the output folder stays empty.
TEST(OutputFaultsTest, NothingStandsUnderAFinalNameWhileAFailureIsTold) {
    class CWatchingHost : public CRecordingHost {
    public:
        std::function<void()> onMessage;
        Answer Message(std::string_view text, Icon icon, Buttons buttons) override {
            onMessage();
            return CRecordingHost::Message(text, icon, buttons);
        }
    };
    for (const CJob& job : Jobs()) {
        CJobFolder jobFolder(job);
        const CTempProgramFolder& folder = jobFolder.folder;
        jobFolder.Reset(false);
        ASSERT_TRUE(fs::RemoveFile(folder / "tmp.drw"));
        ASSERT_EQ(mkfifo((folder / "tmp.drw").c_str(), 0600), 0);
        CWatchingHost host;
        std::vector<std::string> standing;
        host.onMessage = [&] {
            for (const std::string& name : FinalNames(job)) {
                if (folder.Read(name) != "<missing>") standing.push_back(name);
            }
        };
        EXPECT_FALSE(job.run(host)) << job.program;
        EXPECT_EQ(host.messages,
                  std::vector<std::string>{platform::fs::LoadFailedMessage(folder / "tmp.drw")})
            << job.program;
        EXPECT_EQ(standing, std::vector<std::string>{}) << job.program;
        for (const auto& [name, bytes] : jobFolder.Finals()) {
            EXPECT_EQ(bytes, "<missing>") << job.program << ": " << name;
        }
        EXPECT_EQ(fs::ListFolder(folder / "OUT"), std::vector<std::string>{}) << job.program;
    }
}

// "tmp.drw" that is a FIFO: refused at once with the read-failure message naming it; nothing
// is written under a final name and nothing is started.
TEST(OutputFaultsTest, AFifoDrawingIsRefusedWithTheReadFailure) {
    for (const CJob& job : Jobs()) {
        CJobFolder jobFolder(job);
        const CTempProgramFolder& folder = jobFolder.folder;
        ASSERT_TRUE(fs::RemoveFile(folder / "tmp.drw"));
        ASSERT_EQ(mkfifo((folder / "tmp.drw").c_str(), 0600), 0);
        CRecordingHost host;
        EXPECT_FALSE(job.run(host)) << job.program;
        EXPECT_EQ(host.messages, Expected(job, platform::fs::LoadFailedMessage(folder / "tmp.drw")))
            << job.program;
        EXPECT_TRUE(host.started.empty()) << job.program;
        for (const auto& [name, bytes] : jobFolder.Finals()) {
            const bool gone = std::find(job.goneOnFailure.begin(), job.goneOnFailure.end(), name) !=
                              job.goneOnFailure.end();
            EXPECT_EQ(bytes, gone ? "<missing>" : Earlier(name)) << job.program << ": " << name;
        }
    }
}

// The busy marker "watch.wch" that cannot be made: the job says so and does nothing.
TEST(OutputFaultsTest, AMarkerThatCannotBeMadeStopsTheJob) {
    for (const CJob& job : Jobs()) {
        const std::string program = job.program;
        if (program != "Tebrix_WireB" && program != "Tebrix_WireT2" && program != "Tebrix_Verify")
            continue;
        CJobFolder jobFolder(job);
        const CTempProgramFolder& folder = jobFolder.folder;
        CRecordingHost host;
        bool completed = true;
        {
            CDiskFaultPlan disk;
            disk.Fail(fs::EDiskStep::Create, folder / "watch.wch");
            completed = job.run(host);
        }
        EXPECT_FALSE(completed) << program;
        EXPECT_EQ(host.messages,
                  std::vector<std::string>{msg::Format(msg::kOpenFailed, folder / "watch.wch")})
            << program;
        EXPECT_TRUE(host.started.empty()) << program;
        EXPECT_TRUE(host.settings.empty()) << program;
        for (const auto& [name, bytes] : jobFolder.Finals()) {
            EXPECT_EQ(bytes, Earlier(name)) << program << ": " << name;
        }
    }
}

// Options that cannot be saved in the settings file (no room for either, or for one of the two):
// both go in one write, so none is saved; the write-failure message names the settings file with
// the reason the settings give, and the job stops there, before it builds or writes anything. It
// does not complete, starts nothing, and every final name keeps its earlier bytes (the check
// removes its earlier report, as on every check that cannot run).
TEST(OutputFaultsTest, OptionsThatCannotBeSavedStopTheJob) {
    const std::set<std::string> saving = {"Tebrix_WireA2", "Tebrix_WireA", "Tebrix_WireB",
                                          "Tebrix_WireT2", "Tebrix_Bom",   "Tebrix_Verify"};
    for (const CJob& job : Jobs()) {
        if (!saving.count(job.program)) continue;
        for (const std::size_t room : {0u, 1u}) {
            const std::string what =
                std::string(job.program) + ", room for " + std::to_string(room) + " setting(s)";
            CJobFolder jobFolder(job);
            const CTempProgramFolder& folder = jobFolder.folder;
            CRecordingHost host;
            host.settingsRoom = room;
            host.settingsPath = folder / "Tebrix_PartNet.INI";
            host.settingsReason = "ディスクに空きがありません";
            EXPECT_FALSE(job.run(host)) << what;
            EXPECT_EQ(host.messages,
                      Expected(job, msg::Format(msg::kWriteFailed, folder / "Tebrix_PartNet.INI") +
                                        "(ディスクに空きがありません)"))
                << what;
            EXPECT_TRUE(host.settings.empty()) << what;
            EXPECT_TRUE(host.started.empty()) << what;
            for (const auto& [name, bytes] : jobFolder.Finals()) {
                const bool gone = std::find(job.goneOnFailure.begin(), job.goneOnFailure.end(),
                                            name) != job.goneOnFailure.end();
                EXPECT_EQ(bytes, gone ? "<missing>" : Earlier(name)) << what << ": " << name;
            }
            for (const std::string& name : job.work) {
                EXPECT_EQ(folder.Read(name), "<missing>") << what << ": " << name;
            }
            EXPECT_TRUE(jobFolder.Temporaries().empty()) << what;
            EXPECT_EQ(folder.Read("watch.wch"), "<missing>") << what;
        }
    }
}

}  // namespace
}  // namespace nettools::test
