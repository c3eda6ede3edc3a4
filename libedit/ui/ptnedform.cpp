/*
 * Builds the pattern dialog's window around a CPtnEd model and keeps it in step with that model.
 * Each user action (menu entry, accelerator, tool button, combo choice, mouse button in the editor
 * pane) goes to the model first and is followed by Sync. Sync reloads the combo box, checks the
 * pressed tool, sets the menu states and redraws the pane. Mouse input reaches the model's editor
 * through CEditorClient, which calls back into the form. While Sync runs, m_bSyncing makes the
 * combo handler ignore activations.
 */
#include "libedit/ui/ptnedform.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "libedit/ui/libeditforms.h"
#include "platform/raster/devicecontext.h"
#include "platform/raster/qtimage.h"
#include "platform/ui/editrule.h"

using namespace platform::raster;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The edge in pixels of each tool picture; it is also the tool bar's icon size, so the pictures
// are shown unscaled.
constexpr int kIconSize = 20;

// The tool bar's pictures, drawn as the editor draws: the selection's dotted frame, a pencil, a
// line, an ellipse, and a grid cell with its half-grid guide.
QIcon ToolIcon(int id) {
    constexpr ColorRef kPaper = RGB(254, 254, 254);  // made transparent below
    // The buffer starts filled with the paper colour. Any pixel still that colour after drawing
    // becomes transparent at the end, so only the strokes show.
    PixelBuffer buffer(kIconSize, kIconSize, kPaper);
    DeviceContext dc(buffer);
    dc.SetBrush(Brush::None());
    // Any id other than the four tools falls to the default case and gets the guide picture.
    switch (id) {
        case ID_PTN_TOOL_SELECT:
            dc.SetPen(Pen::Dotted(kBlack));
            dc.SetBkMode(BkMode::Transparent);
            dc.Rectangle({2, 3, 18, 17});
            break;
        case ID_PTN_TOOL_PEN: {
            const Point body[] = {{3, 17}, {4, 13}, {14, 3}, {17, 6}, {7, 16}};
            dc.SetPen(Pen::Solid(RGB(60, 60, 60)));
            dc.SetBrush(Brush::Solid(RGB(240, 196, 64)));
            dc.Polygon(body);
            dc.SetPen(Pen::Solid(kBlack, 2));
            dc.MoveTo(3, 17);
            dc.LineTo(4, 16);
            break;
        }
        case ID_PTN_TOOL_LINE:
            dc.SetPen(Pen::Solid(kBlack, 2));
            dc.MoveTo(3, 16);
            dc.LineTo(16, 3);
            break;
        case ID_PTN_TOOL_CIRCLE:
            dc.SetPen(Pen::Solid(kBlack, 2));
            dc.Ellipse({2, 4, 18, 16});
            break;
        default:  // the guide
            dc.SetPen(Pen::Solid(CPEditor::kLineColour));
            // k takes 5, 10 and 15, so grid lines fall at 6, 11 and 16 both ways. The guide colour
            // then crosses the middle at 10, and the grid colour frames the cell.
            for (int k = 5; k < 16; k += 5) {
                dc.MoveTo(2, k + 1);
                dc.LineTo(18, k + 1);
                dc.MoveTo(k + 1, 2);
                dc.LineTo(k + 1, 18);
            }
            dc.SetPen(Pen::Solid(CPEditor::kGuideColour));
            dc.MoveTo(2, 10);
            dc.LineTo(18, 10);
            dc.MoveTo(10, 2);
            dc.LineTo(10, 18);
            dc.SetPen(Pen::Solid(CPEditor::kGridColour));
            dc.Rectangle({2, 2, 19, 19});
            break;
    }
    // ARGB32 gives each pixel an alpha channel, so setPixel(x, y, 0) writes fully transparent
    // black. The colour compared must equal kPaper exactly, or the paper stays opaque.
    QImage image = ToQImage(buffer).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(254, 254, 254)) image.setPixel(x, y, 0);
    return QIcon(QPixmap::fromImage(image));
}

