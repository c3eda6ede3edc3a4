/*
 * Runs the Telesis job in a fixed order: busy marker, output name, admission and overwrite checks,
 * saving the options, building the netlist, updating the histories, then the hand-over file,
 * closing message and viewer. CRemoveOnExit removes the marker on each return after it is made.
 * The histories are updated whether or not the build got through.
 */
#include "nettools/telesis/telesisjob.h"

#include <cerrno>

#include "nettools/core/jobsteps.h"
#include "nettools/core/nettoolhost.h"
#include "nettools/telesis/telesisnet.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/trace/trace.h"

namespace nettools {

namespace fs = platform::fs;

std::string TelesisOutputFile(const std::string& outputName) {
    // Example: "OUT/abc.drw" becomes "OUT/abc.net" here, and WithDefaultExtension may then pick an
    // existing "OUT/abc.NET" when no "abc.net" is on disk.
    return fs::WithDefaultExtension(ReplaceExtension(outputName, ".net"), ".net");
}

EJobEnd RunTelesisJob(CNetToolDlgState& state, const CNetBuildSettings& settings,
                      CNetToolHost& host) {
    platform::trace::TraceRaw("OnOK()\n");
    const std::string input = fs::InProgramFolder(kHandOverDrawing);
    const std::string marker = fs::InProgramFolder(kBusyMarker);
    // The marker is made before the empty-name check, so even that early stop passes through
    // removeMarker.
    if (!MakeMarkerOrSay(marker, host)) return EJobEnd::BuilderFailed;
    const CRemoveOnExit removeMarker(marker);

    if (state.output.text.empty()) return EJobEnd::Stopped;
    const std::string outputName = NetOutputName(state.output.text);
    const std::string output = TelesisOutputFile(outputName);

    if (const auto end = EndUnlessAdmitted({output}, NetJobOwnFiles(), host)) return *end;
    if (const auto end = PrepareOutputFile(output, host)) return *end;
    if (!SaveOptionsOrSay(state, host)) return EJobEnd::BuilderFailed;

    // Removing the names before the build and pushing them to the front after it leaves each name
    // in its history once, at its head.
    state.input.RemoveAll(input);
    state.output.RemoveAll(outputName);
    CWaitCursor waitCursor(host);

    fs::MakeFolders(fs::InProgramFolder(kWorkFolder));
    const std::string report = fs::InProgramFolder(kListReport);
    // Starts at 1; the builder sets it to 0 when a data error forbids the netlist, and its
    // failures, which leave it unchanged, are checked first.
    int ok = 1;
    const bool built =
        BuildTelesisNet(input, output, settings, state.usePwrSym, state.csvMode, report, ok, host);

    state.input.PushFront(input);
    state.input.text = input;
    state.output.PushFront(outputName);
    // The wait cursor ends here, before any closing message or program start.
    waitCursor.End();

    // The writer has said what went wrong: no netlist to show.
    if (!built) return EJobEnd::BuilderFailed;
    if (!ok) return EndWithDataError(host, {output});
    const std::string handOverPath = fs::InProgramFolder(kResultHandOver);
    // The viewer is handed the file written, as it is spelled on disk: the name entered may
    // differ from it in the letter case of its extension.
    const auto handOver = fs::ToFilePath(output);
    // ToFilePath gives no errno when the name cannot be converted, so EILSEQ is reported for that
    // case; the hand-over line ends in CR LF.
    if (!handOver || !fs::WriteFile(handOverPath, *handOver + "\r\n")) {
        host.Message(msg::WriteFailed(handOverPath, handOver ? errno : EILSEQ), Icon::Exclamation,
                     Buttons::Ok);
        return EJobEnd::BuilderFailed;
    }
    host.Message(msg::kNetCompleted, Icon::Information, Buttons::Ok);
    StartProgramOrSay(host, kViewTelProgram);
    return EJobEnd::Completed;
}

}  // namespace nettools
