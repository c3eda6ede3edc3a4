/*
 * Defines the two parts-list programs and their dialog. Both share one configuration and differ
 * only in whether the job runs as the dialog opens. The dialog turns each job end into the exit
 * code the programs share.
 */
#include "nettools/partslist/partslistdlg.h"

#include "nettools/ui/shellhost.h"
#include "platform/fs/programnames.h"

namespace nettools {

namespace {

CNetToolProgram PartsListProgram(const char* name, bool runsAtOnce, const char* twin = "") {
    CNetToolProgram program;
    program.name = name;
    program.caption = "部品表 出力";
    program.aboutVersion = "1.0";
    program.build.generation = ECodeGeneration::A;
    program.build.libraryFailure = ELibraryFailure::KeepEmpty;
    program.outputLabel = "出力部品表";
    program.outputExtension = ".part";
    program.outputFilter = "Tebrix_part Files(*.part)";
    program.pwrSymFromSettings = true;
    program.showDrawingCheck = false;
    program.runsAtOnce = runsAtOnce;
    // A program that runs at once takes no command-line name; Tebrix_Bom names Tebrix_Bom2 as its
    // at-once twin.
    program.takesCommandLineName = !runsAtOnce;
    program.atOnceTwin = twin;
    return program;
}

}  // namespace

const CNetToolProgram g_Bom2 = PartsListProgram(kBom2Program, true);
const CNetToolProgram g_Bom = PartsListProgram(kBomProgram, false, kBom2Program);

int ExitCodeOf(EPartsListEnd end) {
    switch (end) {
        case EPartsListEnd::Completed:
            return ExitCodeOf(EJobEnd::Completed);
        case EPartsListEnd::Stopped:
        // A viewer that did not start counts as a stop (1), while a report that `riziv` did not
        // write counts as a failure (2).
        case EPartsListEnd::ViewerFailed:
            return ExitCodeOf(EJobEnd::Stopped);
        case EPartsListEnd::Failed:
        case EPartsListEnd::ReportFailed:
            return ExitCodeOf(EJobEnd::BuilderFailed);
    }
    // Reached only for a value outside the enumeration.
    return 1;
}

void CPartsListDlg::OnInitDialog() {
    if (!m_program.runsAtOnce) {
        CNetToolDlg::OnInitDialog();
        return;
    }
    // The job at once with fixed names; the dialog's controls play no part in it.
    CShellHost host(m_settings, this);
    EndWithoutSaving(ExitCodeOf(RunPartsListAtOnce(m_program.build, host)));
}

void CPartsListDlg::OnOK() {
    // The controls are copied into the state before the job and back after it, so the dialog shows
    // the histories the job updated.
    ToState();
    CShellHost host(m_settings, this);
    const EPartsListEnd end = RunPartsListJob(m_state, m_program.build, host);
    FromState();
    // Without `riziv` the program ends at once.
    if (end == EPartsListEnd::ViewerFailed) EndWithoutSaving(ExitCodeOf(end));
}

}  // namespace nettools
