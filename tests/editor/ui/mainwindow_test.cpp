// The editor's main window: menus, tool bar and accelerators as the program's tables give
// them, the first start in a fresh program folder, opening through an answered dialog, the
// status panes and the bar toggles.
#include "editor/ui/mainwindow.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <cstdlib>
#include <filesystem>

#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "drawing/qarnwire.h"
#include "editor/shell/commandids.h"
#include "editor/ui/childframe.h"
#include "editor/ui/findform.h"
#include "editor/ui/qarnviewwidget.h"
#include "editor/ui/setlayerform.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "tests/common/tempfolder.h"
#include "tests/editor/ui/desktoptest.h"
#include "tests/editor/ui/editorwindowtest.h"
#include "tests/editor/view/viewtest.h"

namespace {

namespace fs = platform::fs;

struct Item {
    int id;
    const char* text;
};
struct Popup {
    const char* text;
    std::vector<Item> items;
};

// Menu 128, as the main frame shows it while no drawing is open.
const std::vector<Popup> kMenu128 = {
    {"ﾌｧｲﾙ(&F)",
     {{57601, "開く(&O)...\tCtrl+O"},
      {0, ""},
      {57606, "ﾌﾟﾘﾝﾀの設定(&R)..."},
      {0, ""},
      {57616, "最新のﾌｧｲﾙ"},
      {0, ""},
      {57665, "Tebrix_ｻｰｷｯﾄの終了(&X)"}}},
    {"表示(&V)", {{59392, "ﾂｰﾙ ﾊﾞｰ(&T)"}, {59393, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"}}},
    {"設定(&S)",
     {{32813, "ﾊﾟｰﾂのﾌﾟﾚﾋﾞｭｰ(&P)"},
      {32799, "ｸﾞﾘｯﾄﾞへのｽﾅｯﾌﾟ(&G)\tCtrl+G"},
      {0, ""},
      {32794, "ﾗｲﾌﾞﾗﾘ(&L)..."},
      {32795, "ｺﾒﾝﾄのﾌｫﾝﾄ(&F)..."}}},
    {"ﾏﾆｭｱﾙ(&H)",
     {{57664, "ﾊﾞｰｼﾞｮﾝ情報( Tebrix_Drafter ) (&A)..."},
      {0, ""},
      {57670, "Tebrix_Drafterﾏﾆｭｱﾙ(&C)\tF1"}}},
};

// Menu 129, the drawing windows' menu.
const std::vector<Popup> kMenu129 = {
    {"ﾌｧｲﾙ(&F)",
     {{32858, "新規図面作成(&N)\tCtrl+N"},
      {32857, "開く(&O)...\tCtrl+O"},
      {57602, "閉じる(&C)"},
      {32861, "上書き保存(&S)\tCtrl+S"},
      {32859, "名前を付けて保存(&A)..."},
      {0, ""},
      {57607, "印刷(&P)...\tCtrl+P"},
      {32862, "全ﾍﾟｰｼﾞ印刷"},
      {57609, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
      {57606, "ﾌﾟﾘﾝﾀの設定(&R)..."},
      {32812, "印刷ｵﾌﾟｼｮﾝ(&T)..."},
      {0, ""},
      {32855, "解凍・読み込み"},
      {32854, "圧縮・保存"},
      {0, ""},
      {32809, "BMPﾌｧｲﾙ出力(&B)..."},
      {0, ""},
      {32860, "回路図ﾃﾞｰﾀﾁｪｯｸ(&K)"},
      {0, ""},
      {32871, "ｱﾝﾃﾅ線削除(&L)"},
      {0, ""},
      {32835, "Tebrixﾈｯﾄ出力(&N)"},
      {0, ""},
      {32872, "別ﾌｫﾙﾀﾞの回路図のﾃﾞｰﾀﾁｪｯｸとﾈｯﾄ出力"},
      {0, ""},
      {32863, "部品表出力(&M)"},
      {0, ""},
      {32865, "部品作成(&S)"},
      {0, ""},
      {32800, "ﾊﾞｯｸｱﾉﾃｰｼｮﾝ(&B)"},
      {0, ""},
      {32826, "図面枠作成"},
      {0, ""},
      {32870, "他社ﾈｯﾄ出力"},
      {0, ""},
      {32873, "ﾀｲﾑｱｳﾄ時間 [分]"},
      {0, ""},
      {57665, "Tebrix_ｻｰｷｯﾄの終了(&X)"},
      {0, ""},
      {57616, "最新のﾌｧｲﾙ"}}},
    {"編集(&E)",
     {{57643, "元に戻す(&U)\tCtrl+Z"},
      {0, ""},
      {57635, "切り取り(&T)\tCtrl+X"},
      {57634, "ｺﾋﾟｰ(&C)\tCtrl+C"},
      {57637, "貼り付け(&P)\tCtrl+V"},
      {32807, "削除(&D)\tDel"},
      {0, ""},
      {32829, "ﾋﾞｯﾄﾏｯﾌﾟｺﾋﾟｰ(&B)\tCtrl+B"},
      {0, ""},
      {32793, "図形属性変更(&A)\tCtrl+A"},
      {32805, "ﾐﾗｰ(&M)\tCtrl+M"},
      {32806, "回転(&R)\tCtrl+R"},
      {32831, "論理反転(&I)\tCtrl+I"},
      {0, ""},
      {57636, "検索(&F)\tCtrl+F"},
      {0, ""},
      {32822, "回路図ﾍﾟｰｼﾞ表示・編集(&S)..."}}},
    {"表示(&V)",
     {{32808, "画面の更新(&R)"},
      {32791, "拡大(&I)\tPageUp"},
      {32792, "縮小(&O)\tPageDn"},
      {32832, "ｼﾞｬﾝﾌﾟ(&J)\tCtrl+J"},
      {0, ""},
      {32797, "部品枠(&F)"},
      {32798, "ｸﾞﾘｯﾄﾞ(&G)"},
      {0, ""},
      {59392, "ﾂｰﾙ ﾊﾞｰ(&T)"},
      {59393, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"}}},
    {"ﾂｰﾙ(&T)",
     {{32787, "選択(&S)\tESC"},
      {32789, "移動(&R)"},
      {0, ""},
      {32786, "部品配置(&P)"},
      {0, ""},
      {32773, "ﾊﾞｽ配線(&B)"},
      {32772, "配線(&W)"},
      {32849, "実線(&F)"},
      {32774, "破線(&D)"},
      {0, ""},
      {32775, "接点接続(&J)"},
      {32777, "ﾊﾞｽ線引出(&N)"},
      {32779, "配線引出(&E)"},
      {0, ""},
      {32784, "信号入出力(&T)"},
      {32781, "信号名称(&L)"},
      {32785, "文字入力(&C)"}}},
    {"設定(&S)",
     {{32813, "部品のﾌﾟﾚﾋﾞｭｰ(&P)"},
      {32830, "十字ｶｰｿﾙ(&C)"},
      {0, ""},
      {32794, "ﾗｲﾌﾞﾗﾘ設定(&L)..."},
      {0, ""},
      {32795, "注記のﾌｫﾝﾄ(&F)..."}}},
    {"ﾏﾆｭｱﾙ(&H)",
     {{57664, "ﾊﾞｰｼﾞｮﾝ情報( Tebrix_ｻｰｷｯﾄ ) (&A)..."},
      {0, ""},
      {57670, "Tebrix_ｻｰｷｯﾄﾏﾆｭｱﾙ(&C)\tF1"}}},
};

// Tool bar 128; 0 is a separator.
const std::vector<int> kToolBar = {
    32858, 32857, 32861, 0, 32787, 32789, 0,     32786, 0,     32773, 32772, 0,     32849, 32774, 0,
    32775, 32777, 32779, 0, 32784, 32781, 32785, 0,     32856, 0,     32860, 32835, 0,     32863, 0,
    32865, 0,     32800, 0, 32855, 32854, 57607, 0,     32869, 0,     57643};

// Accelerator table 128.
const std::vector<std::pair<QKeySequence, int>> kAccelerators = {
    {QKeySequence(Qt::CTRL | Qt::Key_0), 32814},
    {QKeySequence(Qt::CTRL | Qt::Key_1), 32815},
    {QKeySequence(Qt::CTRL | Qt::Key_2), 32816},
    {QKeySequence(Qt::CTRL | Qt::Key_3), 32817},
    {QKeySequence(Qt::CTRL | Qt::Key_4), 32818},
    {QKeySequence(Qt::CTRL | Qt::Key_5), 32819},
    {QKeySequence(Qt::CTRL | Qt::Key_6), 32820},
    {QKeySequence(Qt::CTRL | Qt::Key_7), 32821},
    {QKeySequence(Qt::CTRL | Qt::Key_A), 32793},
    {QKeySequence(Qt::CTRL | Qt::Key_B), 32829},
    {QKeySequence(Qt::CTRL | Qt::Key_C), 57634},
    {QKeySequence(Qt::CTRL | Qt::Key_Insert), 57634},
    {QKeySequence(Qt::CTRL | Qt::Key_E), 32833},
    {QKeySequence(Qt::CTRL | Qt::Key_F), 57636},
    {QKeySequence(Qt::CTRL | Qt::Key_G), 32799},
    {QKeySequence(Qt::CTRL | Qt::Key_I), 32831},
    {QKeySequence(Qt::CTRL | Qt::Key_J), 32832},
    {QKeySequence(Qt::CTRL | Qt::Key_M), 32805},
    {QKeySequence(Qt::CTRL | Qt::Key_N), 57600},
    {QKeySequence(Qt::CTRL | Qt::Key_O), 57601},
    {QKeySequence(Qt::CTRL | Qt::Key_P), 57607},
    {QKeySequence(Qt::CTRL | Qt::Key_R), 32806},
    {QKeySequence(Qt::CTRL | Qt::Key_S), 57603},
    {QKeySequence(Qt::CTRL | Qt::Key_V), 57637},
    {QKeySequence(Qt::SHIFT | Qt::Key_Insert), 57637},
    {QKeySequence(Qt::CTRL | Qt::Key_X), 57635},
    {QKeySequence(Qt::SHIFT | Qt::Key_Delete), 57635},
    {QKeySequence(Qt::CTRL | Qt::Key_Z), 57643},
    {QKeySequence(Qt::ALT | Qt::Key_Backspace), 57643},
    {QKeySequence(Qt::Key_Delete), 32807},
    {QKeySequence(Qt::Key_Escape), 32787},
    {QKeySequence(Qt::Key_F1), 57670},
    {QKeySequence(Qt::Key_F6), 57680},
    {QKeySequence(Qt::SHIFT | Qt::Key_F6), 57681},
};

int IdOf(const QAction* action) {
    return action->isSeparator() ? 0 : action->data().toInt();
}

// The main window on a program folder that also holds the shipped sheet frames and a recording
// cleaner.
class MainWindowTest : public EditorWindowTest {
protected:
    // The shipped sheet frames, the archive folders and a cleaner that records its run.
    void PrepareProgramFolder() override {
        for (const char* sub : {"CMP", "POST"}) fs::MakeFolders(m_prog + sub);
        std::filesystem::copy(std::string(TEBRIX_DATA) + "図面枠", m_prog + "図面枠");
        const std::string sweeper = m_prog + "tmpsweep";
        ASSERT_TRUE(fs::WriteFile(sweeper, "#!/bin/sh\n: > \"$(dirname \"$0\")/tmpsweep.ran\"\n"));
        chmod(sweeper.c_str(), 0755);
    }
    void Start(const std::vector<std::string>& files = {}) {
        ASSERT_TRUE(m_app->InitInstance(files));
        QApplication::processEvents();
    }
    std::string WriteDrawing(const std::string& name) {
        CQarnDoc doc(m_window->DocServices());
        const std::string path = m_prog + name;
        EXPECT_TRUE(doc.OnSaveDocument(path));
        return path;
    }
    // The menu bar as shown: each popup's text and its items' ids and texts.
    void ExpectMenus(const std::vector<Popup>& expected) {
        const QList<QAction*> bar = m_window->menuBar()->actions();
        ASSERT_EQ(bar.size(), static_cast<qsizetype>(expected.size()));
        for (std::size_t p = 0; p < expected.size(); ++p) {
            EXPECT_EQ(bar[p]->text().toStdString(), expected[p].text);
            const QList<QAction*> items = bar[p]->menu()->actions();
            ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[p].items.size()))
                << expected[p].text;
            for (std::size_t i = 0; i < expected[p].items.size(); ++i) {
                EXPECT_EQ(IdOf(items[i]), expected[p].items[i].id) << expected[p].text << i;
                if (expected[p].items[i].id != 0) {
                    EXPECT_EQ(items[i]->text().toStdString(), expected[p].items[i].text);
                }
            }
        }
    }
    std::string Ini() const { return fs::ReadFile(m_prog + "Tebrix_Drafter.INI").value_or(""); }
};

TEST_F(MainWindowTest, MenusToolBarAndAcceleratorsAreTheTables) {
    Start();
    ExpectMenus(kMenu129);

    std::vector<int> buttons;
    for (QAction* action : m_window->ToolBar()->actions()) buttons.push_back(IdOf(action));
    EXPECT_EQ(buttons, kToolBar);
    // The tools' status prompts are the buttons' tips; the others their menu names.
    std::map<int, std::string> tips;
    for (QAction* action : m_window->ToolBar()->actions())
        tips[IdOf(action)] = action->toolTip().toStdString();
    EXPECT_EQ(tips[32787], "ｾﾚｸﾀ");
    EXPECT_EQ(tips[32786], "ﾊﾟｰﾂ配");
    EXPECT_EQ(tips[32775], "ｼﾞｬﾝｸｼｮﾝ配置");
    EXPECT_EQ(tips[32856], "削除");
    EXPECT_EQ(tips[32869], "ﾊｰﾌｸﾞﾘｯﾄﾞ");
    EXPECT_EQ(tips[32858], "新規図面作成");
    EXPECT_EQ(tips[32860], "回路図ﾃﾞｰﾀﾁｪｯｸ");

    std::vector<std::pair<QKeySequence, int>> keys;
    for (QAction* action : m_window->actions())
        if (action->property("accelerator").toBool())
            keys.emplace_back(action->shortcut(), IdOf(action));
    EXPECT_EQ(keys, kAccelerators);
    // Menu items show their key hints but own no keys: Ctrl+O belongs to 57601, not 32857.
    for (QMenu* menu : m_window->DrawingMenus())
        for (QAction* action : menu->actions()) EXPECT_TRUE(action->shortcut().isEmpty());

    // With the last drawing window closed the main frame's menu comes back.
    m_app->Template().CloseAllDocuments();
    QApplication::processEvents();
    ExpectMenus(kMenu128);
}

TEST_F(MainWindowTest, FirstStartOpensTheA3FrameUntitledAndMaximised) {
    Start();
    EXPECT_TRUE(fs::Exists(m_prog + "tmpsweep.ran"));
    EXPECT_TRUE(fs::Exists(m_prog + "libdone.lib"));
    EXPECT_NE(Ini().find("LIB9=" + m_prog + "LIB/P-COM002.LB3\r\n"), std::string::npos);
    const QList<QMdiSubWindow*> windows = m_window->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isMaximized());
    EXPECT_EQ(windows[0]->windowTitle().toStdString(), "draw1");
    // The maximised drawing window shows its title in the main frame's.
    EXPECT_EQ(m_window->windowTitle().toStdString(), "Tebrix_ｻｰｷｯﾄ - [draw1]");
    CEditorDoc* doc = m_window->ActiveFrame()->Doc();
    EXPECT_EQ(doc->GetPathName(), "");
    CSize size;
    EXPECT_EQ(doc->GetSheetSize(&size), 255);
    EXPECT_EQ(size, (CSize{1600, 1130}));
    EXPECT_TRUE(m_window->isMaximized());
}

// The caption names the active drawing from the start, also when the drawing was named on the
// command line and its window was maximised before the main window showed.
TEST_F(MainWindowTest, CaptionNamesTheActiveDrawingFromTheStart) {
    const std::string drawing = WriteDrawing("DRW/sample.drw");
    Start({drawing});
    CChildFrame* frame = m_window->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(m_window->windowTitle().toStdString(), "Tebrix_ｻｰｷｯﾄ - [sample.drw]");
    frame->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(m_window->windowTitle().toStdString(), "Tebrix_ｻｰｷｯﾄ - sample.drw");
    frame->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(m_window->windowTitle().toStdString(), "Tebrix_ｻｰｷｯﾄ - [sample.drw]");
    m_app->Template().CloseAllDocuments();
    QApplication::processEvents();
    EXPECT_EQ(m_window->windowTitle().toStdString(), "Tebrix_ｻｰｷｯﾄ");
}

// Ctrl+O sends 57601, whose dialog the answers file answers; the drawing opens maximised like
// the window before it.
TEST_F(MainWindowTest, AnsweredOpenShowsTheDrawing) {
    const std::string drawing = WriteDrawing("DRW/x.drw");
    const std::string answers = m_temp.Path() + "answers.txt";
    ASSERT_TRUE(fs::WriteFile(answers, "x.drw\n"));
    setenv("TEBRIX_DIALOG_ANSWERS", answers.c_str(), 1);
    Start();
    m_window->activateWindow();
    QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(m_window->MdiArea()->subWindowList().size(), 2);
    CChildFrame* frame = m_window->ActiveFrame();
    EXPECT_EQ(frame->Doc()->GetPathName(), drawing);
    EXPECT_EQ(frame->windowTitle().toStdString(), "x.drw");
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(fs::ReadFile(answers), "");
    // The recent file takes the place of the File menu's placeholder.
    QMenu* file = m_window->DrawingMenus()[0];
    emit file->aboutToShow();
    std::vector<std::string> recent;
    for (QAction* action : file->actions())
        if (action->isVisible() && IdOf(action) == ids::ID_FILE_MRU_FILE1)
            recent.push_back(action->text().toStdString());
    EXPECT_EQ(recent, std::vector<std::string>{"&1 " + drawing});
}

// Closing a changed drawing's window asks first; the window goes with its drawing.
TEST_F(MainWindowTest, ClosingAWindowAsksAboutChanges) {
    const std::string answers = m_temp.Path() + "answers.txt";
    ASSERT_TRUE(fs::WriteFile(answers, "cancel\nno\n"));
    setenv("TEBRIX_DIALOG_ANSWERS", answers.c_str(), 1);
    Start();
    QPointer<CChildFrame> frame = m_window->ActiveFrame();
    frame->Doc()->SetModifiedFlag(true);
    frame->close();
    QApplication::processEvents();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(m_app->Template().Documents().size(), 1u);
    frame->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(m_app->Template().Documents().empty());
    EXPECT_EQ(m_window->menuBar()->actions().size(), 4);  // menu 128
}

// Closing the active drawing window brings the next one forward in the state the closed one
// had: maximised after a maximised window (no window left overlapping with a hidden title
// bar), as it was after a normal one. The caption follows.
TEST_F(MainWindowTest, ClosingAMaximisedWindowLeavesTheNextMaximised) {
    const std::string drawing = WriteDrawing("DRW/a.drw");
    Start();
    const struct {
        const char* name;
        bool maximised;
        const char* caption;  // after the close, with draw1 forward
    } cases[] = {
        {"maximised", true, "Tebrix_ｻｰｷｯﾄ - [draw1]"},
        {"normal", false, "Tebrix_ｻｰｷｯﾄ - draw1"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(m_app->OpenDocumentFile(drawing), nullptr) << c.name;
        QApplication::processEvents();
        QPointer<CChildFrame> closing = m_window->ActiveFrame();
        ASSERT_EQ(closing->Doc()->GetTitle(), "a.drw");
        if (!c.maximised) closing->showNormal();
        QApplication::processEvents();
        ASSERT_EQ(closing->isMaximized(), c.maximised) << c.name;
        if (const char* dir = std::getenv("TEBRIX_GRAB_DIR"))
            m_window->grab().save(QString("%1/close-%2-before.png").arg(dir, c.name));

        closing->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(closing.isNull()) << c.name;
        const QList<QMdiSubWindow*> left = m_window->MdiArea()->subWindowList();
        ASSERT_EQ(left.size(), 1) << c.name;
        EXPECT_EQ(m_window->ActiveFrame(), left[0]) << c.name;
        EXPECT_EQ(m_window->MdiArea()->activeSubWindow(), left[0]) << c.name;
        EXPECT_EQ(left[0]->isMaximized(), c.maximised) << c.name;
        EXPECT_EQ(m_window->windowTitle().toStdString(), c.caption) << c.name;
        if (const char* dir = std::getenv("TEBRIX_GRAB_DIR"))
            m_window->grab().save(QString("%1/close-%2-after.png").arg(dir, c.name));
    }
}

// The wires of a drawing that are not deleted, in its generations and floating.
int LiveWires(CQarnDoc& doc) {
    int count = 0;
    for (int n = 0; CQarnObjList* list = doc.GetDataList(n); ++n)
        for (auto& obj : *list) count += obj->GetType() == QARN_WIRE && !obj->IsDeleted();
    for (auto& obj : doc.GetTmpList()) count += obj->GetType() == QARN_WIRE && !obj->IsDeleted();
    return count;
}

// Keys typed in a modeless window act on that window and never, through the main window's
// accelerators, on the drawing: Delete, Ctrl+X, Shift+Delete and Ctrl+Z leave the floating
// selection as it was; Escape closes the window and leaves the tool as it was.
TEST_F(MainWindowTest, KeysTypedInAModelessWindowActOnThatWindow) {
    Start();
    CChildFrame* frame = m_window->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    CEditorDoc& doc = *frame->Doc();
    auto* view = static_cast<CQarnViewWidget*>(frame->Pane().Widget());
    struct Window {
        const char* name;
        std::function<QWidget*()> open;  // the window, open
        std::function<bool()> isOpen;
    } const windows[] = {
        {"page dialog",
         [&]() -> QWidget* {
             m_window->RouteCommand(ID_EDIT_SETLAYER);
             return view->PageDialog();
         },
         [&] { return view->PageDialog() != nullptr; }},
    };
    for (const Window& w : windows) {
        m_window->RouteCommand(ID_TOOL_WIRE);
        auto wire = std::make_unique<CQarnWire>();
        wire->SetP1({100, 100});
        wire->SetP2({300, 100});
        doc.GetDataList(0)->push_back(std::move(wire));
        ASSERT_EQ(doc.SetSel(CRect{90, 90, 310, 110}), 1) << w.name;
        const int wires = LiveWires(doc);
        const std::size_t floating = doc.GetTmpList().size();

        QWidget* window = w.open();
        ASSERT_NE(window, nullptr) << w.name;
        if (const char* dir = std::getenv("TEBRIX_GRAB_DIR")) {
            QApplication::processEvents();
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QString("%1/modeless-%2.png").arg(dir, w.name));
        }
        // The window itself active (a transient child counts as active with its parent).
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }))
            << w.name;
        auto type = [&](QKeyCombination key) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
            QApplication::processEvents();
        };
        for (QKeyCombination key : {QKeyCombination(Qt::Key_Delete), Qt::CTRL | Qt::Key_X,
                                    Qt::SHIFT | Qt::Key_Delete, Qt::CTRL | Qt::Key_Z}) {
            type(key);
            EXPECT_TRUE(w.isOpen()) << w.name << " " << QKeySequence(key).toString().toStdString();
            EXPECT_NE(doc.GetTmpFlags(), 0) << w.name;
            EXPECT_EQ(doc.GetTmpList().size(), floating) << w.name;
            EXPECT_EQ(LiveWires(doc), wires) << w.name;
        }
        EXPECT_EQ(viewtest::Tool(frame->Pane().View()).m_nTool, ID_TOOL_WIRE) << w.name;
        type(Qt::Key_Escape);
        EXPECT_FALSE(w.isOpen()) << w.name;
        EXPECT_EQ(viewtest::Tool(frame->Pane().View()).m_nTool, ID_TOOL_WIRE) << w.name;
        EXPECT_EQ(LiveWires(doc), wires) << w.name;
    }
}

// The page and find dialogs take the keyboard as they open, also where the desktop gives a
// window the focus only when the program asks for it (a window manager that prevents focus
// stealing, or none): keys typed next go to the dialog. They used to go on to the main window,
// where Delete deleted the selection behind the page dialog.
TEST_F(MainWindowTest, DialogsTakeTheKeyboardAsTheyOpen) {
    Start();
    CChildFrame* frame = m_window->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    CEditorDoc& doc = *frame->Doc();
    auto* view = static_cast<CQarnViewWidget*>(frame->Pane().Widget());
    auto wire = std::make_unique<CQarnWire>();
    wire->SetP1({100, 100});
    wire->SetP2({300, 100});
    doc.GetDataList(0)->push_back(std::move(wire));
    ASSERT_EQ(doc.SetSel(CRect{90, 90, 310, 110}), 1);
    const int wires = LiveWires(doc);
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == m_window.get(); }));

    desktoptest::CNoFocusStealing windowManager;
    // A key goes where the desktop sends it: to the window with the focus.
    auto type = [](Qt::Key key) {
        QWindow* focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
        QApplication::processEvents();
    };

    // The page dialog, modeless: Delete reaches it, not the selection behind it.
    m_window->RouteCommand(ID_EDIT_SETLAYER);
    QApplication::processEvents();
    CSetLayerForm* pages = view->PageDialog();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(QApplication::activeWindow(), pages);
    type(Qt::Key_Delete);
    EXPECT_EQ(LiveWires(doc), wires);
    EXPECT_NE(doc.GetTmpFlags(), 0);
    EXPECT_EQ(view->PageDialog(), pages);
    type(Qt::Key_Escape);  // closes the dialog
    EXPECT_EQ(view->PageDialog(), nullptr);
    EXPECT_EQ(LiveWires(doc), wires);

    // The find dialog, modal: what is typed goes into its text box.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == m_window.get(); }));
    desktoptest::CAttended attended;
    bool active = false;
    std::string typed;
    desktoptest::CModalAnswer<CFindForm> find([&](CFindForm& form) {
        QApplication::processEvents();
        active = QApplication::activeWindow() == &form;
        type(Qt::Key_R);
        type(Qt::Key_1);
        typed = form.TextEdit()->text().toStdString();
        form.reject();
    });
    m_window->RouteCommand(ID_EDIT_FIND);
    EXPECT_TRUE(find.Answered());
    EXPECT_TRUE(find.Unexpected().empty());
    EXPECT_TRUE(active);
    EXPECT_EQ(typed, "r1");
    EXPECT_EQ(LiveWires(doc), wires);
}

