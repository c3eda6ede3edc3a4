/*
 * Describes the two native programs, which use code generation B and keep empty parts when a
 * library fails. The dialog runs the native job when it opens or on Execute.
 */
#include "nettools/native/binarynetdlg.h"

#include "nettools/ui/shellhost.h"
#include "platform/fs/programnames.h"

namespace nettools {

namespace {

CNetToolProgram NativeProgram(const char* name, const char* version, bool runsAtOnce,
                              const char* twin = "") {
    CNetToolProgram program;
    program.name = name;
    program.caption = "ネット 出力";
    program.aboutVersion = version;
    program.build.generation = ECodeGeneration::B;
    program.build.libraryFailure = ELibraryFailure::KeepEmpty;
    program.build.divideAtPowerPins = true;
    program.outputLabel = "出力Tebrix_NET";
    program.showLayerChoice = true;
    program.shownTexts = {"ﾊﾞｲﾅﾘ形式のﾃﾞｰﾀを　．ｎｅｔ　に出力します。"};
    program.runsAtOnce = runsAtOnce;
    // Only the Execute program takes an output name from the command line.
    program.takesCommandLineName = !runsAtOnce;
    program.atOnceTwin = twin;
    return program;
}

}  // namespace

const CNetToolProgram g_WireB2 = NativeProgram(kWireB2Program, "5.1.6", true);
const CNetToolProgram g_WireB = NativeProgram(kWireBProgram, "4.41", false, kWireB2Program);

void CBinaryNetDlg::OnInitDialog() {
    // The at-once program skips the base OnInitDialog, so its dialog is never filled and m_state
    // is not used.
    if (!m_program.runsAtOnce) {
        CNetToolDlg::OnInitDialog();
        return;
    }
    CShellHost host(m_settings, this);
    EndAtOnce(RunNativeJobAtOnce(m_program.build, host));
}

void CBinaryNetDlg::OnOK() {
    // The dialog's values reach the job through m_state, and its changes come back after the job.
    ToState();
    CShellHost host(m_settings, this);
    RunNativeJob(m_state, m_program.build, host);
    FromState();
}

}  // namespace nettools
