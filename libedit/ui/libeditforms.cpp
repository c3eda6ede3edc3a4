/*
 * Builds the Qt side of the library editor's smaller windows: a menu bar and shortcut keys made
 * from plain tables that call back with a command id, and forms for part names, figure attributes,
 * pattern names, pattern sizes and the parts that use a pattern. Each form calls its model's
 * OnInitDialog, then fills its widgets from the model's strings. On OK it copies the edit texts
 * back as CP932 and closes only if the model's OnOK accepts them with the host. In the attribute
 * form, ticking the box and moving the list selection reach the model at once, and a syncing flag
 * stops the form's own widget updates from calling back. An event filter lets a control's
 * Alt+letter win over a menu title that marks the same letter.
 */
#include "libedit/ui/libeditforms.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/editrule.h"

namespace {

// The Japanese texts in this file are UTF-8 literals, so every label and title passes through
// here.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// OK and the cancel button ("キャンセル", or "ｷｬﾝｾﾙ" where the dialog spells it so).
QDialogButtonBox* OkCancel(QDialog* dialog, const char* cancel) {
    // OK is the default button so Enter accepts. Both roles are wired to accept and reject, so a
    // form's own accept, and with it the model's OnOK check, runs on OK.
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* ok = box->addButton(U("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    box->addButton(U(cancel), QDialogButtonBox::RejectRole);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

// The letter that a text marks with "&" (upper case; "&&" is an "&" of its own), or none.
QChar MnemonicLetter(const QString& text) {
    // The loop stops one character short, so a trailing "&" marks nothing, and "&&" skips both
    // characters. Example "A&&B&c": at i=1 the pair is skipped, and at i=4 the result is 'C'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return text[i + 1].toUpper();
        ++i;
    }
    return {};
}

// In these dialogs Alt with a letter goes to the control whose text marks the letter before it
// goes to a menu title that marks the same letter ("ピン番(&M):" and "部品の作成/保存(&M)"); the
// menu is still reached by Alt alone and then the letter. Qt would give the key to the two in
// turn. Watching the dialog, this takes the menu bar out of the search for the one key whose
// letter a shown control also marks: shortcuts of a disabled widget do not match. The bar is
// back before it is painted again.
class CControlsBeforeMenuTitles : public QObject {
public:
    // The filter is a child of the bar, so it is deleted with the bar, yet it watches the dialog.
    CControlsBeforeMenuTitles(QWidget* dialog, QMenuBar* bar) : QObject(bar), m_pDialog(dialog) {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // ShortcutOverride comes before Qt looks for a matching shortcut, so disabling the bar
        // here already takes effect for this key.
        if (watched != m_pDialog || event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Alt alone counts; Shift+Alt or Ctrl+Alt pass through. The codes Qt::Key_A to
        // Qt::Key_Z equal the upper-case letters, so the letter can be compared with
        // MnemonicLetter's result.
        if (key->modifiers() != Qt::AltModifier || key->key() < Qt::Key_A || key->key() > Qt::Key_Z)
            return false;
        const QChar letter(static_cast<char16_t>(key->key()));
        auto* bar = static_cast<QMenuBar*>(parent());
        // A bar that is already disabled, for example by an earlier key whose timer has not yet
        // run, is left alone.
        if (bar->isEnabled() && TitleMarks(bar, letter) && ControlMarks(letter)) {
            // Updates are turned off first so the greyed bar is never drawn. The zero-delay timer
            // enables it again only after the current key has been handled.
            bar->setUpdatesEnabled(false);
            bar->setEnabled(false);
            QTimer::singleShot(0, bar, [bar] {
                bar->setEnabled(true);
                bar->setUpdatesEnabled(true);
            });
        }
        return false;
    }

private:
    static bool TitleMarks(const QMenuBar* bar, QChar letter) {
        // Hidden menu titles do not take part.
        for (const QAction* title : bar->actions())
            if (title->isVisible() && MnemonicLetter(title->text()) == letter) return true;
        return false;
    }
    bool ControlMarks(QChar letter) const {
        auto shown = [this](const QWidget* w) {
            // isVisibleTo judges visibility within the dialog, so a control counts even while the
            // dialog itself is still hidden.
            return w->isVisibleTo(m_pDialog) && w->isEnabled();
        };
        // A label's mnemonic acts only through its buddy, so labels without one are skipped.
        for (const QLabel* label : m_pDialog->findChildren<QLabel*>())
            if (label->buddy() && shown(label) && MnemonicLetter(label->text()) == letter)
                return true;
        for (const QAbstractButton* button : m_pDialog->findChildren<QAbstractButton*>())
            if (shown(button) && MnemonicLetter(button->text()) == letter) return true;
        for (const QGroupBox* group : m_pDialog->findChildren<QGroupBox*>())
            if (shown(group) && MnemonicLetter(group->title()) == letter) return true;
        return false;
    }

    QWidget* m_pDialog;
};

}  // namespace

// --- Menus and keys ------------------------------------------------------------------------------

QMenuBar* BuildMenuBar(QWidget* owner, const std::vector<SLibEditMenuPopup>& popups,
                       const std::function<void(int)>& run, const std::function<void()>& update,
                       std::map<int, QAction*>& actions) {
    auto* bar = new QMenuBar(owner);
    for (const SLibEditMenuPopup& popup : popups) {
        QMenu* menu = bar->addMenu(U(popup.text));
        for (const SLibEditMenuItem& item : popup.items) {
            // An item id of 0 stands for a separator, so 0 is never a command.
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(U(item.text));
            const int id = item.id;
            // The id is captured by value. The owner is the context, so the connection ends when
            // the owner is destroyed.
            QObject::connect(action, &QAction::triggered, owner, [run, id] { run(id); });
            // If an id appears twice, the map keeps the later action.
            actions[id] = action;
        }
        // The update callback runs just before each popup opens, so its entries show their current
        // state.
        QObject::connect(menu, &QMenu::aboutToShow, owner, update);
    }
    new CControlsBeforeMenuTitles(owner, bar);
    return bar;
}

void AddAccelerators(QWidget* owner, const std::vector<SLibEditAccelerator>& table,
                     const std::function<void(int)>& run) {
    for (const SLibEditAccelerator& a : table) {
        // A key of 0 gives Delete with no modifier; any other key is combined with Ctrl, so
        // Qt::Key_S becomes Ctrl+S.
        const QKeySequence keys = a.key ? QKeySequence(Qt::CTRL | static_cast<Qt::Key>(a.key))
                                        : QKeySequence(Qt::Key_Delete);
        auto* shortcut = new QShortcut(keys, owner);
        const int id = a.id;
        QObject::connect(shortcut, &QShortcut::activated, owner, [run, id] { run(id); });
    }
}

// --- Name dialogs --------------------------------------------------------------------------------

CRenameForm::CRenameForm(CNameDialog& model, libedit::CLibEditHost& host, QWidget* parent)
    : QDialog(parent), m_Model(model), m_Host(host) {
    // Null for name dialogs other than CRename; such dialogs get no half-pitch box and the other
    // cancel spelling.
    auto* rename = dynamic_cast<CRename*>(&model);
    setWindowTitle(QString::fromStdString(model.Caption()));
    // Runs before m_strName is read, so the edit shows the name as the model prepared it.
    model.OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(U("部品名(&N):"), this);
    m_pEdit = new QLineEdit(QStringFromCp932(model.m_strName), this);
    InstallEditRule(m_pEdit, &CNameDialog::EditText);
    m_pEdit->setMinimumWidth(260);
    // The whole name is selected so that typing replaces it.
    m_pEdit->selectAll();
    label->setBuddy(m_pEdit);
    layout->addWidget(label);
    layout->addWidget(m_pEdit);
    if (rename) {
        m_pHalf = new QCheckBox(U("ﾊｰﾌﾋﾟｯﾁを使用して部品を作成する"), this);
        layout->addWidget(m_pHalf);
    }
    layout->addSpacing(6);
    layout->addWidget(OkCancel(this, rename ? "キャンセル" : "ｷｬﾝｾﾙ"));
}

void CRenameForm::accept() {
    // If OnOK refuses, the dialog stays open and the name stays in the model as typed.
    m_Model.m_strName = EditTextCp932(m_pEdit);
    if (auto* rename = dynamic_cast<CRename*>(&m_Model))
        rename->m_nHalfPitch = m_pHalf && m_pHalf->isChecked() ? 1 : 0;
    if (m_Model.OnOK(m_Host)) QDialog::accept();
}

// --- Attribute dialog ----------------------------------------------------------------------------

CDvoAttbForm::CDvoAttbForm(CDvoAttb& model, libedit::CLibEditHost& host, QWidget* parent)
    : QDialog(parent), m_Model(model), m_Host(host) {
    setWindowTitle(U("図形属性変更"));
    model.OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    // Shared by the four fields; each field gets its own label and rule, and all have the same
    // width cap.
    auto edit = [this, fields](const char* label, const std::string& text, CEditRule rule) {
        auto* e = new QLineEdit(QStringFromCp932(text), this);
        InstallEditRule(e, std::move(rule));
        e->setMaximumWidth(120);
        fields->addRow(U(label), e);
        return e;
    };
    m_pX = edit("Xサイズ(&X):", model.m_strEditX, &CDvoAttb::DigitsText);
    m_pY = edit("Yサイズ(&Y):", model.m_strEditY, &CDvoAttb::DigitsText);
    m_pPrefix = edit("参照名記号(&R):", model.m_strEditPrefix, &CDvoAttb::PrefixText);
    m_pBlocks = edit("最大ブロック数(&B):", model.m_strEditBlocks, &CDvoAttb::DigitsText);
    layout->addLayout(fields);

    m_pUse = new QCheckBox(U("パターンの使用(&P)"), this);
    layout->addWidget(m_pUse);
    auto* row = new QHBoxLayout;
    m_pList = new QListWidget(this);
    m_pList->setMinimumWidth(160);
    for (const auto& line : model.m_Lines) m_pList->addItem(QStringFromCp932(line.text));
    // The pane keeps a reference to this client, and the unique_ptr member keeps the client alive.
    m_pClient = std::make_unique<CScrolledClient<CPtnView>>(model.m_Preview);
    m_pPreview = new CRasterPane(*m_pClient, true, true, this);
    m_pPreview->setMinimumSize(180, 160);
    row->addWidget(m_pList);
    row->addWidget(m_pPreview, 1);
    layout->addLayout(row, 1);
    layout->addWidget(OkCancel(this, "キャンセル"));

    // The widgets are synced before the handlers are connected, so the model's first state causes
    // no model calls.
    ShowSelection();
    connect(m_pUse, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_bSyncing) return;
        // The sizes as typed reach the model before OnUsePattern, which can then work from them.
        m_Model.m_strEditX = EditTextCp932(m_pX);
        m_Model.m_strEditY = EditTextCp932(m_pY);
        m_Model.OnUsePattern(checked);
        // OnUsePattern may change the use flag and the selected line, so the widgets are read back
        // from the model.
        ShowSelection();
    });
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_bSyncing) return;
        m_Model.OnPatternSelChange(row);
    });
    resize(440, 360);
}

