// The editing view's window driven through Qt's events offscreen: selection, line drawing with
// its elbow, placement through the real dialogs, moves and drags, the conflict lock, wheel
// zoom, the keys that stand in for the mouse and the release of Shift at a focus loss.
//
// The window is 1000 x 750 units at level 0, scrolled to the top left: client pixels are
// drawing units. Message boxes run unattended (the tests' Qt environment) and are counted from
// standard error.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "drawing/docservices.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "editor/ui/qarnviewwidget.h"
#include "editor/ui/textatrbforms.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

class WidgetInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::fs::SetProgramFolderForTesting(m_temp.Path());
        ResetDrawingGlobals();
        NewDrawing();
    }
    void TearDown() override {
        m_window.reset();
        ResetDrawingGlobals();
        platform::fs::SetProgramFolderForTesting("");
    }

    void NewDrawing() {
        m_doc.OnNewDocument();
        m_doc.SetSheetSize(1, nullptr);
    }
    // The view's window in a top-level window with an edit beside it (to take the focus).
    CQarnViewWidget& Show() {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_widget = new CQarnViewWidget(&m_doc);
        m_edit = new QLineEdit;
        layout->addWidget(m_widget);
        layout->addWidget(m_edit);
        m_window->resize(640, 520);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        m_widget->setFocus();
        QApplication::processEvents();
        m_widget->FlushNow();
        return *m_widget;
    }
    CQarnView& View() { return m_widget->View(); }
    QWidget* Vp() { return m_widget->viewport(); }

    CQarnWire* AddWire(CPoint a, CPoint b) {
        auto w = std::make_unique<CQarnWire>();
        w->SetP1(a);
        w->SetP2(b);
        CQarnWire* p = w.get();
        m_doc.GetDataList(0)->push_back(std::move(w));
        return p;
    }
    void AddPart(CPoint pin) { m_doc.GetDataList(0)->push_back(m_parts.Make(pin)); }
    std::vector<CQarnObj*> Live(int type) { return LiveObjects(m_doc, type); }

    // The pointer moves with no button held: the platform reports the move.
    void Hover(int x, int y) {
        QCursor::setPos(Vp()->mapToGlobal(QPoint(x, y)));
        QApplication::processEvents();
    }
    void Send(QEvent::Type type, int x, int y, Qt::MouseButton button) {
        QMouseEvent event(type, QPointF(x, y), QPointF(Vp()->mapToGlobal(QPoint(x, y))), button,
                          m_held, Qt::NoModifier);
        QApplication::sendEvent(Vp(), &event);
    }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        Hover(x, y);
        m_held |= button;
        Send(QEvent::MouseButtonPress, x, y, button);
    }
    // A move with the button held; the pointer goes along.
    void DragTo(int x, int y) {
        Send(QEvent::MouseMove, x, y, Qt::NoButton);
        QCursor::setPos(Vp()->mapToGlobal(QPoint(x, y)));
    }
    void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        m_held &= ~button;
        Send(QEvent::MouseButtonRelease, x, y, button);
    }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    void Key(Qt::Key key, bool repeat = false) {
        QTest::simulateEvent(m_widget, true, key, {}, QString(), repeat);
        QTest::simulateEvent(m_widget, false, key, {}, QString(), repeat);
    }
    CPoint Pointer() {
        const QPoint p = Vp()->mapFromGlobal(QCursor::pos());
        return {p.x(), p.y()};
    }
    // Answers the next modal text dialog of that kind when it shows: `fill` gets it, then OK.
    template <class Form>
    void AnswerNext(std::function<void(Form&)> fill) {
        auto* timer = new QTimer(m_window ? m_window.get() : nullptr);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [this, timer, fill] {
            auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
            if (!form) return;
            timer->stop();
            timer->deleteLater();
            ++m_dialogs;
            fill(*form);
            QTest::keyClick(form, Qt::Key_Return);
        });
        timer->start();
    }
    // Acts on every popup menu that shows (the context menu has no title, its tools popup has)
    // until the returned timer goes.
    std::unique_ptr<QTimer> ActInMenus(std::function<void(QMenu&)> act) {
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(0);
        QObject::connect(timer.get(), &QTimer::timeout, [act] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) act(*menu);
        });
        timer->start();
        return timer;
    }
    // Saves a picture of the window when TEBRIX_GRAB_DIR names a folder (for looking at it).
    void Grab(const char* name) {
        if (const char* dir = std::getenv("TEBRIX_GRAB_DIR"))
            Vp()->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
    // The message lines written since the capture started.
    static int Messages(const std::string& err) {
        int count = 0;
        for (std::size_t at = err.find("message: "); at != std::string::npos;
             at = err.find("message: ", at + 1))
            ++count;
        return count;
    }

    CTempFolder m_temp{"tebrix-viewinput"};
    CPinParts m_parts;
    // Messages to standard error, where the test counts them, as in a program without windows.
    CStandardDocServices m_services{kNoPartKind};
    CQarnDoc m_doc{m_services};
    std::unique_ptr<QWidget> m_window;
    CQarnViewWidget* m_widget = nullptr;
    QLineEdit* m_edit = nullptr;
    int m_dialogs = 0;
    Qt::MouseButtons m_held;
};