// Tool bar texts as UTF-8, keyed like ToolIcon. Any other id gets the guide's text, as ToolIcon's
// default case gives the guide's picture.
const char* ToolTip(int id) {
    switch (id) {
        case ID_PTN_TOOL_SELECT:
            return "範囲の選択と移動";
        case ID_PTN_TOOL_PEN:
            return "ペン（右ボタンで消去）";
        case ID_PTN_TOOL_LINE:
            return "直線（右ボタンで消去）";
        case ID_PTN_TOOL_CIRCLE:
            return "楕円（右ボタンで消去）";
        default:
            return "ハーフグリッドのガイド";
    }
}

}  // namespace

// Feeds the pattern editor's mouse input to the model's CPEditor and takes sizing, scrolling and
// drawing from CScrolledClient. Presses and releases end with a full Sync of the form. Moves only
// refresh the pane, so the combo and menu are not rebuilt on every mouse move.
class CPtnEdForm::CEditorClient : public CScrolledClient<CPEditor> {
public:
    CEditorClient(CPEditor& editor, CPtnEdForm& form) : CScrolledClient(editor), m_Form(form) {}
    void MousePress(int x, int y) override { Button(true, libedit::EButton::Left, x, y); }
    void MouseRelease(int x, int y) override { Button(false, libedit::EButton::Left, x, y); }
    void RightPress(int x, int y) override { Button(true, libedit::EButton::Right, x, y); }
    void RightRelease(int x, int y) override { Button(false, libedit::EButton::Right, x, y); }
    void MouseMove(int x, int y) override {
        m_View.OnMouseMove(x, y);
        m_Form.EditorPane()->Refresh();
    }

private:
    void Button(bool down, libedit::EButton button, int x, int y) {
        if (down) {
            m_View.OnButtonDown(button, x, y);
        } else {
            m_View.OnButtonUp(button, x, y);
        }
        m_Form.Sync();
    }
    CPtnEdForm& m_Form;
};

