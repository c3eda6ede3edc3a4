/*
 * Defines the Verify program's settings and the dialog's Execute handler. OnOK copies the dialog
 * into m_state and runs one check job through a shell host. It then copies the state back, saves
 * the histories and ends the dialog with the exit code derived from how the job ended. The output
 * label is cleared, so the output combo is not shown.
 */
#include "nettools/check/datacheckdlg.h"

#include "nettools/check/checknet.h"
#include "nettools/ui/dialoginit.h"
#include "nettools/ui/shellhost.h"
#include "platform/fs/programnames.h"

namespace nettools {

namespace {

CNetToolProgram VerifyProgram() {
    CNetToolProgram program;
    program.name = kVerifyProgram;
    program.caption = "データチェック";
    program.aboutVersion = "4.4";
    program.build = kCheckBuild;
    program.outputFromHistory = true;
    program.outputLabel.clear();  // the output combo and its browse button stay hidden
    program.browseCaption = "参照";
    program.showDrawingCheck = false;
    program.shownTexts = {"データチェックを実行します。"};
    return program;
}

}  // namespace

const CNetToolProgram g_Verify = VerifyProgram();

void CDataCheckDlg::OnOK() {
    ToState();
    CShellHost host(m_settings, this);
    const EJobEnd end = RunCheckJob(m_state, host);
    FromState();
    SaveHistories(m_state, m_settings);
    EndWithoutSaving(ExitCodeOf(end));
}

}  // namespace nettools
