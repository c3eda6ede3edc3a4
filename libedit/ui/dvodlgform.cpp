/*
 * Builds the library editor's main Qt dialog around the CDvoDlg logic and serves as that logic's
 * host. The logic asks the form to repaint, focus, set cursors, run timers, show message boxes and
 * file dialogs, and run the sub-dialogs; the form reaches the logic through m_Dlg. The list and
 * part view are drawn windows whose raster panes forward size, paint, scroll, mouse, key and focus
 * events through client adapters. UpdateControls copies the logic's pin panel into the widgets,
 * and the widgets' signals send user edits back. The preview and pattern editor panes are reached
 * through pointers that are set only while their modal dialogs run.
 */
#include "libedit/ui/dvodlgform.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "libedit/ui/libeditforms.h"
#include "libedit/ui/ptnedform.h"
#include "platform/fs/paths.h"
#include "platform/process/process.h"
#include "platform/raster/devicecontext.h"
#include "platform/raster/qtimage.h"
#include "platform/ui/editrule.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/savefiledialog.h"
#include "platform/ui/singleshottimers.h"

using libedit::Answer;
using libedit::Buttons;
using libedit::EWindow;
using libedit::Icon;
using platform::raster::ColorRef;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

ColorRef FromQColor(const QColor& c) {
    // Only the colour channels are kept; the alpha of the QColor is dropped.
    return platform::raster::RGB(c.red(), c.green(), c.blue());
}

// The filter of every file dialog of the library editor, one entry per file type.
const QStringList& Filters() {
    static const QStringList filters{U("Tebrix_LibEditor library file(*.lb3) (*.lb3)"),
                                     U("QX2/Tebrix_LibEditor library file(*.lib) (*.lib)")};
    return filters;
}

// Any type other than kTypeLib gets the LB3 extension.
QString TypeExtension(int type) {
    return type == libedit::kTypeLib ? U("LIB") : U("LB3");
}

// The picture of a pin shape on its button: a pin on the left of a body edge.
QPixmap ShapePicture(int shape) {
    // A 40 x 15 picture, the size the shape buttons use for their icons.
    platform::raster::PixelBuffer buffer(40, 15, platform::raster::kWhite);
    platform::raster::DeviceContext dc(buffer);
    dc.SetPen(platform::raster::Pen::Solid(platform::raster::kBlack));
    // The body edge is the vertical line at x = 28, and the pin goes to its left at mid height, y
    // = 7.
    dc.MoveTo(28, 1);
    dc.LineTo(28, 14);
    // Indexed by shape in button order, so it must follow the shape numbering; entries 0, 1 and 5
    // draw a plain pin.
    static constexpr int kFlags[] = {
        0, 0, CPinInfo::kClock, CPinInfo::kNegation, CPinInfo::kClock | CPinInfo::kNegation, 0};
    if (shape == CDvoDlg::kShapeShort) {
        // The short pin runs 5 dots, from x = 23 to 28.
        dc.MoveTo(23, 7);  // half as long
        dc.LineTo(28, 7);
    } else {
        DrawPinLine(dc, {28, 7}, CPinInfo::kLeft, kFlags[shape]);
    }
    return QPixmap::fromImage(platform::raster::ToQImage(buffer));
}

// Unattended, a file dialog takes its choice from the dialog answers (platform/ui): a path,
// a relative one taken from the dialog's starting folder; no answer cancels. The file type is
// the path's own (".LIB" or ".LB3", any letter case), else the type the dialog shows first. A
// save dialog judges the name and, where the shown one asks, asks whether a file there is to be
// replaced, as the shown one does.
std::optional<libedit::SFileChoice> AnsweredChoice(const libedit::SFileDialog& d,
                                                   const std::string& folder) {
    std::string base = folder;
    // A trailing slash is added so that the folder and a name can be joined.
    if (!base.empty() && base.back() != '/') base += '/';
    const std::optional<std::string> path =
        d.save ? platform::ui::SaveFileDialog(d.title, base, "",
                                              "." + TypeExtension(d.type).toStdString(), nullptr,
                                              {}, d.confirmOverwrite)
               : platform::ui::OpenFileDialog(d.title, base, "");
    if (!path) return std::nullopt;
    libedit::SFileChoice choice;
    choice.path = *path;
    // Any unknown extension keeps the dialog's type, so "a.txt" is read as the type the dialog
    // started with.
    choice.type = platform::fs::HasExtension(*path, ".LIB")   ? libedit::kTypeLib
                  : platform::fs::HasExtension(*path, ".LB3") ? libedit::kTypeLb3
                                                              : d.type;
    return choice;
}

