/*
 * Steps that the jobs share, each showing its own message when it fails and handing back a value
 * that tells the job whether to go on. The functions that return std::optional<EJobEnd> give
 * nothing when the job may continue and an end otherwise, so a job can return that end as it
 * stands. Output names come from OutputNameWithExtension and NetOutputName. EndWithoutNetlist and
 * EndWithDataError remove the job's outputs and work file after a failed or refused build.
 */
#include "nettools/core/jobsteps.h"

#include <cerrno>

#include "nettools/core/netsettings.h"
#include "nettools/core/outputfiles.h"
#include "nettools/core/outputguard.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/fs/wholefile.h"

namespace nettools {

namespace fs = platform::fs;

std::string OutputNameWithExtension(const std::string& text, std::string_view ext) {
    std::string name = COutputGuard::OutputNameFor(text, ext);
    // Only a name with no slash or backslash at all is placed in the program folder's output
    // folder: "abc" becomes InProgramFolder(kOutputFolder + "abc"), while "sub/abc" is kept as
    // given.
    if (name.find_first_of("/\\") == std::string::npos)
        name = fs::InProgramFolder(kOutputFolder + name);
    name = fs::Slashes(name);
    // The size test keeps substr in range for names shorter than the extension. With ".net",
    // "a.NET" already ends in it, but "a.txt" does not and becomes "a.txt.net".
    const bool endsInExt =
        name.size() >= ext.size() &&
        fs::EqualsNoCase(std::string_view(name).substr(name.size() - ext.size()), ext);
    if (!endsInExt) name += ext;
    return fs::WithDefaultExtension(name, ext);
}

std::string NetOutputName(const std::string& text) {
    return OutputNameWithExtension(text, ".net");
}

void StartProgramOrSay(CNetToolHost& host, const std::string& program) {
    if (!host.StartProgram(program)) {
        host.Message(msg::kShellFailed, Icon::Exclamation, Buttons::Ok);
    }
}

EJobEnd EndWithDataError(CNetToolHost& host, const std::vector<std::string>& outputs,
                         const std::string& work) {
    host.Message(msg::kDataError, Icon::Exclamation, Buttons::Ok);
    StartProgramOrSay(host, kListProgram);
    RemoveTogether(outputs);
    if (!work.empty()) fs::RemoveFile(work);
    return EJobEnd::DataError;
}

std::optional<EJobEnd> EndWithoutNetlist(bool built, int ok,
                                         const std::vector<std::string>& outputs,
                                         const std::string& work, CWaitCursor& wait,
                                         CNetToolHost& host) {
    // The job goes on only when the builder produced a result and the ok flag is nonzero.
    // Otherwise the wait cursor is ended first, so that the messages that follow appear without
    // it.
    if (built && ok) return std::nullopt;
    wait.End();
    if (!built) {
        // The builder has said what went wrong; there is no netlist to show.
        fs::RemoveFile(work);
        return EJobEnd::BuilderFailed;
    }
    return EndWithDataError(host, outputs, work);
}

bool MakeMarkerOrSay(const std::string& marker, CNetToolHost& host) {
    // Any result other than Failed counts as success, so a marker that is already there is
    // accepted.
    if (fs::CreateExclusive(marker) != fs::CreateResult::Failed) return true;
    // errno is read right after the failed create, before another call can change it.
    host.Message(msg::OpenFailed(marker, errno), Icon::Exclamation, Buttons::Ok);
    return false;
}

std::optional<CWorkSections> ReadWorkFileOrSay(const std::string& work, CNetToolHost& host) {
    if (const auto lines = fs::ReadLines(work)) return SplitWorkFile(*lines);
    host.Message(fs::LoadFailedMessage(work), Icon::Exclamation, Buttons::Ok);
    return std::nullopt;
}

std::vector<std::string> NetJobOwnFiles() {
    return {fs::InProgramFolder(kListReport), fs::InProgramFolder(kResultHandOver)};
}

std::optional<EJobEnd> EndUnlessAdmitted(const std::vector<std::string>& outputs,
                                         const std::vector<std::string>& own, CNetToolHost& host,
                                         EOutputName name) {
    // A new COutputGuard is built for the settings path on each call.
    switch (COutputGuard(host.SettingsPath()).Admit(outputs, own, host, name)) {
        case EAdmission::Admitted:
            return std::nullopt;
        case EAdmission::Refused:
            return EJobEnd::Stopped;
        case EAdmission::Unwritable:
            return EJobEnd::BuilderFailed;
    }
    // This is reached only for a value outside the three listed cases, and it ends the job as
    // Stopped.
    return EJobEnd::Stopped;
}

std::optional<EJobEnd> PrepareOutputFile(const std::string& path, CNetToolHost& host) {
    // A file that is already there is not opened here. The answer No stops the job, and any other
    // answer lets it go on.
    if (fs::Exists(path)) {
        if (host.Message(msg::kOverwrite, Icon::Exclamation, Buttons::YesNo) == Answer::No)
            return EJobEnd::Stopped;
        return std::nullopt;
    }
    // A temporary beside the name shows whether the output can be made there; it goes again
    // when `probe` does.
    const fs::CWholeFileWrite probe(path);
    // The probe is destroyed when either return runs, and its error is read before that happens.
    if (probe.IsOpen()) return std::nullopt;
    host.Message(msg::OpenFailed(path, probe.Error()), Icon::Exclamation, Buttons::Ok);
    return EJobEnd::BuilderFailed;
}

bool SaveOptionsOrSay(const CNetToolDlgState& state, CNetToolHost& host) {
    // Both in one write: a run never leaves one option saved and says that the file failed.
    if (host.WriteSettings({{netsettings::kUsePwrSym, state.usePwrSym ? 1 : 0},
                            {netsettings::kCsvMode, state.csvMode ? 1 : 0}})) {
        return true;
    }
    // A link of the settings file that leads where no write of it may go is named with where it
    // leads and why.
    const std::string settings = host.SettingsPath();
    // A refusal message from WriteRefusal takes precedence. Only when it gives none is the generic
    // write-failed text shown, with the host's reason added.
    host.Message(fs::WriteRefusal(settings, fs::EWriteName::Own)
                     .value_or(fs::WithReason(msg::Format(msg::kWriteFailed, settings),
                                              host.SettingsWriteReason())),
                 Icon::Exclamation, Buttons::Ok);
    return false;
}

}  // namespace nettools
