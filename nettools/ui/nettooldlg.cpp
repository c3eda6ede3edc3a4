/*
 * Builds the shared net-tool dialog and keeps its widgets and its CNetToolDlgState in step.
 * ToState copies the widgets into m_state. FromState copies m_state back while m_syncing holds off
 * the combos' work-name derivation. Start runs OnInitDialog, which fills the state from the
 * settings before loading it into the widgets, and reports whether that already ended the dialog.
 * Execute goes to the derived program's OnOK; Quit, Escape and the close box go through OnCancel,
 * which saves the histories, while EndWithoutSaving and EndAtOnce close through QDialog::reject
 * and keep an exit code in m_exitCode.
 */
#include "nettools/ui/nettooldlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "nettools/core/jobsteps.h"
#include "nettools/core/nettoolhost.h"
#include "nettools/ui/dialoginit.h"
#include "nettools/ui/shellhost.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/ui/messagebox.h"

namespace nettools {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QString& s) {
    return s.toStdString();
}

// Gives a control its id as object name and returns the same typed pointer, so a control can be
// created, named and stored in one expression.
template <class W>
W* Named(W* widget, const char* id) {
    widget->setObjectName(id);
    return widget;
}

// Signals are blocked so that clearing and refilling emit no currentTextChanged. The edit text is
// set last because adding the first entry to an empty combo makes that entry current; without the
// final setEditText, a saved text that is not among the entries would be replaced by the first
// entry.
void Fill(QComboBox* combo, const CComboState& state) {
    combo->blockSignals(true);
    combo->clear();
    for (const std::string& entry : state.entries) combo->addItem(Q(entry));
    combo->setEditText(Q(state.text));
    combo->blockSignals(false);
}

// Entries are read in list order and the current text separately, since an editable combo's text
// need not be one of its entries.
CComboState Read(const QComboBox* combo) {
    CComboState state;
    for (int i = 0; i < combo->count(); ++i) state.entries.push_back(S(combo->itemText(i)));
    state.text = S(combo->currentText());
    return state;
}

}  // namespace

// Maps a job's end to the programs' exit code; for example DataError gives 3. A value outside the
// four listed cases falls out of the switch and counts as 1.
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