QFrame* Rule(QWidget* parent, QFrame::Shape shape) {
    auto* line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

// --- The drawn windows ---------------------------------------------------------------------------

class CDvoDlgForm::CListClient : public CRasterClient {
public:
    explicit CListClient(CColList& list) : m_List(list) {}
    // The list keeps its own sizes and redraws into its own image; this adapter only forwards
    // events.
    void Resize(int w, int h) override { m_List.OnSize(w, h); }
    void Flush() override { m_List.Flush(); }
    const platform::raster::PixelBuffer& Screen() const override { return m_List.Screen(); }
    // The list scrolls vertically only: the range is its scroll maximum, the page its visible
    // lines and the position its top line, whichever axis is asked.
    SBar Bar(bool) const override {
        return {m_List.GetScrollMax(), m_List.GetLines(), m_List.GetTop()};
    }
    void Scroll(bool, libedit::EScroll code, int pos) override { m_List.OnVScroll(code, pos); }
    void MousePress(int x, int y) override { m_List.OnLButtonDown(x, y); }
    void MouseMove(int x, int y) override { m_List.OnMouseMove(x, y); }
    void MouseRelease(int x, int y) override { m_List.OnLButtonUp(x, y); }
    bool Key(libedit::EKey key) override { return m_List.OnKeyDown(key); }
    void FocusIn() override { m_List.OnSetFocus(); }
    void FocusOut() override { m_List.OnKillFocus(); }

private:
    CColList& m_List;
};

class CDvoDlgForm::CViewClient : public CScrolledClient<CPartView> {
public:
    using CScrolledClient::CScrolledClient;
    // On top of the scrolled client, the part view takes clicks, keys and focus changes; it has no
    // mouse move or release handlers here.
    void MousePress(int x, int y) override { m_View.OnLButtonDown(x, y); }
    bool Key(libedit::EKey key) override { return m_View.OnKeyDown(key); }
    void FocusIn() override { m_View.OnSetFocus(); }
    void FocusOut() override { m_View.OnKillFocus(); }
};

// --- Building the form ---------------------------------------------------------------------------

CDvoDlgForm::CDvoDlgForm(platform::CClipboard& clipboard, QWidget* parent)
    : QDialog(parent),
      m_Clipboard(clipboard),
      m_Dlg(*this),
      m_pListClient(std::make_unique<CListClient>(m_Dlg.List())),
      m_pViewClient(std::make_unique<CViewClient>(m_Dlg.View())),
      m_pTimers(new platform::ui::SingleShotTimers([this](int id) { m_Dlg.OnTimer(id); }, this)) {
    // The dialog is a top-level window with minimize, maximize and close buttons.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    // The list's colours come from the current palette, so it matches the system's text and
    // selection colours.
    CColList::SColours colours;
    const QPalette& pal = palette();
    colours.window = FromQColor(pal.color(QPalette::Base));
    colours.windowText = FromQColor(pal.color(QPalette::Text));
    colours.highlight = FromQColor(pal.color(QPalette::Highlight));
    colours.highlightText = FromQColor(pal.color(QPalette::HighlightedText));
    m_Dlg.List().SetColours(colours);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // BuildMenu must run first, because setMenuBar takes the bar it creates.
    BuildMenu();
    outer->setMenuBar(m_pMenuBar);
    outer->addWidget(Rule(this, QFrame::HLine));

    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 6, 6, 6);
    body->setSpacing(8);
    m_pListPane = new CRasterPane(*m_pListClient, false, true, this);
    m_pListPane->setFixedWidth(200);
    body->addWidget(m_pListPane);
    body->addWidget(Rule(this, QFrame::VLine));
    body->addWidget(BuildPanel());

    auto* right = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(U("部品名:"), this);
    m_pNameField = new QLineEdit(this);
    m_pNameField->setReadOnly(true);
    m_pNameField->setFocusPolicy(Qt::NoFocus);
    QFont bold = m_pNameField->font();
    bold.setBold(true);
    m_pNameField->setFont(bold);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_pNameField, 1);
    right->addLayout(nameRow);
    right->addWidget(Rule(this, QFrame::HLine));
    m_pViewPane = new CRasterPane(*m_pViewClient, true, true, this);
    m_pViewPane->setMinimumSize(260, 240);
    right->addWidget(m_pViewPane, 1);
    body->addLayout(right, 1);
    outer->addLayout(body, 1);

    BuildAccelerators();
    // Tab moves from the list straight into the pin name edit.
    setTabOrder(m_pListPane->Area(), m_pPinName);
    resize(880, 580);
    // The logic starts only after every pane exists, because its start-up may already call
    // Invalidate or SetFocus.
    m_Dlg.OnInitDialog();
    // Fills the widgets from the state the logic has just set up.
    UpdateControls();
}