// Two wires 4 units apart; a point selection takes the one nearest the release point, an
// area selection both.
TEST_F(WidgetInputTest, DragShorterThanSixUnitsIsAPointSelection) {
    AddWire({100, 100}, {200, 100});
    AddWire({100, 104}, {200, 104});
    Show();
    struct Case {
        QPoint from, to;
        int flags;
    } cases[] = {
        {{150, 99}, {155, 104}, TMP_SINGLE},   // 5 x 5: the point (155, 104)
        {{160, 109}, {155, 104}, TMP_SINGLE},  // -5 x -5
        {{150, 98}, {155, 104}, TMP_SEVERAL},  // 5 x 6
        {{149, 99}, {155, 104}, TMP_SEVERAL},  // 6 x 5
    };
    for (const Case& c : cases) {
        Press(c.from.x(), c.from.y());
        DragTo(c.to.x(), c.to.y());
        if (c.flags == TMP_SEVERAL) Grab("rubberband");
        Release(c.to.x(), c.to.y());
        EXPECT_EQ(m_doc.GetTmpFlags() & (TMP_SINGLE | TMP_SEVERAL), c.flags) << c.from.x();
        if (c.flags == TMP_SINGLE) {
            ASSERT_NE(m_doc.GetTmpObj(), nullptr);
            EXPECT_EQ(m_doc.GetTmpObj()->GetP1().y, 104);
        }
        Key(Qt::Key_S);  // fixes the unchanged selection
        EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    }
}

// The preview's elbow follows the first move of more than 9 units and changes again only
// after the cursor came back within 10 units of the start.
TEST_F(WidgetInputTest, ElbowFollowsTheFirstMoveAwayFromTheStart) {
    Show();
    m_widget->Options().m_bUseCrossCursor = false;
    View().Invalidate();
    m_widget->FlushNow();
    const auto& px = View().Screen().Pixels();
    Key(Qt::Key_W);
    Click(100, 100);
    Hover(110, 103);
    EXPECT_TRUE(Capture(View()).m_bHorzFirst);
    Hover(120, 160);
    EXPECT_TRUE(Capture(View()).m_bHorzFirst);
    Grab("elbow-horizontal");
    // From (100, 100) right to (120, 100), then down: red on black between the grid dots.
    EXPECT_EQ(px.Pixel(115, 100), kRed);
    EXPECT_EQ(px.Pixel(120, 135), kRed);
    EXPECT_EQ(px.Pixel(100, 135), kBlack);
    Hover(104, 104);  // back at the start
    Hover(130, 170);
    EXPECT_FALSE(Capture(View()).m_bHorzFirst);
    Grab("elbow-vertical");
    EXPECT_EQ(px.Pixel(100, 135), kRed);
    EXPECT_EQ(px.Pixel(115, 100), kBlack);
    EXPECT_EQ(px.Pixel(115, 170), kRed);
}

