// Where the view's find and page dialogs open: beside the view's edge, clear of its middle,
// where a jump puts the object; and, once the user has moved one, where the user left it.
#include "editor/ui/dialogplace.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <memory>

#include "drawing/qarndoc.h"
#include "editor/ui/findform.h"
#include "editor/ui/qarnviewwidget.h"
#include "editor/ui/setlayerform.h"
#include "tests/editor/ui/formtest.h"
#include "tests/parts/partfolder.h"

namespace {

// Dialogs 8 pixels from the view's edge; the middle square is 96 pixels wide.
TEST(PlaceBesideView, InsideTheRightEdgeUnlessThatCoversTheMiddle) {
    const QRect wide(0, 0, 1920, 1080);
    const struct Case {
        const char* name;
        QRect view;
        QSize dialog;
        QRect screen;
        QPoint place;
    } cases[] = {
        // Middle (551..646, 401..496); the dialog inside ends at 1091: clear.
        {"wide view", QRect(100, 100, 1000, 700), QSize(300, 400), wide, QPoint(792, 108)},
        // Inside it would run from 292 to 591 over the middle (301..396): beside the right edge.
        {"narrow view", QRect(100, 100, 500, 700), QSize(300, 400), wide, QPoint(608, 108)},
        // A short dialog ends at 257, above the middle (401..496): inside.
        {"short dialog", QRect(100, 100, 500, 700), QSize(300, 150), wide, QPoint(292, 108)},
        // No room right of the view (1908 + 300 > 1920): beside the left edge.
        {"at the screen's right", QRect(1500, 100, 400, 700), QSize(300, 400), wide,
         QPoint(1192, 108)},
        // No room beside the view (448 + 419 > 800): against the screen's right edge, from 381,
        // clear of the middle (171..266).
        {"screen's right edge", QRect(0, 0, 440, 540), QSize(419, 384), QRect(0, 0, 800, 600),
         QPoint(381, 8)},
        // Middle (451..546): inside (492..791) and at the screen's right edge (500..799) the
        // dialog covers it, and left of the view there is no room (200 - 8 - 300 < 0): against
        // the screen's left edge.
        {"screen's left edge", QRect(200, 0, 600, 540), QSize(300, 384), QRect(0, 0, 800, 600),
         QPoint(0, 8)},
        // Nowhere clear: inside after all, the top raised to keep the bottom on screen.
        {"no room", QRect(0, 50, 800, 550), QSize(500, 500), QRect(0, 0, 800, 600),
         QPoint(292, 58)},
        // The top raised from 908 to 680 so that the 400 rows stay on the 1080-row screen.
        {"low view", QRect(100, 900, 1000, 300), QSize(300, 400), wide, QPoint(792, 680)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceBesideView(c.view, c.dialog, c.screen), c.place) << c.name;
}

// The QApplication comes from tests/common/qtenvironment.cpp.
class DialogPlaceTest : public PartFolderTest {
protected:
    void SetUp() override {
        PartFolderTest::SetUp();
        CFindForm::Place().Forget();
        CSetLayerForm::Place().Forget();
        m_doc.OnNewDocument();
        m_doc.SetSheetSize(1, nullptr);
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(0, 0, 780, 560);
        m_view = new CQarnViewWidget(&m_doc, m_window.get());
        m_view->setGeometry(0, 0, 440, 540);
        m_window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        m_window.reset();
        CFindForm::Place().Forget();
        CSetLayerForm::Place().Forget();
        PartFolderTest::TearDown();
    }
    // The view's window on the screen.
    QRect ViewOnScreen() const { return QRect(m_view->mapToGlobal(QPoint(0, 0)), m_view->size()); }
    // Whether the dialog's window leaves the middle of the view free.
    ::testing::AssertionResult ClearOfTheMiddle(const QWidget& dialog) const {
        const QPoint middle = ViewOnScreen().center();
        const QRect square(middle - QPoint(40, 40), QSize(80, 80));
        if (!dialog.frameGeometry().intersects(square)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "dialog at " << dialog.x() << "," << dialog.y() << " size "
               << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height()
               << " covers the view's middle " << middle.x() << "," << middle.y();
    }
    // The dialog lies against the view's right edge, inside or outside.
    ::testing::AssertionResult BesideTheRightEdge(const QWidget& dialog) const {
        const QRect view = ViewOnScreen();
        const QRect frame = dialog.frameGeometry();
        if (frame.left() == view.right() + 9 || frame.right() == view.right() - 8)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "dialog from x " << frame.left() << " to "
                                             << frame.right() << ", view to " << view.right();
    }
    void Grab(const char* name) {
        if (!std::getenv("TEBRIX_GRAB_DIR")) return;
        QApplication::processEvents();
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromUtf8(std::getenv("TEBRIX_GRAB_DIR")) + "/" + name + ".png");
    }

    CQarnDoc m_doc;
    std::unique_ptr<QWidget> m_window;
    CQarnViewWidget* m_view = nullptr;
};

TEST_F(DialogPlaceTest, PageDialogOpensBesideTheViewAndWhereTheUserLeftIt) {
    m_view->View().OnCommand(ID_EDIT_SETLAYER);
    CSetLayerForm* form = m_view->PageDialog();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(ClearOfTheMiddle(*form));
    EXPECT_TRUE(BesideTheRightEdge(*form));
    Grab("place-page");

    // Closed where it opened: the next opening follows the view.
    QTest::keyClick(form, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(m_view->PageDialog(), nullptr);
    EXPECT_FALSE(CSetLayerForm::Place().Kept());
    m_view->setGeometry(0, 0, 400, 500);
    m_view->View().OnCommand(ID_EDIT_SETLAYER);
    form = m_view->PageDialog();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(ClearOfTheMiddle(*form));
    EXPECT_TRUE(BesideTheRightEdge(*form));

    // Moved by the user: it opens there again, also over the middle.
    form->move(150, 160);
    QTest::keyClick(form, Qt::Key_Escape);
    QApplication::processEvents();
    m_view->View().OnCommand(ID_EDIT_SETLAYER);
    form = m_view->PageDialog();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->pos(), QPoint(150, 160));
}

TEST_F(DialogPlaceTest, FindDialogOpensBesideTheViewAndWhereTheUserLeftIt) {
    CFind model(&m_view->View());
    auto form = std::make_unique<CFindForm>(model, m_view);
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(ClearOfTheMiddle(*form));
    Grab("place-find");
    form->move(120, 90);
    form->reject();
    ASSERT_TRUE(CFindForm::Place().Kept());

    CFind again(&m_view->View());
    form = std::make_unique<CFindForm>(again, m_view);
    form->show();
    EXPECT_EQ(form->pos(), QPoint(120, 90));
    form->reject();
}

}  // namespace
