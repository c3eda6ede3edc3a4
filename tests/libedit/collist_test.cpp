// The part-name list: item and selection rules, keys, dragging with the drop line and scrolling
// at the edges, and how the selected line is drawn.
#include "libedit/collist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/libedit/libedittest.h"

using namespace platform::raster;
using libedit::ECursor;
using libedit::EKey;
using libedit::test::CScriptHost;

namespace {

class ColListTest : public ::testing::Test {
protected:
    ColListTest() : list(host, [this](int code) { notes.push_back(code); }) {
        list.OnSize(120, 5 * list.GetLineHeight());  // five whole lines
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i)
            list.InsertItem(-1, std::string(1, static_cast<char>('A' + i)), nullptr);
    }
    std::string Names() {
        std::string out;
        for (int i = 0; i < list.GetCount(); ++i) out += list.GetItemText(i);
        return out;
    }
    // The middle of line `line` of the window.
    int Y(int line) const { return line * list.GetLineHeight() + list.GetLineHeight() / 2; }

    CScriptHost host;
    CColList list;
    std::vector<int> notes;
};

TEST_F(ColListTest, InsertDeleteAndSelection) {
    EXPECT_FALSE(list.InsertItem(0, "", nullptr));
    Fill(3);                           // A B C
    list.InsertItem(1, "X", nullptr);  // before B
    list.InsertItem(99, "Z", nullptr);
    EXPECT_EQ(Names(), "AXBCZ");
    EXPECT_TRUE(list.SetCurSel(4));
    EXPECT_FALSE(list.SetCurSel(5));
    // Deleting an item above the selection moves it back by one, without a notification.
    list.DeleteItem(0);
    EXPECT_EQ(list.GetCurSel(), 3);
    EXPECT_TRUE(notes.empty());
    // Deleting the selected last item selects the new last one and notifies.
    list.DeleteItem(3);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(notes, std::vector<int>{CColList::kNotifySelChange});
    EXPECT_FALSE(list.DeleteItem(3));
    // Deleting the selected middle item keeps the index; the only item leaves none.
    list.SetCurSel(1);
    list.DeleteItem(1);
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(Names(), "XC");
    list.DeleteItem(0);
    list.DeleteItem(0);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(notes.size(), 3u);
    EXPECT_EQ(list.GetItemText(5), "");
    EXPECT_EQ(list.GetItemColor(5), 0u);
}

TEST_F(ColListTest, Keys) {
    // An empty list takes the keys and does nothing; a click in it does nothing.
    EXPECT_TRUE(list.OnKeyDown(EKey::Down));
    list.OnLButtonDown(5, Y(0));
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(list.OnKeyDown(EKey::Left));

    Fill(12);
    list.OnKeyDown(EKey::Down);  // from no selection to item 0
    EXPECT_EQ(list.GetCurSel(), 0);
    list.OnKeyDown(EKey::Up);  // already at the top: nothing
    EXPECT_EQ(notes.size(), 1u);
    list.OnKeyDown(EKey::PageDown);
    EXPECT_EQ(list.GetCurSel(), 5);
    // Item 5 is at or below the last line (top + lines - 1 = 4): it becomes the last whole line.
    EXPECT_EQ(list.GetTop(), 5 - list.GetLines() + 2);
    list.SetCurSel(9);  // the last but two
    list.OnKeyDown(EKey::PageDown);
    EXPECT_EQ(list.GetCurSel(), 11);
    list.OnKeyDown(EKey::PageUp);
    list.OnKeyDown(EKey::PageUp);
    list.OnKeyDown(EKey::Up);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(list.GetTop(), 0);
}

TEST_F(ColListTest, ClickSelectsAndNotifies) {
    Fill(3);
    list.OnLButtonDown(5, Y(2));
    EXPECT_EQ(list.GetCurSel(), 2);
    list.OnLButtonDown(5, Y(4));  // below the last item
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(notes, std::vector<int>{CColList::kNotifySelChange});
}