TEST_F(WidgetInputTest, WClickMoveClickLaysTwoLegs) {
    Show();
    Key(Qt::Key_W);
    EXPECT_EQ(Tool(View()).m_nTool, ID_TOOL_WIRE);
    Click(100, 100);
    Hover(200, 150);
    Click(200, 150);
    const std::vector<CQarnObj*> wires = Live(QARN_WIRE);
    ASSERT_EQ(wires.size(), 2u);
    std::vector<std::pair<CPoint, CPoint>> ends;
    for (CQarnObj* w : wires) ends.emplace_back(w->GetP1(), w->GetP2());
    std::sort(ends.begin(), ends.end(),
              [](const auto& a, const auto& b) { return a.first.y < b.first.y; });
    EXPECT_EQ(ends[0], std::make_pair(CPoint{100, 100}, CPoint{200, 100}));
    EXPECT_EQ(ends[1], std::make_pair(CPoint{200, 100}, CPoint{200, 150}));
    Hover(260, 150);
    Grab("two-legs");
    // One cross cursor, at the pointer: the presses left none behind.
    const auto& px = View().Screen().Pixels();
    auto hairAt = [&px](int x) {
        for (int y = 300; y < 310; ++y)
            if (px.Pixel(x, y) != kBlack && px.Pixel(x, y) != kRed) return true;
        return false;
    };
    EXPECT_TRUE(hairAt(260));
    EXPECT_FALSE(hairAt(100));
    EXPECT_FALSE(hairAt(200));
    // The chain goes on from the end.
    EXPECT_TRUE(Capture(View()).m_bCapture);
    EXPECT_EQ(Capture(View()).m_ptAnchor, (CPoint{200, 150}));
}

// A click outside floating data fixes it and places nothing; the next click places.
TEST_F(WidgetInputTest, TagClickWithFloatingDataOnlyFixes) {
    Show();
    Key(Qt::Key_T);
    AnswerNext<CTagAtrbForm>([](CTagAtrbForm& f) { f.TextEdit()->setText("A1"); });
    Click(100, 100);
    ASSERT_EQ(m_dialogs, 1);
    ASSERT_NE(dynamic_cast<CQarnTag*>(m_doc.GetTmpObj()), nullptr);
    Hover(300, 200);
    Grab("floating-tag");
    Click(300, 200);
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_EQ(m_doc.GetTmpFlags(), 0);
    ASSERT_EQ(Live(QARN_TAG).size(), 1u);
    EXPECT_EQ(Live(QARN_TAG)[0]->GetP1(), (CPoint{100, 100}));

    // The next tag's dialog opens with the last text.
    AnswerNext<CTagAtrbForm>([](CTagAtrbForm& f) { EXPECT_EQ(f.TextEdit()->text(), "A1"); });
    Click(300, 250);
    EXPECT_EQ(m_dialogs, 2);
    EXPECT_NE(dynamic_cast<CQarnTag*>(m_doc.GetTmpObj()), nullptr);
}

TEST_F(WidgetInputTest, LabelPlacedThroughItsDialog) {
    Show();
    Key(Qt::Key_L);
    AnswerNext<CLblAtrbForm>([](CLblAtrbForm& f) { QTest::keyClicks(f.TextEdit(), "clk"); });
    Click(153, 118);
    ASSERT_EQ(m_dialogs, 1);
    auto* label = dynamic_cast<CQarnLabel*>(m_doc.GetTmpObj());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(*label->GetText(), "CLK");
    EXPECT_EQ(label->GetP1(), (CPoint{150, 120}));
    EXPECT_TRUE(Overlay(View()).m_bTmpShown && Overlay(View()).m_bSelectFrameShown);
    Grab("floating-label");
    Key(Qt::Key_S);
    EXPECT_EQ(Live(QARN_LABEL).size(), 1u);
}