CDvoDlgForm::~CDvoDlgForm() {
    // The timers go first, so that no timer can call m_Dlg.OnTimer while the form is being taken
    // down.
    delete m_pTimers;
    // The drawn windows talk to the logic and their clients, which go before the widgets do.
    hide();
    delete m_pListPane;
    delete m_pViewPane;
    // The pointers are cleared so that a late Invalidate or SetFocus during teardown finds no
    // pane.
    m_pListPane = m_pViewPane = nullptr;
}

void CDvoDlgForm::BuildMenu() {
    // The update callback runs UpdateMenuState, which refreshes every action's enabled state from
    // the logic.
    m_pMenuBar = BuildMenuBar(
        this, CDvoDlg::Menu(), [this](int id) { RunCommand(id); }, [this] { UpdateMenuState(); },
        m_Actions);
}

void CDvoDlgForm::BuildAccelerators() {
    AddAccelerators(this, CDvoDlg::Accelerators(), [this](int id) {
        // The pin edits keep their own keys.
        if (!FocusInPinEdits()) RunCommand(id);
    });
}

QWidget* CDvoDlgForm::BuildPanel() {
    auto* panel = new QWidget(this);
    panel->setFixedWidth(250);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* fields = new QFormLayout;
    m_pPinNameLabel = new QLabel(U("ピン名(&V):"), panel);
    m_pPinName = new QLineEdit(panel);
    // The pin name accepts any text unchanged; the edit rule is still installed so it goes through
    // the same edit path as the number.
    InstallEditRule(m_pPinName, [](std::string_view, std::string_view p) {
        return std::optional<std::string>(std::string(p));
    });
    m_pPinNameLabel->setBuddy(m_pPinName);
    fields->addRow(m_pPinNameLabel, m_pPinName);
    m_pPinNumberLabel = new QLabel(U("ピン番(&M):"), panel);
    m_pPinNumber = new QLineEdit(panel);
    InstallEditRule(m_pPinNumber, &CDvoDlg::NumberText);
    m_pPinNumberLabel->setBuddy(m_pPinNumber);
    fields->addRow(m_pPinNumberLabel, m_pPinNumber);
    auto* blockLabel = new QLabel(U("ブロック(&B): "), panel);
    m_pSpin = new QSpinBox(panel);
    // The range is a placeholder until UpdateControls sets the block count.
    m_pSpin->setRange(1, 1);
    m_pSpin->setMaximumWidth(80);
    blockLabel->setBuddy(m_pSpin);
    fields->addRow(blockLabel, m_pSpin);
    column->addLayout(fields);
    m_pHide = new QCheckBox(U("ﾋﾟﾝ番の非表示(&H)"), panel);
    column->addWidget(m_pHide);

    auto* group = new QGroupBox(U(" ﾋﾟﾝ形状"), panel);
    auto* grid = new QGridLayout(group);
    m_pShapes = new QButtonGroup(this);
    static const char* const kTips[] = {"空き", "通常",         "クロック",
                                        "反転", "反転クロック", "ショート"};
    // Six buttons, two per row: shape / 2 is the row and shape % 2 the column, so the short pin
    // (5) sits at row 2, column 1.
    for (int shape = 0; shape <= CDvoDlg::kShapeShort; ++shape) {
        auto* button = new QRadioButton(group);
        if (shape == CDvoDlg::kShapeNone) {
            button->setText(U("空き"));
        } else {
            button->setIcon(QIcon(ShapePicture(shape)));
            button->setIconSize(QSize(40, 15));
        }
        button->setToolTip(U(kTips[shape]));
        // The button id is offset by kShapeButtonFirst, and idClicked subtracts it again before
        // calling OnShape.
        m_pShapes->addButton(button, CDvoDlg::kShapeButtonFirst + shape);
        grid->addWidget(button, shape / 2, shape % 2);
    }
    column->addWidget(group);

    auto* buttons = new QHBoxLayout;
    m_pUpdate = new QPushButton(U("ピンの更新"), panel);
    // The update button is the default, so Enter in a pin edit updates the pin.
    m_pUpdate->setDefault(true);
    m_pUpdate->setAutoDefault(true);
    auto* cancel = new QPushButton(U("キャンセル"), panel);
    cancel->setAutoDefault(false);
    buttons->addWidget(m_pUpdate);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    column->addStretch(1);
    column->addWidget(Rule(panel, QFrame::HLine));
    column->addWidget(new QLabel(U("部品一覧印刷："), panel));
    auto* listing = new QHBoxLayout;
    for (auto [id, text] : {std::pair{ID_LIB_LIST_ALL, "全ﾗｲﾌﾞﾗﾘ印刷"},
                            std::pair{ID_LIB_LIST_CHOSEN, "指定ﾗｲﾌﾞﾗﾘ印刷"}}) {
        auto* b = new QPushButton(U(text), panel);
        b->setAutoDefault(false);
        // The enabled state is read once here; the map lets the buttons be found again later.
        b->setEnabled(m_Dlg.IsCommandEnabled(id));
        m_ListingButtons[id] = b;
        // The id is copied because a C++17 lambda cannot capture a structured binding.
        const int command = id;
        connect(b, &QPushButton::clicked, this, [this, command] { RunCommand(command); });
        listing->addWidget(b);
    }
    column->addLayout(listing);

    // textEdited fires only on user edits and not on setText, so these two connections need no
    // syncing guard.
    connect(m_pPinName, &QLineEdit::textEdited, this,
            [this] { m_Dlg.SetPinNameField(EditTextCp932(m_pPinName)); });
    connect(m_pPinNumber, &QLineEdit::textEdited, this,
            [this] { m_Dlg.SetPinNumberField(EditTextCp932(m_pPinNumber)); });
    // toggled and valueChanged also fire when UpdateControls sets the widgets, and m_bSyncing
    // keeps those changes from going back to the logic.
    connect(m_pHide, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_bSyncing) m_Dlg.SetHideField(on);
    });
    connect(m_pSpin, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_bSyncing) m_Dlg.OnBlockSpin(value);
    });
    connect(m_pShapes, &QButtonGroup::idClicked, this,
            [this](int id) { m_Dlg.OnShape(id - CDvoDlg::kShapeButtonFirst); });
    connect(m_pUpdate, &QPushButton::clicked, this, [this] { RunCommand(ID_LIB_UPDATE_PIN); });
    connect(cancel, &QPushButton::clicked, this, [this] { RunCommand(ID_LIB_RELOAD_PIN); });
    return panel;
}

