// `CNetToolDlg`: the main dialog (dialog 102) shared by the net-output, check and parts-list
// programs. Controls keep their ids as object names ("1000" input combo, "1006" output combo,
// "1002" work-file name, "1004"/"1005" options, "1010"/"1011" board codes, "1013" drawing check,
// "1" Execute, "2" Quit). Each program derives its own dialog and supplies OnInitDialog (what
// happens as the dialog opens) and OnOK (Execute). The dialog's data live in a
// CNetToolDlgState that the jobs work on; the widgets show it.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "nettools/core/dialogstate.h"
#include "nettools/core/mentorjob.h"
#include "nettools/ui/netprogram.h"
#include "platform/profile/profile.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nettools {

// The exit codes of every net-output, check and parts-list program, one rule for all:
//
//   0  done: the output is whole and in place (run from a script, what the job started has
//      ended too; the parts list: `riziv` has written the report)
//   1  stopped before the work, no output written: a dialog that would wait for a person
//      (Execute, or a job of a program that runs at once that stopped), no output name, an
//      output name that would land on a library or an input (outputguard.h), overwriting
//      declined, a settings file that cannot serve; or `riziv` that could not be started (the
//      parts list is left for it)
//   2  a failure, named in its message: the libraries, the drawing or a part missing from the
//      libraries, a file that could not be read or written, or `riziv` that did not write the
//      report; the earlier output stays as it was
//   3  a data error: the drawing's data forbid the output; "work/list.txt" says why (`list`
//      shows it) and the earlier output is removed
int ExitCodeOf(EJobEnd end);

class CNetToolDlg : public QDialog {
    Q_OBJECT
public:
    CNetToolDlg(const CNetToolProgram& program, platform::Profile& settings,
                QWidget* parent = nullptr);
    ~CNetToolDlg() override;

    void SetCommandLineFile(const std::string& path) { m_state.commandLineFile = path; }
    // Runs OnInitDialog. True when the dialog ended there (a program that runs at once).
    bool Start();
    bool Ended() const { return m_ended; }
    int ExitCode() const { return m_exitCode; }

    CNetToolDlgState& State() { return m_state; }
    // Copies the widgets into the state and back.
    void ToState();
    void FromState();

    // The manual-start initialisation; programs that run at once begin with it too.
    virtual void OnInitDialog();
    // Execute.
    virtual void OnOK() {}
    // Quit, Escape or the close box: saves both histories, then closes.
    void OnCancel();

    void SetWorkNameFromInput(const std::string* path = nullptr);
    void SetWorkNameFromOutput(const std::string* path = nullptr);

protected:
    // Closes without saving the histories (the base dialog's cancel).
    void EndWithoutSaving(int exitCode);
    // The end of a job run as the dialog opens: a job that stopped before its work leaves the
    // dialog open for the user; any other end closes it with the job's exit code.
    void EndAtOnce(EJobEnd end);
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    void contextMenuEvent(QContextMenuEvent* event) override;

    const CNetToolProgram& m_program;
    platform::Profile& m_settings;
    CNetToolDlgState m_state;

private:
    void OnBrowseInput();
    void OnBrowseOutput();
    void OnDrawingCheck();
    void ShowAbout();

    QComboBox* m_input;
    QComboBox* m_output;
    QLineEdit* m_workName;
    QCheckBox* m_usePwrSym;
    QCheckBox* m_csvMode;
    QRadioButton* m_twoLayer;
    QRadioButton* m_multiLayer;
    bool m_ended = false;
    int m_exitCode = 0;
    bool m_syncing = false;
};

}  // namespace nettools
