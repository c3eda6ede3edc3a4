// The editing view's window end to end: a drawing file opened and shown offscreen; what the
// window shows is the backing image, with wire, label and frame where the drawing puts them;
// exposes and grabs only copy pixels.
#include "editor/ui/qarnviewwidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QTimer>
#include <memory>

#include "platform/fs/handoverfiles.h"
#include "platform/ui/singleshottimers.h"
#include "tests/common/fakedocservices.h"
#include "tests/drawing/streamtest.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

class ViewWidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "Tebrix_Drafter";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) app_ = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app_.reset(); }
    void SetUp() override {
        platform::fs::SetProgramFolderForTesting(m_temp.Path());
        ResetDrawingGlobals();
        const streamtest::Bytes bytes = streamtest::Fixture("view_sheet.hex");
        ASSERT_TRUE(platform::fs::WriteFile(m_path, std::string(bytes.begin(), bytes.end())));
    }
    void TearDown() override {
        ResetDrawingGlobals();
        platform::fs::SetProgramFolderForTesting("");
    }

    // The window's pixels (as grabbed) equal the backing image.
    static ::testing::AssertionResult ShowsBackingImage(CQarnViewWidget& w) {
        const QImage grab = w.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto& pixels = w.View().Screen().Pixels();
        if (grab.width() != pixels.Width() || grab.height() != pixels.Height())
            return ::testing::AssertionFailure() << "size " << grab.width() << "x" << grab.height();
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x) {
                const QRgb q = grab.pixel(x, y);
                if (RGB(qRed(q), qGreen(q), qBlue(q)) != pixels.Pixel(x, y))
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y;
            }
        return ::testing::AssertionSuccess();
    }

    static std::unique_ptr<QApplication> app_;
    CTempFolder m_temp{"tebrix-viewwidget"};
    std::string m_path = m_temp.Path() + "sheet.drw";
    CFakeDocServices m_services;
};
std::unique_ptr<QApplication> ViewWidgetTest::app_;

TEST_F(ViewWidgetTest, ShowsTheDrawingAtLevel0AndAfterPageDown) {
    CQarnDoc doc(m_services);
    ASSERT_TRUE(doc.OnOpenDocument(m_path));
    CQarnViewWidget w(&doc);
    w.SetDocumentPath(m_path);
    w.resize(460, 360);
    w.show();
    w.FlushNow();
    CQarnView& view = w.View();
    ASSERT_GE(view.GetClientSize().cx, 320);
    ASSERT_GE(view.GetClientSize().cy, 220);
    EXPECT_EQ(FileName(view), "sheet.drw");
    EXPECT_TRUE(w.Options().m_bDisplayGrid);  // the settings' default

    const auto& px = view.Screen().Pixels();
    auto at = [&px](int x, int y) { return px.Pixel(x, y); };
    // Level 0: the frame's outer line on 0 and inner line on 10; grid dots every 10 pixels
    // inside it; the wire (100,100)-(300,100) including both ends; the label "-" at (150,100)
    // as the glyph's bar 5 pixels above it; nothing of the wire on page 1.
    EXPECT_EQ(Picture(px, 0, 0, 3, 2), (std::vector<std::string>{"YYYY", "Y...", "Y..."}));
    EXPECT_EQ(at(10, 10), kYellow);
    EXPECT_EQ(at(50, 10), kYellow);
    EXPECT_EQ(at(10, 50), kYellow);
    EXPECT_EQ(at(20, 20), kRed);
    EXPECT_EQ(at(25, 20), kBlack);
    EXPECT_EQ(Picture(px, 98, 100, 102, 100), (std::vector<std::string>{"..GGG"}));
    EXPECT_EQ(Picture(px, 298, 100, 302, 100), (std::vector<std::string>{"GGG.."}));
    EXPECT_EQ(Picture(px, 148, 94, 158, 96),
              (std::vector<std::string>{"...........", "..CCCCCCC..", "..........."}));
    EXPECT_EQ(at(155, 200), kBlack);
    EXPECT_EQ(Picture(px, 99, 6, 107, 6), (std::vector<std::string>{".YYYYYYY."}));  // 'A'
    EXPECT_TRUE(ShowsBackingImage(w));

    // PageDown with the pointer on the sheet's corner: level 1, the corner stays in view.
    QCursor::setPos(w.viewport()->mapToGlobal(QPoint(0, 0)));
    view.ChangeZoom(false, true);
    w.FlushNow();
    ASSERT_EQ(Zoom(view).m_nZoomLevel, 1);
    EXPECT_EQ(view.GetScrollPosition(), (CPoint{0, 0}));
    // Pitch and band 5; the wire at y 50, x 50..150; the label's text as a 4 x 4 box at
    // (75, 41), between the grid dots (75, 40) and (75, 45); 'A' cut by the outer line, its
    // bar on row 1.
    EXPECT_EQ(at(20, 5), kYellow);
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(Picture(px, 48, 50, 52, 50), (std::vector<std::string>{"..GGG"}));
    EXPECT_EQ(Picture(px, 148, 50, 152, 50), (std::vector<std::string>{"GGG.."}));
    EXPECT_EQ(Picture(px, 74, 40, 79, 45), (std::vector<std::string>{".R....",  //
                                                                     ".CCCC.",  //
                                                                     ".CCCC.",  //
                                                                     ".CCCC.",  //
                                                                     ".CCCC.",  //
                                                                     ".R...."}));
    EXPECT_EQ(Picture(px, 49, 0, 57, 3), (std::vector<std::string>{"YYYYYYYYY",  //
                                                                   ".YYYYYYY.",  //
                                                                   ".Y.....Y.",  //
                                                                   ".Y.....Y."}));
    EXPECT_TRUE(ShowsBackingImage(w));
}