QPushButton* CDvoDlgForm::ListingButton(int id) const {
    auto it = m_ListingButtons.find(id);
    return it == m_ListingButtons.end() ? nullptr : it->second;
}

QAction* CDvoDlgForm::Action(int id) const {
    auto it = m_Actions.find(id);
    return it == m_Actions.end() ? nullptr : it->second;
}

void CDvoDlgForm::UpdateMenuState() {
    // Every action is asked anew each time, so the menu reflects the logic's current state.
    for (auto& [id, action] : m_Actions) action->setEnabled(m_Dlg.IsCommandEnabled(id));
}

void CDvoDlgForm::RunCommand(int id) {
    m_Dlg.OnCommand(id);
}

bool CDvoDlgForm::FocusInPinEdits() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus == m_pPinName || focus == m_pPinNumber;
}

// --- Showing the model ---------------------------------------------------------------------------

void CDvoDlgForm::UpdateControls() {
    // The flag must stay set for the whole refresh; each setter below may fire a signal.
    m_bSyncing = true;
    setWindowTitle(QString::fromStdString(m_Dlg.Caption()));
    const QString name = QStringFromCp932(m_Dlg.NameField());
    // Text is set only when it differs, because setText moves the cursor and clears the edit's
    // undo history while the user is typing.
    if (m_pNameField->text() != name) m_pNameField->setText(name);
    const CDvoDlg::SPinPanel& p = m_Dlg.Panel();
    auto setText = [](QLineEdit* edit, const std::string& cp932) {
        if (EditTextCp932(edit) != cp932) edit->setText(QStringFromCp932(cp932));
    };
    setText(m_pPinName, p.name);
    setText(m_pPinNumber, p.number);
    m_pPinNameLabel->setEnabled(p.nameEnabled);
    m_pPinName->setEnabled(p.nameEnabled);
    m_pHide->setEnabled(p.nameEnabled);
    m_pPinNumberLabel->setEnabled(p.numberEnabled);
    m_pPinNumber->setEnabled(p.numberEnabled);
    m_pHide->setChecked(p.hide);
    // The range is set before the value, so the new block is not clamped to the old range.
    m_pSpin->setRange(1, p.blockMax);
    m_pSpin->setValue(p.block);
    m_pSpin->setEnabled(p.spinEnabled);
    for (QAbstractButton* b : m_pShapes->buttons()) b->setEnabled(p.shapesEnabled);
    // A shape without a button leaves the checked button as it was.
    if (QAbstractButton* b = m_pShapes->button(CDvoDlg::kShapeButtonFirst + p.shape))
        b->setChecked(true);
    m_bSyncing = false;
}

