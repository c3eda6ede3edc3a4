#include "nettools/check/checkjob.h"

#include "nettools/check/checknet.h"
#include "nettools/core/jobsteps.h"
#include "nettools/core/nettoolhost.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/trace/trace.h"

namespace nettools {

namespace fs = platform::fs;

namespace {

constexpr std::string_view kCheckCompleted =
    "ﾃﾞｰﾀﾁｪｯｸ処理が終了しました。\n\nﾃﾞｰﾀﾁｪｯｸ結果ﾘｽﾄ　を表示します。   ";

}  // namespace

EJobEnd RunCheckJob(CNetToolDlgState& state, CNetToolHost& host) {
    platform::trace::TraceRaw("OnOK()\n");
    // The check always reads "tmp.drw"; the input combo only keeps the history.
    const std::string input = fs::InProgramFolder(kHandOverDrawing);
    const std::string marker = fs::InProgramFolder(kBusyMarker);
    if (!MakeMarkerOrSay(marker, host)) return EJobEnd::BuilderFailed;
    const CRemoveOnExit removeMarker(marker);

    const std::string report = fs::InProgramFolder(kListReport);
    // The report is the check's only output; even it may not land on a library or an input.
    if (const auto end = EndUnlessAdmitted({}, {report}, host)) return *end;
    if (!SaveOptionsOrSay(state, host)) {
        fs::RemoveFile(report);
        return EJobEnd::BuilderFailed;
    }
    const std::string outputEntry = state.output.text;
    state.input.RemoveAll(input);
    state.output.RemoveAll(outputEntry);
    CWaitCursor wait(host);

    fs::MakeFolders(fs::InProgramFolder(kWorkFolder));
    int ok = 1;  // the check reports what it finds; the flag decides nothing here
    const bool checked = CheckDrawing(input, state.usePwrSym, report, ok, host);

    state.input.PushFront(input);
    state.input.text = input;
    state.output.PushFront(outputEntry);
    state.output.text = outputEntry;
    wait.End();
    if (!checked) {
        fs::RemoveFile(report);
        return EJobEnd::BuilderFailed;
    }
    host.Message(kCheckCompleted, Icon::Information, Buttons::Ok);
    StartProgramOrSay(host, kListProgram);
    host.Pause(1000);
    return EJobEnd::Completed;
}

}  // namespace nettools