TEST_F(WidgetInputTest, WheelStepsOf120Zoom) {
    Show();
    Hover(300, 200);
    auto wheel = [this](int delta) {
        QWheelEvent event(QPointF(300, 200), QPointF(Vp()->mapToGlobal(QPoint(300, 200))), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Vp(), &event);
    };
    wheel(60);
    EXPECT_EQ(Zoom(View()).m_nZoomLevel, 0);
    wheel(60);
    EXPECT_EQ(Zoom(View()).m_nZoomLevel, -1);
    wheel(-240);
    EXPECT_EQ(Zoom(View()).m_nZoomLevel, 1);
}

// The drag tool: the part and the ends of the wires on its pin move; other wires stay.
TEST_F(WidgetInputTest, AreaDragMovesTheAttachedWireEnds) {
    AddPart({200, 200});  // area (200, 190) - (240, 210)
    AddWire({100, 200}, {200, 200});
    AddWire({100, 300}, {150, 300});
    Show();
    Key(Qt::Key_R);
    Press(190, 180);
    DragTo(250, 220);
    Release(250, 220);
    ASSERT_NE(m_doc.GetTmpFlags() & TMP_DRAG, 0);
    Press(220, 200);
    EXPECT_EQ(Capture(View()).m_nMoveMode, 1);
    DragTo(250, 201);
    Release(250, 201);
    Grab("dragged");
    Key(Qt::Key_S);
    ASSERT_EQ(m_doc.GetTmpFlags(), 0);

    std::vector<std::pair<CPoint, CPoint>> ends;
    for (CQarnObj* w : Live(QARN_WIRE)) ends.emplace_back(w->GetP1(), w->GetP2());
    std::sort(ends.begin(), ends.end(),
              [](const auto& a, const auto& b) { return a.first.y < b.first.y; });
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], std::make_pair(CPoint{100, 200}, CPoint{230, 200}));
    EXPECT_EQ(ends[1], std::make_pair(CPoint{100, 300}, CPoint{150, 300}));
    ASSERT_EQ(Live(QARN_PART).size(), 1u);
    CPoint pin;
    ASSERT_TRUE(Live(QARN_PART)[0]->GetNode(0, pin));
    EXPECT_EQ(pin, (CPoint{230, 200}));
}

// A part dropped on another locks the commands without a word; a wire dropped through a pin
// locks them with the message, once at the drop and once at each refused command.
TEST_F(WidgetInputTest, ConflictsLockTheToolKeys) {
    AddPart({100, 100});  // A: (100, 90) - (140, 110)
    AddPart({300, 100});  // B: (300, 90) - (340, 110)
    AddPart({250, 150});  // C's pin
    AddWire({200, 200}, {300, 200});
    Show();
    testing::internal::CaptureStderr();

    Click(120, 100);  // selects A
    Press(120, 100);
    DragTo(310, 100);  // A to (290, 90): over B
    Release(310, 100);
    Grab("parts-overlap");
    EXPECT_TRUE(Conflict(View()).m_bPlacementConflict);
    Key(Qt::Key_W);
    EXPECT_EQ(Tool(View()).m_nTool, ID_TOOL_SELECT);
    Press(310, 100);  // moved away again
    DragTo(120, 100);
    Release(120, 100);
    EXPECT_FALSE(Conflict(View()).m_bPlacementConflict);
    Key(Qt::Key_S);
    EXPECT_EQ(Messages(testing::internal::GetCapturedStderr()), 0);

    testing::internal::CaptureStderr();
    Click(220, 200);  // selects the wire
    Press(220, 200);
    DragTo(220, 150);  // through C's pin at (250, 150)
    Release(220, 150);
    EXPECT_TRUE(Conflict(View()).m_bPlacementConflict);
    EXPECT_EQ(Messages(testing::internal::GetCapturedStderr()), 1);
    testing::internal::CaptureStderr();
    Key(Qt::Key_W);
    EXPECT_EQ(Tool(View()).m_nTool, ID_TOOL_SELECT);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Messages(err), 1);
    EXPECT_NE(err.find("配線が 部品端子を通過しています。"), std::string::npos);
}

