// Steps that several jobs take alike: the busy marker, the existence test of the output before
// anything is written, the saving of the options, the reading of the work file, and scope
// guards for what a job must undo on every way out, early stops included.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nettools/core/dialogstate.h"
#include "nettools/core/nettoolhost.h"
#include "nettools/core/outputguard.h"
#include "nettools/core/worksplit.h"
#include "platform/fs/files.h"

namespace nettools {

// How a job ended.
enum class EJobEnd {
    Stopped,        // stopped before building (no output name, overwriting declined)
    BuilderFailed,  // the builder showed its message, or a file could not be written
    DataError,      // the report lists errors that forbid the output
    Completed,
};

// The output name of a job from the text of its output combo, its output's extension `ext`
// (".net", ".part"): a drawing's name becomes its output's (COutputGuard::OutputNameFor), a name
// without a folder goes into "OUT/", `ext` is appended unless the name ends in it in any letter
// case, and the name is then the file there whose extension differs from it only in letter case
// where exactly that file is not there, as in the save dialogs (platform::fs::
// WithDefaultExtension): "abc" with "OUT/abc.NET" there is "OUT/abc.NET".
std::string OutputNameWithExtension(const std::string& text, std::string_view ext);
// The output name of a net-output job (the Telesis and native programs): with ".net".
std::string NetOutputName(const std::string& text);

// Starts a program of the program folder; a start that fails says so ("ｼｪﾙ処理ができません。").
void StartProgramOrSay(CNetToolHost& host, const std::string& program);

// The end of a job after a data error: the message, `list` on the report, and the output set
// (`outputs[0]` the main file, the rest its companions: RemoveTogether) and the work file
// deleted.
EJobEnd EndWithDataError(CNetToolHost& host, const std::vector<std::string>& outputs,
                         const std::string& work = {});

// Makes the busy marker "watch.wch" (a file-system path) when it is missing; one that is there
// already is kept. False after the open-failure message (104) when it cannot be made: the job
// must not run without it.
[[nodiscard]] bool MakeMarkerOrSay(const std::string& marker, CNetToolHost& host);

// The sections of the work file that the builder has just written. None after the read-failure
// message (102) naming it when it cannot be read.
std::optional<CWorkSections> ReadWorkFileOrSay(const std::string& work, CNetToolHost& host);

// The fixed files of its own that every net-output job writes: the report "work/list.txt" and
// the hand-over "buhind.tmp" (file-system paths).
std::vector<std::string> NetJobOwnFiles();

// The end of a job whose files the output guard does not admit (outputguard.h; its message has
// been shown): Stopped for a refused name, BuilderFailed for a file that cannot be written. None
// when every file may be written. Asked before the job writes or removes anything. `outputs`
// are the files under the output's name (EOutputName, outputguard.h), `own` those under fixed
// names of its own.
std::optional<EJobEnd> EndUnlessAdmitted(const std::vector<std::string>& outputs,
                                         const std::vector<std::string>& own, CNetToolHost& host,
                                         EOutputName name = EOutputName::Given);

// The existence test of a job's output (a file-system path), before anything is written. When
// something is there already: the question "ﾌｧｲﾙが既に存在します。上書きしますか？". When nothing
// is: a temporary is opened beside the name and abandoned, so that an output that cannot be made
// is reported (message 104 naming it) before the build. Nothing is made under the name itself:
// the output appears there only when the job puts its finished file in place, so a job that
// fails or is stopped before that leaves no empty file behind. None: the job goes on; Stopped:
// overwriting declined; BuilderFailed: the output cannot be made (a file that cannot be written).
[[nodiscard]] std::optional<EJobEnd> PrepareOutputFile(const std::string& path, CNetToolHost& host);

// Writes the options of check boxes 1004 and 1005 (kUsePwrSym, kCsvMode of
// nettools/core/netsettings.h) into the settings file, both in one write. False after the
// write-failure message (105) naming the settings file, with the reason in brackets where there
// is one (CNetToolHost::SettingsWriteReason), when they cannot be written: the file is as it
// was, and the job stops before it writes anything else, so that no run uses options that the
// next run would not find.
[[nodiscard]] bool SaveOptionsOrSay(const CNetToolDlgState& state, CNetToolHost& host);

// The wait cursor from construction to destruction (or to End, whichever comes first).
class CWaitCursor {
public:
    explicit CWaitCursor(CNetToolHost& host) : m_host(&host) { m_host->BeginWaitCursor(); }
    ~CWaitCursor() { End(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void End() {
        if (m_host) m_host->EndWaitCursor();
        m_host = nullptr;
    }

private:
    CNetToolHost* m_host;
};

// The end of a job whose net builder gave no netlist to write; nothing when it gave one. After
// the builder's own failure (its message shown) the work file is removed; after a data error,
// EndWithDataError with the output set (main file first) and the work file.
std::optional<EJobEnd> EndWithoutNetlist(bool built, int ok,
                                         const std::vector<std::string>& outputs,
                                         const std::string& work, CWaitCursor& wait,
                                         CNetToolHost& host);

// Deletes a file when the scope ends: a marker or a temporary file of the job.
class CRemoveOnExit {
public:
    explicit CRemoveOnExit(std::string path) : m_path(std::move(path)) {}
    ~CRemoveOnExit() { platform::fs::RemoveFile(m_path); }
    CRemoveOnExit(const CRemoveOnExit&) = delete;
    CRemoveOnExit& operator=(const CRemoveOnExit&) = delete;

private:
    std::string m_path;
};

}  // namespace nettools