// Members such as m_pClient are destroyed after this body but before QDialog deletes its children,
// so the preview must be deleted here.
CDvoAttbForm::~CDvoAttbForm() {
    // The preview talks to its client, which goes before the widgets do.
    hide();
    delete m_pPreview;
}

void CDvoAttbForm::ShowSelection() {
    // setChecked and setCurrentRow emit toggled and currentRowChanged; the flag makes those
    // handlers return at once.
    m_bSyncing = true;
    m_pUse->setChecked(m_Model.m_bUsePattern);
    m_pList->setEnabled(m_Model.m_bUsePattern);
    m_pList->setCurrentRow(m_Model.m_nSelLine);
    // A line of -1 leaves no current row, and clearing the selection also removes any highlight
    // still shown.
    if (m_Model.m_nSelLine < 0) m_pList->clearSelection();
    m_bSyncing = false;
}

// Maps the model's control ids to the four edits; any other id gives nullptr.
QLineEdit* CDvoAttbForm::Edit(int control) const {
    switch (control) {
        case 1031:
            return m_pX;
        case 1032:
            return m_pY;
        case 1042:
            return m_pPrefix;
        case 1019:
            return m_pBlocks;
        default:
            return nullptr;
    }
}

// All four texts are stored before the check, so on refusal the model holds what the user typed.
void CDvoAttbForm::accept() {
    m_Model.m_strEditX = EditTextCp932(m_pX);
    m_Model.m_strEditY = EditTextCp932(m_pY);
    m_Model.m_strEditPrefix = EditTextCp932(m_pPrefix);
    m_Model.m_strEditBlocks = EditTextCp932(m_pBlocks);
    if (m_Model.OnOK(m_Host)) QDialog::accept();
}

