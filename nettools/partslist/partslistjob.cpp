#include "nettools/partslist/partslistjob.h"

#include <cerrno>

#include "nettools/core/jobsteps.h"
#include "nettools/core/mentorjob.h"
#include "nettools/core/nettoolhost.h"
#include "nettools/core/outputfiles.h"
#include "nettools/core/outputguard.h"
#include "nettools/core/worksplit.h"
#include "nettools/partslist/partslist.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/trace/trace.h"

namespace nettools {

namespace fs = platform::fs;

namespace {

constexpr std::string_view kShowList = "部品表を表示します。";

// Splits the work file into P + "part" (and, when `netsFile` is given, the lines after "$NETS"
// into it), put in place together once both are written (the parts file first, the nets file
// after it: outputfiles.h), and deletes the work file. `sorted`: the parts lines ascending by
// bytes, compared as unsigned values, a shorter line before the lines it begins; equal lines
// all stay. False after the message of a file that cannot be read or written, which names the
// report P as every failure of the job's own files does; the earlier parts file then stays as
// it was.
bool SplitWork(const std::string& work, const std::string& report, const std::string* netsFile,
               bool sorted, CNetToolHost& host) {
    std::optional<CWorkSections> sections = ReadWorkFileOrSay(work, host);
    bool written = false;
    if (sections) {
        if (sorted) SortNetLines(sections->parts);
        std::vector<COutputFile> files{{report + "part", JoinCrLfLines(sections->parts), report}};
        if (netsFile) files.push_back({*netsFile, JoinCrLfLines(sections->nets), report});
        written = PutInPlaceTogether(files, host);
    }
    fs::RemoveFile(work);
    return written;
}

// The parts-list job's end for a net job's end before the build (EndUnlessAdmitted,
// PrepareOutputFile).
EPartsListEnd PartsListEndOf(EJobEnd end) {
    return end == EJobEnd::Stopped ? EPartsListEnd::Stopped : EPartsListEnd::Failed;
}

// "buhind.tmp" names the report for `riziv`. False after the message.
bool HandOver(const std::string& report, CNetToolHost& host) {
    const std::string path = fs::InProgramFolder(kResultHandOver);
    const auto line = fs::ToFilePath(report);
    if (line && fs::WriteFile(path, *line + "\r\n")) return true;
    host.Message(msg::WriteFailed(path, line ? errno : EILSEQ), Icon::Exclamation, Buttons::Ok);
    return false;
}

// The closing messages and the start of `riziv`, which makes the report from the parts file.
EPartsListEnd ShowReport(const std::string& report, CWaitCursor& waitCursor, CNetToolHost& host) {
    host.Message(msg::kDone, Icon::Information, Buttons::Ok);
    waitCursor.End();
    host.Message(kShowList, Icon::Information, Buttons::Ok);
    if (!host.StartProgram(kRizivProgram)) {
        host.Message(msg::kShellFailed, Icon::Exclamation, Buttons::Ok);
        return EPartsListEnd::ViewerFailed;
    }
    if (const std::optional<int> exitCode = host.LastProgramExit(); exitCode && *exitCode != 0) {
        // `riziv` has said why and left the hand-over unused: it is ours again.
        fs::RemoveFile(report + "part");
        fs::RemoveFile(fs::InProgramFolder(kResultHandOver));
        return EPartsListEnd::ReportFailed;
    }
    host.Pause(500);
    host.Pause(1000);
    return EPartsListEnd::Completed;
}

}  // namespace

std::string PartsReportName(const std::string& text) {
    return OutputNameWithExtension(text, ".part");
}

EPartsListEnd RunPartsListAtOnce(const CNetBuildSettings& settings, CNetToolHost& host) {
    const std::string drawing = fs::InProgramFolder(kHandOverDrawing);
    const std::string report = fs::InProgramFolder(kAtOncePartsReport);
    // The work file lies beside the report, not under its name: the earlier report stays whole
    // until `riziv` writes the new one, whatever happens to this run.
    const std::string work = ReplaceExtension(report, ".f");
    if (const auto end =
            EndUnlessAdmitted({report, work, report + "part"},
                              {fs::InProgramFolder(kResultHandOver)}, host, EOutputName::Fixed))
        return PartsListEndOf(*end);
    CWaitCursor waitCursor(host);
    // The work file becomes the parts file, and `riziv` makes the report of it: a failure of
    // either names the report, the one output the user knows.
    if (!BuildPartsList(drawing, work, settings, true, false, host, report))
        return EPartsListEnd::Failed;
    if (!SplitWork(work, report, nullptr, false, host)) return EPartsListEnd::Failed;
    if (!HandOver(report, host)) return EPartsListEnd::Failed;
    return ShowReport(report, waitCursor, host);
}

EPartsListEnd RunPartsListJob(CNetToolDlgState& state, const CNetBuildSettings& settings,
                              CNetToolHost& host) {
    platform::trace::TraceRaw("OnOK()\n");
    const std::string drawing = fs::InProgramFolder(kHandOverDrawing);
    if (state.output.text.empty()) return EPartsListEnd::Stopped;
    const std::string report = PartsReportName(state.output.text);
    const std::string work = ReplaceExtension(report, ".f");
    const std::string netsFile = report + "net";
    if (const auto end = EndUnlessAdmitted({report, work, report + "part", netsFile},
                                           {fs::InProgramFolder(kResultHandOver)}, host))
        return PartsListEndOf(*end);

    // The report itself is written by `riziv`; nothing is made under its name before.
    if (const auto end = PrepareOutputFile(report, host)) return PartsListEndOf(*end);
    if (!SaveOptionsOrSay(state, host)) return EPartsListEnd::Failed;
    const CRemoveOnExit removeNets(netsFile);

    state.input.RemoveAll(drawing);
    state.output.RemoveAll(report);
    CWaitCursor waitCursor(host);
    const bool built =
        BuildPartsList(drawing, work, settings, state.usePwrSym, state.csvMode, host, report);

    state.input.PushFront(drawing);
    state.input.text = drawing;
    state.output.PushFront(report);
    if (!built) return EPartsListEnd::Failed;
    if (!SplitWork(work, report, &netsFile, true, host) || !HandOver(report, host)) {
        return EPartsListEnd::Failed;
    }
    return ShowReport(report, waitCursor, host);
}

}  // namespace nettools