TEST_F(ViewWidgetTest, ANewSizeIsDrawnBeforeItIsFirstShown) {
    // The grabs paint at once, before the event loop could run the view's posted repaint.
    CQarnDoc doc(m_services);
    ASSERT_TRUE(doc.OnOpenDocument(m_path));
    CQarnViewWidget w(&doc);
    w.SetDocumentPath(m_path);
    auto shown = [&w](QPoint at) {
        const QImage grab = w.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb q = grab.pixel(at);
        return RGB(qRed(q), qGreen(q), qBlue(q));
    };
    // Sizes taken before the window is first shown: the last is drawn.
    for (QSize size : {QSize(200, 150), QSize(300, 200), QSize(460, 360)}) w.resize(size);
    w.show();
    EXPECT_EQ(shown({200, 100}), kGreen);  // the wire
    EXPECT_EQ(w.View().GetClientSize(), (CSize{w.viewport()->width(), w.viewport()->height()}));
    EXPECT_TRUE(ShowsBackingImage(w));
    // Larger while shown: the uncovered area is drawn in its first paint (a grid dot).
    w.resize(600, 460);
    ASSERT_GT(w.viewport()->width(), 500);
    ASSERT_GT(w.viewport()->height(), 400);
    EXPECT_EQ(shown({500, 400}), kRed);
    EXPECT_TRUE(ShowsBackingImage(w));
}

TEST_F(ViewWidgetTest, ExposesAndGrabsOnlyCopyPixels) {
    ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "timeout.txt", "5"));
    CQarnDoc doc(m_services);
    ASSERT_TRUE(doc.OnOpenDocument(m_path));
    CQarnViewWidget w(&doc);
    w.resize(400, 300);
    w.show();
    QApplication::processEvents();
    w.FlushNow();
    auto* timers = w.findChild<platform::ui::SingleShotTimers*>();
    ASSERT_NE(timers, nullptr);
    EXPECT_TRUE(timers->IsArmed(TIMER_BACKUP));  // armed by the first update and paint
    timers->Kill(TIMER_BACKUP);

    // Changes that only a run of the view's painting would show: an object drawn, the
    // drawing-name marker written.
    const platform::raster::PixelBuffer before = w.View().Screen().Pixels();
    auto wire = std::make_unique<CQarnWire>();
    wire->SetP1({100, 150});
    wire->SetP2({300, 150});
    doc.GetDataList(0)->push_back(std::move(wire));
    g_strLastOpenedName = "exposed.drw";
    platform::fs::RemoveFile(m_temp.Path() + kDrawingNameFile);

    for (int i = 0; i < 20; ++i) {
        w.viewport()->repaint();
        (void)w.grab();
        QApplication::processEvents();
    }
    EXPECT_TRUE(w.View().Screen().Pixels() == before);
    EXPECT_FALSE(platform::fs::Exists(m_temp.Path() + kDrawingNameFile));
    for (int id = 1; id <= 5; ++id) EXPECT_FALSE(timers->IsArmed(id)) << id;
    EXPECT_TRUE(ShowsBackingImage(w));

    // A repaint of the view shows the new wire and restarts the backup countdown.
    w.View().Invalidate();
    w.FlushNow();
    EXPECT_EQ(w.View().Screen().Pixels().Pixel(200, 150), kGreen);
    EXPECT_TRUE(timers->IsArmed(TIMER_BACKUP));
}

}  // namespace