TEST_F(MainWindowTest, StatusPanesShowPositionAndZone) {
    Start();
    m_window->Frame()->SetStatusPosition({-1, -1});
    EXPECT_EQ(m_window->PaneText(3).toStdString(), "   -1");
    EXPECT_EQ(m_window->PaneText(4).toStdString(), "   -1");
    EXPECT_EQ(m_window->PaneText(5).toStdString(), " A1");
    m_window->Frame()->SetStatusPosition({200, 399});
    EXPECT_EQ(m_window->PaneText(5).toStdString(), " B2");
    EXPECT_EQ(m_window->PaneText(1).toStdString(), "CAP");
}

// The menu bar, the tool bar and the status bar are made when the window is first shown: a
// print from the command line, which shows no window, makes none. What was set meanwhile
// reaches them.
TEST_F(MainWindowTest, BarsAreMadeWhenTheWindowIsFirstShown) {
    ASSERT_TRUE(fs::WriteFile(m_prog + "Tebrix_Drafter.INI", "[Option]\r\nDisplayStatusBar=0\r\n"));
    ASSERT_TRUE(fs::WriteFile(m_prog + "libdone.lib", ""));
    const std::string drawing = WriteDrawing("printed.drw");
    const CPrintTarget pdf{CPrintTarget::EKind::Named, m_temp.Path() + "printed.pdf"};
    EXPECT_FALSE(m_app->InitInstance({drawing}, &pdf));
    ASSERT_EQ(m_app->ShellPrintExitCode(), 0);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->ToolBar(), nullptr);
    EXPECT_EQ(m_window->findChild<QStatusBar*>(), nullptr);
    EXPECT_EQ(m_window->findChild<QMenuBar*>(), nullptr);

    m_window->SetStatusPane(3, "  123");
    m_window->show();
    ASSERT_NE(m_window->ToolBar(), nullptr);
    EXPECT_TRUE(m_window->ToolBar()->isVisible());
    std::vector<int> buttons;
    for (QAction* action : m_window->ToolBar()->actions()) {
        buttons.push_back(IdOf(action));
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << IdOf(action);
        }
    }
    EXPECT_EQ(buttons, kToolBar);
    EXPECT_FALSE(m_window->statusBar()->isVisible());
    EXPECT_EQ(m_window->PaneText(3).toStdString(), "  123");
    EXPECT_EQ(m_window->PaneText(1).toStdString(), "CAP");
    ExpectMenus(kMenu128);  // the printed drawing's window is gone
}