void CDvoDlgForm::Invalidate(EWindow window) {
    switch (window) {
        case EWindow::List:
            // A pane that does not exist at the moment is skipped: the preview exists only while
            // the attribute dialog runs, and the pattern editor only while its dialog runs.
            if (m_pListPane) m_pListPane->ScheduleRefresh();
            break;
        case EWindow::View:
            if (m_pViewPane) m_pViewPane->ScheduleRefresh();
            break;
        case EWindow::Preview:
            if (m_pPreviewPane) m_pPreviewPane->ScheduleRefresh();
            break;
        case EWindow::PatternEditor:
            if (m_pPtnEdForm) m_pPtnEdForm->EditorPane()->ScheduleRefresh();
            break;
    }
}

void CDvoDlgForm::SetFocus(EWindow window) {
    // Before the panes exist, or after teardown has started, focus requests are ignored.
    if (!m_pListPane || !m_pViewPane) return;
    if (window == EWindow::List) {
        m_pListPane->Area()->setFocus(Qt::OtherFocusReason);
    } else if (window == EWindow::View) {
        m_pViewPane->Area()->setFocus(Qt::OtherFocusReason);
    } else if (window == EWindow::PatternEditor) {
        if (m_pPtnEdForm) m_pPtnEdForm->EditorPane()->Area()->setFocus(Qt::OtherFocusReason);
    } else if (m_pPreviewPane) {
        m_pPreviewPane->Area()->setFocus(Qt::OtherFocusReason);
    }
}

void CDvoDlgForm::SetCursor(EWindow window, libedit::ECursor cursor) {
    if (window == EWindow::List) m_pListPane->SetCursorShape(cursor);
    if (window == EWindow::PatternEditor && m_pPtnEdForm)
        m_pPtnEdForm->EditorPane()->SetCursorShape(cursor);
}

