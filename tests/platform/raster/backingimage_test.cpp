// The backing image: the out-of-date rectangle and the pixel moves of scrolling.
#include "platform/raster/backingimage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform::raster;

// A 6 x 4 image whose pixel (x, y) holds 10 * y + x + 1, nothing out of date.
BackingImage Numbered() {
    BackingImage image;
    image.Resize(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) image.Pixels().SetPixel(x, y, 10 * y + x + 1);
    image.TakeDirty();
    return image;
}

TEST(BackingImage, KeepsOneRectangleAroundEverythingMarked) {
    BackingImage image;
    image.Resize(100, 50);
    EXPECT_TRUE(image.IsAllDirty());  // a new size is out of date as a whole
    EXPECT_EQ(image.TakeDirty(), (Rect{0, 0, 100, 50}));
    EXPECT_FALSE(image.IsDirty());

    image.Invalidate({10, 10, 20, 20});
    image.Invalidate({30, 5, 40, 12});
    image.Invalidate({-5, 45, 3, 70});   // clipped to the image
    image.Invalidate({60, 60, 70, 70});  // wholly outside: ignored
    EXPECT_EQ(image.Dirty(), (Rect{0, 5, 40, 50}));
    EXPECT_FALSE(image.IsAllDirty());
}

TEST(BackingImage, ScrollMovesThePixelsAndMarksTheUncoveredStrip) {
    struct Case {
        const char* what;
        int dx, dy;
        Rect strip;
        int at00;  // the pixel now at (0, 0), or -1 where the strip covers it
        int at53;  // the pixel now at (5, 3)
    };
    const Case cases[] = {
        // The picture moves 2 right: old column 0 is now column 2, columns 0-1 uncovered.
        {"right", 2, 0, {0, 0, 2, 4}, -1, 34},
        {"left", -2, 0, {4, 0, 6, 4}, 3, -1},
        {"down", 0, 1, {0, 0, 6, 1}, -1, 26},
        {"up", 0, -1, {0, 3, 6, 4}, 11, -1},
        // Both axes: the two strips are held in one rectangle.
        {"left and up", -1, -1, {0, 0, 6, 4}, 12, -1},
    };
    for (const Case& c : cases) {
        BackingImage image = Numbered();
        image.Scroll(c.dx, c.dy);
        EXPECT_EQ(image.Dirty(), c.strip) << c.what;
        if (c.at00 >= 0) {
            EXPECT_EQ(image.Pixels().Pixel(0, 0), ColorRef(c.at00)) << c.what;
        }
        if (c.at53 >= 0) {
            EXPECT_EQ(image.Pixels().Pixel(5, 3), ColorRef(c.at53)) << c.what;
        }
    }
}

TEST(BackingImage, SizesChangedBeforeThePixelsAreUsedLeaveWhatEachSizeWouldHave) {
    // The pixels are those of the same changes made one after another on a pixel buffer: what
    // fits every size between stays, each new pixel has the colour of the size that brought it.
    struct Change {
        int width, height;
        ColorRef fill;
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;
        bool scroll;  // the first use is a scroll by (1, 1) rather than a look at the pixels
    };
    const ColorRef red = RGB(255, 0, 0);
    const ColorRef blue = RGB(0, 0, 255);
    const Case cases[] = {
        {"larger", {{8, 5, kBlack}}, false},
        {"smaller", {{3, 2, kBlack}}, false},
        {"narrower, then wider and lower", {{3, 4, red}, {9, 6, red}}, false},
        {"lower, then shorter", {{6, 7, red}, {7, 2, red}}, false},
        {"colours differ", {{3, 2, red}, {8, 3, blue}, {5, 6, kWhite}}, false},
        {"to nothing and back", {{0, 0, red}, {6, 4, red}}, false},
        {"negative", {{-2, 3, red}, {4, -1, red}, {5, 5, blue}}, false},
        {"same size", {{6, 4, blue}}, false},
        {"scrolled", {{4, 6, red}, {7, 5, red}}, true},
    };
    for (const Case& c : cases) {
        BackingImage image = Numbered();
        PixelBuffer expected = Numbered().Pixels();
        for (const Change& change : c.changes) {
            image.Resize(change.width, change.height, change.fill);
            expected.Resize(change.width, change.height, change.fill);
            EXPECT_EQ(image.Width(), expected.Width()) << c.what;
            EXPECT_EQ(image.Height(), expected.Height()) << c.what;
            EXPECT_EQ(image.Bounds(), expected.Bounds()) << c.what;
            EXPECT_TRUE(image.IsAllDirty() || expected.Bounds().IsEmpty()) << c.what;
        }
        if (c.scroll) {
            image.TakeDirty();
            image.Scroll(1, 1);
            const int w = expected.Width();
            const int h = expected.Height();
            for (int y = h - 1; y >= 1; --y)
                for (int x = w - 1; x >= 1; --x)
                    expected.SetPixel(x, y, expected.Pixel(x - 1, y - 1));
        }
        const BackingImage& seen = image;
        const PixelBuffer& pixels = seen.Pixels();
        ASSERT_EQ(pixels.Width(), expected.Width()) << c.what;
        ASSERT_EQ(pixels.Height(), expected.Height()) << c.what;
        for (int y = c.scroll ? 1 : 0; y < expected.Height(); ++y)
            for (int x = c.scroll ? 1 : 0; x < expected.Width(); ++x)
                EXPECT_EQ(pixels.Pixel(x, y), expected.Pixel(x, y))
                    << c.what << " at " << x << "," << y;
    }
}

TEST(BackingImage, ScrollCarriesAPendingRectangleAlong) {
    BackingImage image = Numbered();
    image.Invalidate({1, 1, 2, 2});
    image.Scroll(3, 0);
    // The stale pixel moved to (4, 1); the strip is columns 0-2.
    EXPECT_EQ(image.Dirty(), (Rect{0, 0, 5, 4}));

    BackingImage far = Numbered();
    far.Invalidate({0, 0, 1, 1});
    far.Scroll(0, 7);  // more than the height: everything is new
    EXPECT_TRUE(far.IsAllDirty());
}

}  // namespace
