#include "nettools/mentor/mentornetdlg.h"

#include "nettools/shell/shellhost.h"

namespace nettools {

namespace {

CNetToolProgram MentorProgram(const char* name, bool runsAtOnce) {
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
    return program;
}

}  // namespace

const CNetToolProgram g_WireA2 = MentorProgram("Tebrix_WireA2", true);
const CNetToolProgram g_WireA = MentorProgram("Tebrix_WireA", false);

int ExitCodeOf(EJobEnd end) {
    switch (end) {
        case EJobEnd::Completed:
            return 0;
        case EJobEnd::Stopped:
            return 1;
        case EJobEnd::BuilderFailed:
            return 2;
        case EJobEnd::DataError:
            return 3;
    }
    return 1;
}

void CMentorNetDlg::OnInitDialog() {
    CNetToolDlg::OnInitDialog();
    if (!m_program.runsAtOnce) return;
    const EJobEnd end = RunJob(true);
    // A job that stopped before building leaves the dialog open for the user.
    if (end != EJobEnd::Stopped) EndWithoutSaving(ExitCodeOf(end));
}

void CMentorNetDlg::OnOK() {
    RunJob(false);
}

EJobEnd CMentorNetDlg::RunJob(bool atStart) {
    ToState();
    CShellHost host(m_settings, this);
    const EJobEnd end = RunMentorJob(m_state, atStart, m_program.build, host);
    FromState();
    return end;
}

}  // namespace nettools