void CDvoDlgForm::BeginWaitCursor() {
    // The calls nest: only the first begin sets the wait cursor and only the matching last end
    // restores it; an extra end is ignored.
    if (m_nWaiting++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CDvoDlgForm::EndWaitCursor() {
    if (m_nWaiting > 0 && --m_nWaiting == 0) QApplication::restoreOverrideCursor();
}

void CDvoDlgForm::SetTimer(int id, int milliseconds) {
    m_pTimers->Set(id, milliseconds);
}

void CDvoDlgForm::KillTimer(int id) {
    m_pTimers->Kill(id);
}

// --- Modal windows -------------------------------------------------------------------------------

Answer CDvoDlgForm::Message(std::string_view text, Buttons buttons, Icon icon, int defaultButton) {
    // Message boxes sit on the pattern editor while it is open, and on this form otherwise.
    return platform::ui::MessageBox(text, buttons, icon, defaultButton, ModalParent());
}

std::optional<libedit::SFileChoice> CDvoDlgForm::AskPath(const libedit::SFileDialog& d) {
    // A whole path starts the dialog in its folder with its name; a pattern or nothing starts
    // it in the given folder.
    const std::string start = d.fileName;
    // The start is a whole path when it is not empty, holds no '*' and has a folder part; a name
    // such as "*.lb3" is a pattern and selects nothing.
    const bool isPath = !start.empty() && start.find('*') == std::string::npos &&
                        !platform::fs::FolderOf(start).empty();
    const std::string folder = isPath ? platform::fs::FolderOf(start) : d.folder;
    // Unattended runs take their answer without showing a dialog.
    if (platform::ui::IsUnattended()) return AnsweredChoice(d, folder);
    // The save dialog of the suite: the name typed is given back with its type's extension found
    // or added before the dialog asks about the file (platform/ui/savefiledialog.h).
    std::unique_ptr<QFileDialog> shown;
    platform::ui::CSaveFileDialog* save = nullptr;
    if (d.save) {
        auto saving =
            std::make_unique<platform::ui::CSaveFileDialog>(this, QString::fromStdString(d.title));
        save = saving.get();
        shown = std::move(saving);
    } else {
        shown = std::make_unique<QFileDialog>(this, QString::fromStdString(d.title));
        // The open dialog uses the widget dialog and accepts only an existing file.
        shown->setOption(QFileDialog::DontUseNativeDialog);
        shown->setFileMode(QFileDialog::ExistingFile);
    }
    QFileDialog& dialog = *shown;
    dialog.setNameFilters(Filters());
    // Filter 0 is the LB3 entry and filter 1 the LIB entry; the dialog opens on the entry for the
    // requested type.
    const int type = d.type == libedit::kTypeLib ? 1 : 0;
    dialog.selectNameFilter(Filters()[type]);
    if (save) {
        save->SetConfirmOverwrite(d.confirmOverwrite);
        save->SetExtension("." + TypeExtension(type).toStdString());
    }
    dialog.setDirectory(QString::fromStdString(folder));
    if (isPath) dialog.selectFile(QString::fromStdString(platform::fs::FileName(start)));
    // With followType, choosing another filter changes the extension that the save dialog gives
    // the name.
    if (save && d.followType) {
        connect(save, &QFileDialog::filterSelected, save, [save](const QString& f) {
            // Any filter other than the LIB entry counts as LB3.
            const int t = Filters().indexOf(f) == 1 ? 1 : 0;
            const QString ext = TypeExtension(t);
            save->SetExtension("." + ext.toStdString());
            const QStringList chosen = save->selectedFiles();
            if (chosen.isEmpty()) return;
            const QFileInfo info(chosen.first());
            // A name that is empty or is a folder, or one that already has the new extension, is
            // left alone.
            if (info.fileName().isEmpty() || info.isDir()) return;
            if (info.suffix().compare(ext, Qt::CaseInsensitive) == 0) return;
            // The name with the new type's extension, in the letters of a file there that bears
            // it, as a name typed without one would be.
            const std::string base =
                (info.absolutePath() + "/" + info.completeBaseName()).toStdString();
            // A base name that still holds a dot gets the extension added as it is; otherwise
            // WithDefaultExtension picks it. For example, "parts.lb3" becomes "parts" with the LIB
            // extension when the LIB filter is chosen.
            const std::string typed =
                info.completeBaseName().contains('.')
                    ? base + "." + ext.toStdString()
                    : platform::fs::WithDefaultExtension(base, "." + ext.toStdString());
            save->selectFile(QString::fromStdString(platform::fs::FileName(typed)));
        });
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    libedit::SFileChoice choice;
    if (save) {
        // The save dialog returns its chosen name with the extension handled; the open dialog
        // returns its first selected file.
        choice.path = save->Chosen();
    } else if (!dialog.selectedFiles().isEmpty()) {
        choice.path = dialog.selectedFiles().first().toStdString();
    }
    if (choice.path.empty()) return std::nullopt;
    // The type follows the filter shown when the dialog closed, not the file's extension.
    choice.type =
        Filters().indexOf(dialog.selectedNameFilter()) == 1 ? libedit::kTypeLib : libedit::kTypeLb3;
    return choice;
}

bool CDvoDlgForm::RunRename(CRename& dialog) {
    CRenameForm form(dialog, *this, this);
    return form.exec() == QDialog::Accepted;
}

bool CDvoDlgForm::RunRename1(CRename1& dialog) {
    CRenameForm form(dialog, *this, this);
    return form.exec() == QDialog::Accepted;
}

bool CDvoDlgForm::RunAttributes(CDvoAttb& dialog) {
    CDvoAttbForm form(dialog, *this, this);
    // The preview pane belongs to the attribute form, so the pointer is kept only while that form
    // runs.
    m_pPreviewPane = form.Preview();
    const bool ok = form.exec() == QDialog::Accepted;
    m_pPreviewPane = nullptr;
    return ok;
}

void CDvoDlgForm::RunPatternEditor(CPtnEd& dialog) {
    CPtnEdForm form(dialog, this);
    // While this pointer is set, ModalParent places the pattern name, size and use dialogs on top
    // of the pattern editor.
    m_pPtnEdForm = &form;
    form.exec();
    // The pointer is cleared before OnClose, because the form is destroyed when this function
    // returns.
    m_pPtnEdForm = nullptr;
    // A dialog that ended otherwise than by its close box still hands over its changes.
    if (!dialog.IsClosing()) dialog.OnClose();
}

bool CDvoDlgForm::RunPatternName(CRnPtn& dialog) {
    CRnPtnForm form(dialog, *this, ModalParent());
    return form.exec() == QDialog::Accepted;
}

bool CDvoDlgForm::RunPatternSize(CPtnSize& dialog) {
    CPtnSizeForm form(dialog, *this, ModalParent());
    return form.exec() == QDialog::Accepted;
}

void CDvoDlgForm::ShowUsedPattern(CUsePtn& dialog) {
    CUsePtnForm form(dialog, ModalParent());
    form.exec();
}

bool CDvoDlgForm::StartProgram(const std::string& name) {
    return platform::process::StartInProgramFolder(name);
}

QWidget* CDvoDlgForm::ModalParent() {
    return m_pPtnEdForm ? static_cast<QWidget*>(m_pPtnEdForm) : this;
}

void CDvoDlgForm::ShowAbout() {
    platform::ui::MessageBox("Tebrix_LibEditor\n部品ライブラリの作成と編集",
                             platform::ui::Buttons::Ok, platform::ui::Icon::Information, 0, this);
}

void CDvoDlgForm::RequestClose() {
    // close() goes through closeEvent, where the logic may still refuse.
    close();
}

// --- Closing -------------------------------------------------------------------------------------

void CDvoDlgForm::reject() {
    // Esc and the cancel button reload the pin; only a confirmed close ends the dialog.
    if (m_Dlg.IsClosing()) {
        QDialog::reject();
        return;
    }
    RunCommand(ID_LIB_RELOAD_PIN);
}

void CDvoDlgForm::closeEvent(QCloseEvent* event) {
    // A close that the logic refuses is ignored and the dialog stays open; once the logic is
    // closing, the close goes ahead without asking again.
    if (!m_Dlg.IsClosing() && !m_Dlg.OnClose()) {
        event->ignore();
        return;
    }
    // The backup and auto-scroll timers are stopped so that neither fires after the window has
    // closed.
    m_pTimers->Kill(CDvoDlg::kTimerBackup);
    m_pTimers->Kill(CColList::kTimerAutoScroll);
    QDialog::closeEvent(event);
}

void CDvoDlgForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first size is the smallest.
    if (!m_bSized) {
        m_bSized = true;
        setMinimumSize(size());
    }
}