// Grid rows 0 to 3 are built and then hidden for every program. The output row (4) is hidden when
// the program gives no output label. The layer choice (rows 5 and 6) and the drawing-check button
// follow the program's flags.
CNetToolDlg::CNetToolDlg(const CNetToolProgram& program, platform::Profile& settings,
                         QWidget* parent)
    : QDialog(parent), m_program(program), m_settings(settings) {
    setWindowTitle(Q(program.caption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    for (const std::string& text : program.shownTexts) layout->addWidget(new QLabel(Q(text)));

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Hidden in every program, but they hold state that the jobs read.
    auto* inputLabel = new QLabel(Q("入力図面ﾌｧｲﾙ(&F)"));
    // Editable so that a path typed by hand, not only a history entry, can be the input.
    m_input = Named(new QComboBox, "1000");
    m_input->setEditable(true);
    auto* browseInput = Named(new QPushButton(Q("参照(&R)...")), "1001");
    inputLabel->setBuddy(m_input);
    grid->addWidget(inputLabel, 0, 0);
    grid->addWidget(m_input, 0, 1);
    grid->addWidget(browseInput, 0, 2);
    auto* workLabel = new QLabel(Q("ﾘｽﾄﾌｧｲﾙ(&L)"));
    m_workName = Named(new QLineEdit, "1002");
    workLabel->setBuddy(m_workName);
    grid->addWidget(workLabel, 1, 0);
    grid->addWidget(m_workName, 1, 1);
    m_usePwrSym = Named(new QCheckBox(Q("\"PWRSYM.LIB\"を電源部品ライブラリとみなす(&P)")), "1004");
    m_csvMode = Named(new QCheckBox(Q("CSV形式(&C)")), "1005");
    grid->addWidget(m_usePwrSym, 2, 1);
    grid->addWidget(m_csvMode, 3, 1);
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             inputLabel, m_input, browseInput, workLabel, m_workName, m_usePwrSym, m_csvMode}) {
        hidden->hide();
    }

    auto* outputLabel = new QLabel(Q(program.outputLabel));
    m_output = Named(new QComboBox, "1006");
    m_output->setEditable(true);
    // Sized for about 40 characters so long output paths stay readable.
    m_output->setMinimumContentsLength(40);
    auto* browseOutput = Named(new QPushButton(Q(program.browseCaption)), "1007");
    outputLabel->setBuddy(m_output);
    grid->addWidget(outputLabel, 4, 0);
    grid->addWidget(m_output, 4, 1);
    grid->addWidget(browseOutput, 4, 2);
    // With an empty output label the whole output row is hidden, but the combo still exists and
    // ToState still reads it.
    if (program.outputLabel.empty()) {
        outputLabel->hide();
        m_output->hide();
        browseOutput->hide();
    }

    m_twoLayer = Named(new QRadioButton(Q("２層板ﾃﾞｰﾀで出力")), "1010");
    m_multiLayer = Named(new QRadioButton(Q("多層板ﾃﾞｰﾀで出力")), "1011");
    grid->addWidget(m_twoLayer, 5, 1);
    grid->addWidget(m_multiLayer, 6, 1);
    m_twoLayer->setVisible(program.showLayerChoice);
    m_multiLayer->setVisible(program.showLayerChoice);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* check = Named(new QPushButton(Q("回路図ﾃﾞｰﾀﾁｪｯｸ")), "1013");
    // Not auto-default, like Quit, so Enter keeps going to Execute even when this button has the
    // focus.
    check->setAutoDefault(false);
    check->setVisible(program.showDrawingCheck);
    buttons->addWidget(check);
    buttons->addStretch();
    auto* execute = Named(new QPushButton(Q("実行(&E)")), "1");
    execute->setDefault(true);
    auto* quit = Named(new QPushButton(Q("終了(&Q)")), "2");
    quit->setAutoDefault(false);
    buttons->addWidget(execute);
    buttons->addWidget(quit);

    // Execute and Quit go through the virtual OnOK and OnCancel, the same entry points that the
    // accept and reject overrides use.
    connect(execute, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(quit, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(check, &QPushButton::clicked, this, [this] { OnDrawingCheck(); });
    connect(browseInput, &QPushButton::clicked, this, [this] { OnBrowseInput(); });
    connect(browseOutput, &QPushButton::clicked, this, [this] { OnBrowseOutput(); });
    // Typing in a combo or choosing one of its entries derives the work-file name from it.
    connect(m_input, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // While FromState loads the combos, the work-file name comes from the state itself and
        // must not be derived again from a combo's text.
        if (m_syncing) return;
        const std::string path = S(text);
        SetWorkNameFromInput(&path);
    });
    connect(m_output, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (m_syncing) return;
        const std::string path = S(text);
        SetWorkNameFromOutput(&path);
    });
    // clicked fires only on a user's click, not on FromState's setChecked. A CSV toggle always
    // re-derives from the input combo, even when the name last came from the output combo.
    connect(m_csvMode, &QCheckBox::clicked, this, [this] { SetWorkNameFromInput(); });
}

CNetToolDlg::~CNetToolDlg() = default;

void CNetToolDlg::ToState() {
    m_state.input = Read(m_input);
    m_state.output = Read(m_output);
    m_state.workName = S(m_workName->text());
    m_state.usePwrSym = m_usePwrSym->isChecked();
    m_state.csvMode = m_csvMode->isChecked();
    m_state.twoLayer = !m_multiLayer->isChecked();  // neither button checked: two-layer
}

// m_syncing is held over the whole load so that no change made here derives a work-file name over
// the stored one.
void CNetToolDlg::FromState() {
    m_syncing = true;
    Fill(m_input, m_state.input);
    Fill(m_output, m_state.output);
    m_workName->setText(Q(m_state.workName));
    m_usePwrSym->setChecked(m_state.usePwrSym);
    m_csvMode->setChecked(m_state.csvMode);
    // Both buttons are set so that exactly one ends up checked, whatever was checked before;
    // ToState reads back only m_multiLayer.
    m_twoLayer->setChecked(m_state.twoLayer);
    m_multiLayer->setChecked(!m_state.twoLayer);
    m_syncing = false;
}