// Held arrow keys, alternating right and left about x = 300: each step right shows the step
// size of the repeat count it came at.
TEST_F(WidgetInputTest, ArrowKeyStepsGrowWithTheRepeat) {
    Show();
    Hover(300, 100);
    Key(Qt::Key_Right);
    EXPECT_EQ(Pointer(), (CPoint{305, 100}));
    Key(Qt::Key_Left, true);  // repeat 1: back to 300
    EXPECT_EQ(Pointer(), (CPoint{300, 100}));
    for (int repeat = 2; repeat <= 44; repeat += 2) {
        const int step = repeat < 10 ? 10 : repeat < 40 ? repeat / 10 * 5 + 10 : 30;
        Key(Qt::Key_Right, true);
        EXPECT_EQ(Pointer(), (CPoint{300 + step, 100})) << repeat;
        Key(Qt::Key_Left, true);
        EXPECT_EQ(Pointer(), (CPoint{300, 100})) << repeat + 1;
    }
    EXPECT_EQ(viewtest::Pointer(View()).m_ptCursor, (CPoint{300, 100}));
}

TEST_F(WidgetInputTest, ToolKeysWaitWhileAnOperationRuns) {
    Show();
    Press(100, 100);  // a rubber band
    Key(Qt::Key_W);
    EXPECT_EQ(Tool(View()).m_nTool, ID_TOOL_SELECT);
    Release(100, 100);
    Key(Qt::Key_W);
    EXPECT_EQ(Tool(View()).m_nTool, ID_TOOL_WIRE);
    Click(100, 100);  // a wire being drawn
    Key(Qt::Key_B);
    Key(Qt::Key_W);
    EXPECT_EQ(Tool(View()).m_nTool, ID_TOOL_WIRE);
    EXPECT_TRUE(Capture(View()).m_bCapture);
}

TEST_F(WidgetInputTest, FocusLossReleasesShift) {
    AddWire({100, 100}, {200, 100});
    AddWire({100, 120}, {200, 120});
    Show();
    Hover(90, 90);
    QTest::simulateEvent(m_widget, true, Qt::Key_Shift, Qt::ShiftModifier, QString(), false);
    ASSERT_TRUE(viewtest::Pointer(View()).m_bShiftButton);
    Hover(210, 130);  // the rubber band follows
    m_edit->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(m_widget->hasFocus());
    EXPECT_FALSE(viewtest::Pointer(View()).m_bShiftButton);
    EXPECT_FALSE(Capture(View()).m_bCapture);
    EXPECT_EQ(m_doc.GetTmpFlags() & TMP_SEVERAL, TMP_SEVERAL);
}

// The menu opens at the right button's release, not at the press as Qt's context-menu event
// would have it; its tool items choose tools.
TEST_F(WidgetInputTest, ContextMenuComesWithTheRelease) {
    Show();
    int menus = 0;
    // Picks "ﾂｰﾙ(&O)" and then "配線(&W)" by their letters in whatever menu shows.
    const auto picker = ActInMenus([&](QMenu& menu) {
        if (menu.title().isEmpty()) {
            ++menus;
            QTest::keyClick(&menu, Qt::Key_O);
        } else {
            QTest::keyClick(&menu, Qt::Key_W);
        }
    });

    // Qt's own context-menu event of a press shows nothing.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 150),
                            Vp()->mapToGlobal(QPoint(200, 150)));
    QApplication::sendEvent(Vp(), &event);
    QApplication::processEvents();
    EXPECT_EQ(menus, 0);

    Press(200, 150, Qt::RightButton);
    EXPECT_EQ(menus, 0);
    Release(200, 150, Qt::RightButton);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(Tool(View()).m_nTool, ID_TOOL_WIRE);
}

