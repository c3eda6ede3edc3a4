/*
 * Describes the two Mentor programs, which differ only in name, in whether they run at once, and
 * in the twin. The dialog runs the Mentor job with code generation A, stopping when a library
 * fails.
 */
#include "nettools/mentor/mentornetdlg.h"

#include "nettools/ui/shellhost.h"
#include "platform/fs/programnames.h"

namespace nettools {

namespace {

CNetToolProgram MentorProgram(const char* name, bool runsAtOnce, const char* twin = "") {
    CNetToolProgram program;
    program.name = name;
    program.caption = "メンターネット 出力";
    program.aboutVersion = "4.32";
    program.build.generation = ECodeGeneration::A;
    program.build.libraryFailure = ELibraryFailure::Stop;
    program.build.divideAtPowerPins = true;
    program.outputLabel = "出力ﾒﾝﾀｰﾈｯﾄ";
    program.shownTexts = {"＊他社ﾈｯﾄ出力処理です。", "ｱｽｷｰ形式のﾒﾝﾀｰﾌｫｰﾏｯﾄで出力します。"};
    program.runsAtOnce = runsAtOnce;
    program.atOnceTwin = twin;
    return program;
}

}  // namespace

const CNetToolProgram g_WireA2 = MentorProgram(kWireA2Program, true);
const CNetToolProgram g_WireA = MentorProgram(kWireAProgram, false, kWireA2Program);

void CMentorNetDlg::OnInitDialog() {
    CNetToolDlg::OnInitDialog();
    // Only the at-once program runs the job here; the dialog ends with the job's result.
    if (!m_program.runsAtOnce) return;
    EndAtOnce(RunJob(true));
}

void CMentorNetDlg::OnOK() {
    RunJob(false);
}

EJobEnd CMentorNetDlg::RunJob(bool atStart) {
    // The dialog's values go to m_state before the job and come back after it. OnOK drops the
    // result, so the dialog stays open.
    ToState();
    CShellHost host(m_settings, this);
    const EJobEnd end = RunMentorJob(m_state, atStart, m_program.build, host);
    FromState();
    return end;
}

}  // namespace nettools