// True only when OnInitDialog went through EndWithoutSaving, for example via EndAtOnce after a
// Completed job. A Stopped job leaves it false and the dialog still to be shown.
bool CNetToolDlg::Start() {
    OnInitDialog();
    return m_ended;
}

// The state is filled first and only then copied into the widgets; in the other order the widgets
// would show the state before initialisation.
void CNetToolDlg::OnInitDialog() {
    InitManualStart(m_state, m_settings, m_program.workExtension, m_program.outputExtension,
                    m_program.pwrSymFromSettings, m_program.outputFromHistory);
    FromState();
}

// The widgets are copied into m_state first so that the saved histories include what the user
// typed; the exit code is 0.
void CNetToolDlg::OnCancel() {
    ToState();
    SaveHistories(m_state, m_settings);
    EndWithoutSaving(0);
}

void CNetToolDlg::EndAtOnce(EJobEnd end) {
    if (end != EJobEnd::Stopped) EndWithoutSaving(ExitCodeOf(end));
}

// The base QDialog::reject is called directly, because this class's reject override calls
// OnCancel, which would come back here without end.
void CNetToolDlg::EndWithoutSaving(int exitCode) {
    m_ended = true;
    m_exitCode = exitCode;
    QDialog::reject();
}

// A given path is used instead of the combo's current text: the signal handlers pass the new text,
// OnBrowseInput passes the chosen file. The derived name follows the CSV box and the program's
// work extension.
void CNetToolDlg::SetWorkNameFromInput(const std::string* path) {
    const std::string text = path ? *path : S(m_input->currentText());
    m_workName->setText(Q(DeriveWorkName(text, m_csvMode->isChecked(), m_program.workExtension)));
}

void CNetToolDlg::SetWorkNameFromOutput(const std::string* path) {
    const std::string text = path ? *path : S(m_output->currentText());
    m_workName->setText(Q(DeriveWorkName(text, m_csvMode->isChecked(), m_program.workExtension)));
}

// A cancelled file dialog leaves the input and the work-file name as they were.
void CNetToolDlg::OnBrowseInput() {
    auto path = platform::ui::OpenFileDialog("", "", "Tebrix_d Files(*.drw)", this);
    if (!path) return;
    m_input->setEditText(Q(*path));
    SetWorkNameFromInput(&*path);
}

void CNetToolDlg::OnBrowseOutput() {
    // The suite's save dialog: a name without an extension, or with the output's in other
    // letters, is the file there that bears it in any letter case, else gets the output's
    // extension, and what is no regular file is refused in the dialog. No overwrite question
    // here: the job asks before it writes, and the user would otherwise be asked twice.
    if (platform::ui::IsUnattended()) return;
    // Opens in the output folder under the program folder, with the program's output filter and
    // extension; a cancel leaves the output and work-file name unchanged.
    const std::optional<std::string> path = platform::ui::SaveFileDialog(
        "", platform::fs::InProgramFolder(kOutputFolder), m_program.outputFilter,
        m_program.outputExtension, this, {}, false);
    if (!path) return;
    m_output->setEditText(Q(*path));
    SetWorkNameFromOutput(&*path);
}

// A host is made for this one start over the same settings. Its Pause returns at once when
// unattended, because there the started program has already run to its end.
void CNetToolDlg::OnDrawingCheck() {
    CShellHost host(m_settings, this);
    StartProgramOrSay(host, kVerifyProgram);
    host.Pause(50);
}

// The menu lives on the stack; exec blocks until an item is chosen or the menu is dismissed, so
// the menu is destroyed only after use.
void CNetToolDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(Q(std::string(msg::kAboutItem)), this, [this] { ShowAbout(); });
    menu.exec(event->globalPos());
}

void CNetToolDlg::ShowAbout() {
    QMessageBox::about(this, Q(m_program.caption),
                       Q(m_program.name + " Version " + m_program.aboutVersion));
}

}  // namespace nettools