// --- Pattern name, size and use ------------------------------------------------------------------

CRnPtnForm::CRnPtnForm(CRnPtn& model, libedit::CLibEditHost& host, QWidget* parent)
    : QDialog(parent), m_Model(model), m_Host(host) {
    setWindowTitle(QString::fromStdString(model.Caption()));
    model.OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(U("パターン名(&N):"), this);
    m_pEdit = new QLineEdit(QStringFromCp932(model.m_strName), this);
    InstallEditRule(m_pEdit, &CRnPtn::EditText);
    m_pEdit->setMinimumWidth(200);
    m_pEdit->selectAll();
    label->setBuddy(m_pEdit);
    layout->addWidget(label);
    layout->addWidget(m_pEdit);
    layout->addSpacing(6);
    layout->addWidget(OkCancel(this, "キャンセル"));
}

void CRnPtnForm::accept() {
    m_Model.m_strName = EditTextCp932(m_pEdit);
    if (m_Model.OnOK(m_Host)) QDialog::accept();
}

CPtnSizeForm::CPtnSizeForm(CPtnSize& model, libedit::CLibEditHost& host, QWidget* parent)
    : QDialog(parent), m_Model(model), m_Host(host) {
    setWindowTitle(U("パターンのサイズ"));
    model.OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    auto edit = [this, fields](const char* label, const std::string& text) {
        auto* e = new QLineEdit(QStringFromCp932(text), this);
        // Both fields share one edit rule.
        InstallEditRule(e, &CPtnSize::EditText);
        e->setMaximumWidth(60);
        fields->addRow(U(label), e);
        return e;
    };
    m_pX = edit("&X:", model.m_strEditX);
    m_pY = edit("&Y:", model.m_strEditY);
    layout->addLayout(fields);
    auto* unit = new QLabel(U("（グリッド単位）"), this);
    // Disabled so the unit note shows greyed.
    unit->setEnabled(false);
    layout->addWidget(unit);
    layout->addSpacing(6);
    layout->addWidget(OkCancel(this, "キャンセル"));
    m_pX->selectAll();
}

void CPtnSizeForm::accept() {
    m_Model.m_strEditX = EditTextCp932(m_pX);
    m_Model.m_strEditY = EditTextCp932(m_pY);
    if (m_Model.OnOK(m_Host)) QDialog::accept();
}

// The form takes a const model and no host: it only shows the names, with OK alone.
CUsePtnForm::CUsePtnForm(const CUsePtn& model, QWidget* parent) : QDialog(parent) {
    setWindowTitle(U("パターンの削除"));
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(U("使用中のパターンは削除できません"), this);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    layout->addWidget(message);
    layout->addWidget(new QLabel(U("このパターンを使用して\nいる部品"), this));
    m_pList = new QListWidget(this);
    // The list is for display only, so it takes no selection and no focus.
    m_pList->setSelectionMode(QAbstractItemView::NoSelection);
    m_pList->setFocusPolicy(Qt::NoFocus);
    // The names appear in the order SortedNames gives.
    for (const std::string& name : model.SortedNames()) m_pList->addItem(QStringFromCp932(name));
    layout->addWidget(m_pList);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    box->button(QDialogButtonBox::Ok)->setText(U("OK"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(box);
    resize(300, 280);
}