// Each case drags item `from` of five: press on it (selecting it first), release on a line.
TEST_F(ColListTest, DragMovesTheSelectedName) {
    struct Case {
        const char* name;
        int from;
        int releaseY;  // window y of the release
        const char* order;
        int sel;
        bool reordered;
    };
    const int lh = 18;  // the line height the list measures
    const Case cases[] = {
        {"first onto the fourth line", 0, 3 * lh + 9, "BCADE", 2, true},
        {"first below the last line", 0, 6 * lh + 2, "BCDEA", 4, true},
        {"last to the top", 4, 5, "EABCD", 0, true},
        {"release on itself", 2, 2 * lh + 3, "ABCDE", 2, false},
        {"release just below itself", 2, 3 * lh + 3, "ABCDE", 2, false},
        {"release outside", 1, 7 * lh + 40, "ABCDE", 1, false},
    };
    ASSERT_EQ(list.GetLineHeight(), lh);
    list.OnSize(120, 7 * lh);  // room below the five names
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.ResetContent();
        Fill(5);
        list.SetCurSel(c.from);
        notes.clear();
        list.OnLButtonDown(5, c.from * lh + 2);
        EXPECT_TRUE(list.IsDragging());
        list.OnMouseMove(5, c.releaseY);
        EXPECT_EQ(list.GetCursor(), c.releaseY < 7 * lh ? ECursor::UpDown : ECursor::NoEntry);
        list.OnLButtonUp(5, c.releaseY);
        EXPECT_FALSE(list.IsDragging());
        EXPECT_FALSE(list.IsDropLineShown());
        EXPECT_EQ(Names(), c.order);
        EXPECT_EQ(list.GetCurSel(), c.sel);
        std::vector<int> expected;
        if (c.reordered) expected.push_back(CColList::kNotifyReorder);
        expected.push_back(CColList::kNotifyDragEnd);
        EXPECT_EQ(notes, expected);
    }
}

// Resting in the last line during a drag scrolls one line each time the 50 ms timer fires,
// until the end of the list.
TEST_F(ColListTest, DragScrollsAtTheEdge) {
    Fill(8);
    list.SetCurSel(0);
    list.OnLButtonDown(5, 2);
    const int lastLine = Y(4);
    list.OnMouseMove(5, lastLine);
    ASSERT_EQ(host.timers.count(CColList::kTimerAutoScroll), 1u);
    EXPECT_EQ(host.timers[CColList::kTimerAutoScroll], 50);
    EXPECT_EQ(list.GetDropIndex(), 4);
    std::vector<int> tops;
    for (int i = 0; i < 6 && host.timers.count(CColList::kTimerAutoScroll); ++i) {
        list.OnTimer(CColList::kTimerAutoScroll);
        tops.push_back(list.GetTop());
    }
    // Eight names in five lines: the top goes to 8 + 1 - 5 = 4, then the timer stops.
    EXPECT_EQ(tops, (std::vector<int>{1, 2, 3, 4, 4}));
    EXPECT_EQ(host.timers.count(CColList::kTimerAutoScroll), 0u);
    EXPECT_EQ(list.GetDropIndex(), 8);
    list.OnLButtonUp(5, lastLine);
    EXPECT_EQ(Names(), "BCDEFGHA");
}

// The drop line is drawn by inverting: showing and hiding it gives back the picture.
TEST_F(ColListTest, DropLineInvertsAndComesBack) {
    Fill(3);
    list.SetCurSel(0);
    list.Flush();
    const PixelBuffer before = list.Screen();
    list.OnLButtonDown(5, 2);
    list.OnMouseMove(5, Y(2));
    list.Flush();
    const int y = 2 * list.GetLineHeight();
    // A dotted line: three pixels inverted, three left.
    EXPECT_EQ(list.Screen().Pixel(0, y), kBlack);
    EXPECT_EQ(list.Screen().Pixel(2, y), kBlack);
    EXPECT_EQ(list.Screen().Pixel(3, y), kWhite);
    list.OnLButtonUp(5, 5 * list.GetLineHeight() + 50);  // outside: nothing moves
    list.Flush();
    EXPECT_TRUE(list.Screen() == before);
}

TEST_F(ColListTest, SelectedLineColours) {
    Fill(2);
    list.SetCurSel(1);
    list.SetItemColor(0, RGB(255, 0, 0));
    const int lh = list.GetLineHeight();
    const CColList::SColours colours;
    // Without the focus the selected line is outlined in the highlight colour.
    list.Flush();
    EXPECT_EQ(list.Screen().Pixel(60, lh), colours.highlight);
    EXPECT_EQ(list.Screen().Pixel(60, lh + lh / 2), colours.window);
    list.OnSetFocus();
    list.Flush();
    EXPECT_EQ(list.Screen().Pixel(60, lh + lh / 2), colours.highlight);
    EXPECT_EQ(list.Screen().Pixel(60, lh / 2), colours.window);
    // The red item's text is drawn red somewhere in its line.
    bool red = false;
    for (int y = 0; y < lh; ++y)
        for (int x = 0; x < 30; ++x) red = red || list.Screen().Pixel(x, y) == RGB(255, 0, 0);
    EXPECT_TRUE(red);
}

}  // namespace
