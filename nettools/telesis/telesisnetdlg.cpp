/*
 * Describes the two Telesis programs and the dialog that runs the Telesis job for them. The
 * descriptions differ only in running at once and in naming a twin. Each run copies the dialog's
 * controls into the shared state, runs the job on it and copies the state back.
 */
#include "nettools/telesis/telesisnetdlg.h"

#include "nettools/ui/shellhost.h"
#include "platform/fs/programnames.h"

namespace nettools {

namespace {

// An empty `twin` names no program that runs at once.
CNetToolProgram TelesisProgram(const char* name, bool runsAtOnce, const char* twin = "") {
    CNetToolProgram program;
    program.name = name;
    program.caption = "ネット 出力";
    program.aboutVersion = "4.41";
    program.build.generation = ECodeGeneration::B;
    program.build.libraryFailure = ELibraryFailure::Stop;
    program.build.divideAtPowerPins = false;  // wires stay whole at power-part pins
    program.workExtension = ".NET";
    program.outputLabel = "出力ﾃﾚｼｽﾈｯﾄ";
    program.shownTexts = {"＊他社ﾈｯﾄ出力処理です。", "ｱｽｷｰ形式のﾃﾚｼｽﾌｫｰﾏｯﾄで出力します。"};
    program.runsAtOnce = runsAtOnce;
    program.atOnceTwin = twin;
    return program;
}

}  // namespace

// WireT2 runs as its dialog opens and names no twin; WireT waits for Execute and names WireT2.
const CNetToolProgram g_WireT2 = TelesisProgram(kWireT2Program, true);
const CNetToolProgram g_WireT = TelesisProgram(kWireTProgram, false, kWireT2Program);

void CTelesisNetDlg::OnInitDialog() {
    CNetToolDlg::OnInitDialog();
    // The job runs only after the base initialisation has filled the controls; EndAtOnce receives
    // its result.
    if (m_program.runsAtOnce) EndAtOnce(RunJob());
}

void CTelesisNetDlg::OnOK() {
    RunJob();
}

EJobEnd CTelesisNetDlg::RunJob() {
    // ToState first and FromState after, so the job sees the user's edits and the dialog shows the
    // updated histories.
    ToState();
    CShellHost host(m_settings, this);
    const EJobEnd end = RunTelesisJob(m_state, m_program.build, host);
    FromState();
    return end;
}

}  // namespace nettools
