#include "nettools/native/nativejob.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "nettools/core/mentorjob.h"
#include "nettools/core/nettoolhost.h"
#include "nettools/core/outputfiles.h"
#include "nettools/core/worksplit.h"
#include "nettools/native/netrecord.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/trace/trace.h"

namespace nettools {

namespace fs = platform::fs;

namespace {

// The files of one run, from the output name.
struct CNativeFiles {
    explicit CNativeFiles(const std::string& outputName)
        : output(outputName),
          work(ReplaceExtension(outputName, ".f")),
          parts(outputName + "part"),
          companion(ReplaceExtension(outputName, ".nxt")) {}

    std::string input = fs::InProgramFolder(kHandOverDrawing);
    std::string output, work, parts, companion;
    std::string report = fs::InProgramFolder(kListReport);
};

// How a run ends when its files may not be written (outputguard.h), after the message; none
// when they may.
std::optional<EJobEnd> EndUnlessAdmitted(const CNativeFiles& files, EOutputName name,
                                         CNetToolHost& host) {
    return nettools::EndUnlessAdmitted({files.output, files.work, files.parts, files.companion},
                                       NetJobOwnFiles(), host, name);
}

// What a run uses besides its files.
struct CNativeRun {
    CNativeFiles files;
    const CNetBuildSettings& settings;
    bool usePwrSym;
    CPowerCodes codes;
};

// Splits the intermediate file into the parts file and the companion and writes the binary
// netlist; the three are put in place together once all are written, the netlist first and its
// companion after it (outputfiles.h). False after a message: a netlist the format cannot hold
// (nothing is written; the earlier netlist and its companion are removed together) or a file
// that cannot be read or written.
bool Convert(const CNativeRun& run, CNetToolHost& host) {
    const CNativeFiles& files = run.files;
    const std::optional<CWorkSections> sections = ReadWorkFileOrSay(files.work, host);
    fs::RemoveFile(files.work);
    if (!sections) return false;

    CPowerNetClass powerClass(files.input, run.usePwrSym, run.settings.generation, host);
    std::vector<NetRecord> records;
    records.reserve(sections->nets.size());
    for (const std::string& line : sections->nets) {
        NetRecord record = SplitNetLine(line);
        record.m_powerClass = powerClass.Code(record.m_netName, run.codes);
        records.push_back(std::move(record));
    }
    if (const std::string refusal = NetRecordsRefusal(records); !refusal.empty()) {
        host.Message(refusal, Icon::Exclamation, Buttons::Ok);
        // The earlier netlist does not stay as if it were this drawing's, nor its companion
        // without it.
        RemoveTogether({files.output, files.companion});
        return false;
    }

    std::string bytes = EncodeHeaderRecord(records.size());
    bytes.reserve(kNetRecordSize * (records.size() + 1));
    for (const NetRecord& record : records) bytes += EncodeNetRecord(record);
    return PutInPlaceTogether({{files.output, std::move(bytes)},
                               {files.companion, JoinCrLfLines(sections->nets)},
                               {files.parts, JoinCrLfLines(sections->parts), files.output}},
                              host);
}

// After a converted netlist: the hand-over, the completion message and the viewer.
EJobEnd Finish(const CNativeFiles& files, CWaitCursor& wait, CNetToolHost& host) {
    const std::string handOverPath = fs::InProgramFolder(kResultHandOver);
    const auto handOver = fs::ToFilePath(files.companion);
    const bool handedOver = handOver && fs::WriteFile(handOverPath, *handOver + "\r\n");
    const int error = handOver ? errno : EILSEQ;
    wait.End();
    if (!handedOver) {
        host.Message(msg::WriteFailed(handOverPath, error), Icon::Exclamation, Buttons::Ok);
        return EJobEnd::BuilderFailed;
    }
    host.Message(msg::kNetCompleted, Icon::Information, Buttons::Ok);
    StartProgramOrSay(host, kWireShowProgram);
    host.Pause(1000);
    return EJobEnd::Completed;
}

// Builds, then ends by the builder's result and the ok flag.
EJobEnd BuildAndConvert(const CNativeRun& run, bool csvMode, CNetToolDlgState* state,
                        CNetToolHost& host) {
    const CNativeFiles& files = run.files;
    CWaitCursor wait(host);
    fs::MakeFolders(fs::InProgramFolder(kWorkFolder));
    int ok = 1;
    // The work file becomes the netlist: a failure of it names the netlist.
    const bool built = BuildNetList(files.input, files.work, run.settings, run.usePwrSym, csvMode,
                                    files.report, ok, host, files.output);
    if (state) {
        state->input.PushFront(files.input);
        state->input.text = files.input;
        state->output.PushFront(files.output);
    }
    if (const auto end =
            EndWithoutNetlist(built, ok, {files.output, files.companion}, files.work, wait, host)) {
        return *end;
    }
    const bool converted = Convert(run, host);
    fs::RemoveFile(files.parts);
    if (!converted) {
        wait.End();
        return EJobEnd::BuilderFailed;
    }
    return Finish(files, wait, host);
}

}  // namespace

EBoardKind BoardKindFromOptionFile() {
    const std::string path = fs::InProgramFolder(kBoardKindFile);
    if (fs::CreateExclusive(path) != fs::CreateResult::AlreadyThere) return EBoardKind::Multilayer;
    // Only the first character counts. A file that is not a regular one (a FIFO) is refused
    // at once rather than waited on, and counts as unreadable.
    const std::optional<std::string> text = fs::ReadFile(path, 1u << 20);
    return text && !text->empty() && (*text)[0] == '1' ? EBoardKind::TwoLayer
                                                       : EBoardKind::Multilayer;
}

EJobEnd RunNativeJobAtOnce(const CNetBuildSettings& settings, CNetToolHost& host) {
    platform::trace::TraceRaw("OnOK()\n");
    const CNativeFiles files(fs::InProgramFolder(kAtOnceNetlist));
    // Nothing of the run is written (not even the board-kind file) before its files are known
    // to be writable.
    if (const auto end = EndUnlessAdmitted(files, EOutputName::Fixed, host)) return *end;
    const CPowerCodes codes =
        BoardKindFromOptionFile() == EBoardKind::TwoLayer ? kTwoLayerCodes : kMultilayerAtOnceCodes;
    const CNativeRun run{files, settings, true, codes};
    // The output is written anew without a question; an earlier one is not removed by a run
    // that stops before its netlist.
    return BuildAndConvert(run, false, nullptr, host);
}

EJobEnd RunNativeJob(CNetToolDlgState& state, const CNetBuildSettings& settings,
                     CNetToolHost& host) {
    platform::trace::TraceRaw("OnOK()\n");
    const std::string input = fs::InProgramFolder(kHandOverDrawing);
    state.input.text = input;
    const std::string marker = fs::InProgramFolder(kBusyMarker);
    if (!MakeMarkerOrSay(marker, host)) return EJobEnd::BuilderFailed;
    const CRemoveOnExit removeMarker(marker);

    if (state.output.text.empty()) return EJobEnd::Stopped;
    const std::string outputName = NetOutputName(state.output.text);
    if (const auto end = EndUnlessAdmitted(CNativeFiles(outputName), EOutputName::Given, host))
        return *end;
    if (const auto end = PrepareOutputFile(outputName, host)) return *end;
    if (!SaveOptionsOrSay(state, host)) return EJobEnd::BuilderFailed;

    state.input.RemoveAll(input);
    state.output.RemoveAll(outputName);
    const CNativeRun run{CNativeFiles(outputName), settings, state.usePwrSym,
                         state.twoLayer ? kTwoLayerCodes : kMultilayerExecuteCodes};
    return BuildAndConvert(run, state.csvMode, &state, host);
}

}  // namespace nettools