// The tools popup of the context menu holds the drawing menu's tools in their order and texts,
// all but the solid line, without separators; the current tool is checked.
TEST_F(WidgetInputTest, ContextMenuToolsAreTheMenuToolsButTheSolidLine) {
    Show();
    const std::vector<std::pair<int, std::string>> expected = {
        {32787, "選択(&S)\tESC"},  {32789, "移動(&R)"},      {32786, "部品配置(&P)"},
        {32773, "ﾊﾞｽ配線(&B)"},    {32772, "配線(&W)"},      {32774, "破線(&D)"},
        {32775, "接点接続(&J)"},   {32777, "ﾊﾞｽ線引出(&N)"}, {32779, "配線引出(&E)"},
        {32784, "信号入出力(&T)"}, {32781, "信号名称(&L)"},  {32785, "文字入力(&C)"},
    };
    std::vector<std::pair<int, std::string>> shown;
    std::vector<int> checked;
    // Opens "ﾂｰﾙ(&O)", notes its items and picks "選択(&S)".
    const auto picker = ActInMenus([&](QMenu& menu) {
        if (menu.title().isEmpty()) {
            QTest::keyClick(&menu, Qt::Key_O);
            return;
        }
        if (shown.empty()) {
            for (const QAction* action : menu.actions()) {
                shown.emplace_back(action->isSeparator() ? 0 : action->data().toInt(),
                                   action->text().toStdString());
                if (action->isChecked()) checked.push_back(action->data().toInt());
            }
        }
        QTest::keyClick(&menu, Qt::Key_S);
    });

    Press(200, 150, Qt::RightButton);
    Release(200, 150, Qt::RightButton);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(checked, std::vector<int>{32787});
}

// S = (0, 0) to F = (100, 50), horizontal leg first; a part pin at (50, 0) or (100, 0).
TEST_F(WidgetInputTest, WireFromTheOriginPastPins) {
    struct Case {
        const char* what;
        CPoint pin;
        bool wireOnPin;
        std::size_t legs;  // wires laid
        bool chainEnds;
    } cases[] = {
        {"pin inside the first leg", {50, 0}, false, 0, false},
        {"free pin at the elbow", {100, 0}, false, 1, true},
        {"pin with a wire at the elbow", {100, 0}, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDrawing();
        AddPart(c.pin);
        if (c.wireOnPin) AddWire(c.pin, {c.pin.x + 50, c.pin.y});
        const std::size_t before = Live(QARN_WIRE).size();
        Show();
        Key(Qt::Key_W);
        Click(0, 0);
        Hover(100, 50);
        Click(100, 50);
        EXPECT_EQ(Live(QARN_WIRE).size() - before, c.legs);
        if (c.legs == 1) {
            std::vector<CQarnObj*> wires = Live(QARN_WIRE);
            const bool laid = std::any_of(wires.begin(), wires.end(), [](CQarnObj* w) {
                return w->GetP1() == CPoint{0, 0} && w->GetP2() == CPoint{100, 0};
            });
            EXPECT_TRUE(laid);
        }
        if (c.chainEnds) {
            // The chain ends on the pin; the next press starts a new line.
            EXPECT_FALSE(Capture(View()).m_bCapture);
            Click(200, 200);
            EXPECT_TRUE(Capture(View()).m_bCapture);
            EXPECT_EQ(Capture(View()).m_ptAnchor, (CPoint{200, 200}));
        } else {
            // Refused: the line starts again at S.
            EXPECT_TRUE(Capture(View()).m_bCapture);
            EXPECT_EQ(Capture(View()).m_ptAnchor, (CPoint{0, 0}));
        }
    }
}

}  // namespace