// m_pClient must exist before the pane is built, because CRasterPane keeps a reference to the
// client it is given.
CPtnEdForm::CPtnEdForm(CPtnEd& model, QWidget* parent)
    : QDialog(parent),
      m_Model(model),
      m_pClient(std::make_unique<CEditorClient>(model.Editor(), *this)) {
    setWindowTitle(U("パターンの編集"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // BuildMenu must run before setMenuBar, which takes m_pMenuBar as it stands then. The menu's
    // actions also enter m_Actions before the tool bar's do.
    BuildMenu();
    outer->setMenuBar(m_pMenuBar);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    outer->addWidget(rule);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 4, 0);
    m_pCombo = new QComboBox(this);
    m_pCombo->setMinimumWidth(200);
    m_pCombo->setMaxVisibleItems(20);
    top->addWidget(m_pCombo);
    BuildToolBar();
    top->addWidget(m_pToolBar);
    top->addStretch(1);
    outer->addLayout(top);

    // Both scroll bars are on. The pane draws whatever m_pClient hands out.
    m_pPane = new CRasterPane(*m_pClient, true, true, this);
    m_pPane->setMinimumSize(200, 160);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(4, 3, 4, 4);
    body->addWidget(m_pPane, 1);
    outer->addLayout(body, 1);

    AddAccelerators(this, CPtnEd::Accelerators(), [this](int id) { RunCommand(id); });
    // Sync sets the current index itself. The guard drops any activation during Sync, so the model
    // hears only of choices made by the user.
    connect(m_pCombo, &QComboBox::activated, this, [this](int index) {
        if (m_bSyncing) return;
        m_Model.OnSelChange(index);
        Sync();
    });

    // The model initialises before the first Sync, so the combo, buttons and menu start from its
    // loaded state.
    model.OnInitDialog();
    Sync();
    resize(620, 560);
    // The drawing area takes the focus, so the arrow and page keys reach the editor at once.
    m_pPane->Area()->setFocus(Qt::OtherFocusReason);
}

CPtnEdForm::~CPtnEdForm() {
    // The pane talks to its client, which goes before the widgets do.
    hide();
    // m_pClient, a member, is destroyed before the QDialog base deletes child widgets. A pane
    // still alive then would hold a dangling reference to its client.
    delete m_pPane;
    m_pPane = nullptr;
}

void CPtnEdForm::BuildMenu() {
    m_pMenuBar = BuildMenuBar(
        this, CPtnEd::Menu(), [this](int id) { RunCommand(id); }, [this] { UpdateMenuState(); },
        m_Actions);
}

void CPtnEdForm::BuildToolBar() {
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setIconSize(QSize(kIconSize, kIconSize));
    m_pToolBar->setFloatable(false);
    m_pToolBar->setMovable(false);
    auto* tools = new QActionGroup(this);
    tools->setExclusive(true);
    // Select, pen, line and ellipse join one exclusive group, so checking one unchecks the others.
    // The guide stays out of the group and gets a separator before it.
    for (int id : CPtnEd::ToolBar()) {
        QAction* action = m_pToolBar->addAction(ToolIcon(id), U(ToolTip(id)));
        // The guide is a switch that is never shown pressed.
        if (id != ID_PTN_GUIDE) {
            action->setCheckable(true);
            tools->addAction(action);
        } else {
            m_pToolBar->insertSeparator(action);
        }
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        // Buttons share the map with the menu entries. An id in both keeps the button, since the
        // menu was built first.
        m_Actions[id] = action;
    }
}

// Returns nullptr for an id with neither a menu entry nor a button.
QAction* CPtnEdForm::Action(int id) const {
    auto it = m_Actions.find(id);
    return it == m_Actions.end() ? nullptr : it->second;
}

void CPtnEdForm::RunCommand(int id) {
    m_Model.OnCommand(id);
    Sync();
}

// Item texts are converted from CP932 and compared with the shown list. The combo is cleared and
// refilled only when they differ. The index, pressed tool and menu states are set on every call.
// The pane is refreshed after the guard drops.
void CPtnEdForm::Sync() {
    m_bSyncing = true;
    QStringList texts;
    for (const CPtnEd::SItem& item : m_Model.Items()) texts << QStringFromCp932(item.text);
    QStringList shown;
    for (int i = 0; i < m_pCombo->count(); ++i) shown << m_pCombo->itemText(i);
    if (shown != texts) {
        m_pCombo->clear();
        m_pCombo->addItems(texts);
    }
    m_pCombo->setCurrentIndex(m_Model.GetCurSel());
    // A pressed-tool id with no action leaves the buttons' checks as they were.
    if (QAction* pressed = Action(m_Model.PressedTool())) pressed->setChecked(true);
    UpdateMenuState();
    m_bSyncing = false;
    m_pPane->Refresh();
}

// Walks the menu table, not m_Actions. A tool bar button is enabled or disabled here only if its
// id also appears in the menu.
void CPtnEdForm::UpdateMenuState() {
    for (const SLibEditMenuPopup& popup : CPtnEd::Menu())
        for (const SLibEditMenuItem& item : popup.items)
            if (QAction* a = Action(item.id)) a->setEnabled(m_Model.IsCommandEnabled(item.id));
}

// The model's OnCancel decides. When it returns false, the dialog stays open.
void CPtnEdForm::reject() {
    // Esc does not close the dialog; the close box does.
    if (m_Model.OnCancel()) QDialog::reject();
}

// OnClose runs only while the model is not already closing. The dialog then ends through
// QDialog::reject directly, without the OnCancel check of this class's reject.
void CPtnEdForm::closeEvent(QCloseEvent* event) {
    if (!m_Model.IsClosing()) m_Model.OnClose();
    QDialog::closeEvent(event);
    QDialog::reject();
}

void CPtnEdForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first size is the smallest.
    if (!m_bSized) {
        m_bSized = true;
        // Runs on the first show only, so a later show after the user resized does not raise the
        // minimum.
        setMinimumSize(size());
    }
}