// Items take the state of their update rules; an item no target handles is greyed.
TEST_F(MainWindowTest, ItemsFollowTheirUpdateRules) {
    ASSERT_TRUE(fs::WriteFile(m_prog + "Tebrix_Drafter.INI", "[Option]\r\nDisplayToolBar=0\r\n"));
    ASSERT_TRUE(fs::WriteFile(m_prog + "libdone.lib", ""));
    Start();
    EXPECT_FALSE(m_window->ToolBar()->isVisible());
    auto state = [&](int id) { return m_window->ActionsOf(id).front(); };
    m_window->UpdateCommandUi();
    EXPECT_FALSE(state(ids::ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_TRUE(state(ids::ID_SNAP_TO_GRID)->isChecked());
    EXPECT_TRUE(state(ids::ID_SETTING_LIBRARY)->isEnabled());
    EXPECT_TRUE(state(ids::ID_CREATE_SHEET_FRAME)->isEnabled());
    EXPECT_FALSE(state(ids::ID_BACK_ANNOTATION)->isChecked());  // the A3 sheet is not 640 x 400
    EXPECT_TRUE(state(32809)->isEnabled());                     // the view's bitmap export
    EXPECT_TRUE(state(32873)->isEnabled());                     // the backup interval
    EXPECT_FALSE(state(ids::ID_NEXT_PANE)->isEnabled());  // F6: the drawing window has no panes

    state(ids::ID_VIEW_TOOLBAR)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(m_window->ToolBar()->isVisibleTo(m_window.get()));
    EXPECT_TRUE(state(ids::ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_NE(Ini().find("DisplayToolBar=1"), std::string::npos);
}

// The drawing window's file and hand-over commands reach the drawing through its window: save
// as through an answered dialog, and net output, which the busy marker stops once.
TEST_F(MainWindowTest, DrawingMenuSavesAndHandsOver) {
    const std::string answers = m_temp.Path() + "answers.txt";
    ASSERT_TRUE(fs::WriteFile(answers, "saved.drw\n"));
    setenv("TEBRIX_DIALOG_ANSWERS", answers.c_str(), 1);
    Start();
    auto action = [&](int id) { return m_window->ActionsOf(id).front(); };
    m_window->UpdateCommandUi();
    for (int id : {ids::ID_FILE_SAVE_DRAWING_AS, ids::ID_NET_OUTPUT, ids::ID_FILE_COMPRESS_SAVE})
        EXPECT_TRUE(action(id)->isEnabled()) << id;

    action(ids::ID_FILE_SAVE_DRAWING_AS)->trigger();
    EXPECT_TRUE(fs::Exists(m_prog + "DRW/saved.drw"));
    EXPECT_EQ(m_window->ActiveFrame()->windowTitle().toStdString(), "saved.drw");

    ASSERT_TRUE(fs::WriteFile(m_prog + "watch.wch", ""));
    action(ids::ID_NET_OUTPUT)->trigger();
    EXPECT_FALSE(fs::Exists(m_prog + "watch.wch"));
    EXPECT_FALSE(fs::Exists(m_prog + "tmp.drw"));
    EXPECT_TRUE(m_window->PaneText(0).contains("watch.wch"));
    action(ids::ID_NET_OUTPUT)->trigger();
    EXPECT_EQ(fs::ReadFile(m_prog + "cmpname.txt"), "saved.drw");
    EXPECT_TRUE(fs::Exists(m_prog + "tmp.drw"));
}

// A drawing kept in a shared folder and opened through a link, private to its owner: Ctrl+S
// writes the shared drawing, the link stays a link, and the drawing stays private.
TEST_F(MainWindowTest, SavingThroughALinkWritesTheSharedDrawingAndKeepsItPrivate) {
    ASSERT_TRUE(fs::MakeFolders(m_prog + "shared"));
    const std::string real = WriteDrawing("shared/real.drw");
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    const std::string link = m_prog + "DRW/link.drw";
    ASSERT_EQ(::symlink("../shared/real.drw", link.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(real.c_str(), &before), 0);
    Start({link});
    ASSERT_EQ(m_window->ActiveFrame()->windowTitle().toStdString(), "link.drw");

    const std::vector<QAction*> save = m_window->ActionsOf(57603);  // Ctrl+S
    ASSERT_FALSE(save.empty());
    save.front()->trigger();
    QApplication::processEvents();

    struct stat linkNow {
    }, realNow{};
    ASSERT_EQ(::lstat(link.c_str(), &linkNow), 0);
    EXPECT_TRUE(S_ISLNK(linkNow.st_mode));
    std::error_code error;
    EXPECT_EQ(std::filesystem::read_symlink(link, error).string(), "../shared/real.drw");
    ASSERT_EQ(::stat(real.c_str(), &realNow), 0);
    EXPECT_NE(realNow.st_ino, before.st_ino) << "the shared drawing was not written";
    EXPECT_EQ(realNow.st_mode & 07777, 0600u);
    EXPECT_EQ(fs::ReadFile(real).value_or("").substr(0, 20), "h QX DATA FILE $0001");
    for (const std::string& folder : {m_prog + "DRW", m_prog + "shared"})
        for (const std::string& name : fs::ListFolder(folder))
            EXPECT_EQ(name.rfind(".tebrix-save-", 0), std::string::npos) << folder << name;
}

TEST_F(MainWindowTest, DroppedFilesOpen) {
    const std::string a = WriteDrawing("DRW/a.drw");
    const std::string b = WriteDrawing("DRW/b.drw");
    Start();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)),
                  QUrl::fromLocalFile(QString::fromStdString(b))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &drop);
    std::vector<std::string> titles;
    for (const auto& doc : m_app->Template().Documents()) titles.push_back(doc->GetTitle());
    EXPECT_EQ(titles, (std::vector<std::string>{"draw1", "a.drw", "b.drw"}));
}

}  // namespace
