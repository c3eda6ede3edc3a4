// The desktop clipboard behind the drawing model's clipboard interface: registered formats
// under MIME types made from their names, text converted between CP932 and UTF-8, bitmaps as
// images.
#include "platform/ui/qtclipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/text/cp932.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The application comes from tests/common/qtenvironment.cpp.
class QtClipboardTest : public ::testing::Test {};

TEST_F(QtClipboardTest, RegisteredFormatsTravelUnderTheirNames) {
    EXPECT_EQ(CQtClipboard::MimeTypeOf("Dvo Qarn Library data"),
              "application/x-tebrix-Dvo%20Qarn%20Library%20data");
    EXPECT_EQ(CQtClipboard::MimeTypeOf("a/b_c.d-1"), "application/x-tebrix-a%2Fb_c.d-1");
    // Two programs that registered their formats in another order find each other's data.
    CQtClipboard one;
    CQtClipboard other;
    const unsigned drawing = one.RegisterFormat("Qarn QX2 format data");
    const unsigned parts = one.RegisterFormat("Dvo Qarn Library data");
    EXPECT_EQ(drawing, 0xC000u);
    EXPECT_EQ(one.RegisterFormat("Qarn QX2 format data"), drawing);
    const unsigned partsThere = other.RegisterFormat("Dvo Qarn Library data");
    ASSERT_TRUE(one.SetData(parts, Bytes{1, 0, 0xFF, 7}));
    EXPECT_TRUE(other.IsFormatAvailable(partsThere));
    EXPECT_EQ(other.GetData(partsThere), (Bytes{1, 0, 0xFF, 7}));
    EXPECT_FALSE(one.IsFormatAvailable(drawing));
    EXPECT_FALSE(one.SetData(0xC999, Bytes{1}));  // never registered
    // Putting text replaces everything that was there.
    ASSERT_TRUE(one.SetData(platform::kClipFormatText, B("x")));
    EXPECT_FALSE(other.IsFormatAvailable(partsThere));
}

TEST_F(QtClipboardTest, TextIsShiftJisHereAndUtf8There) {
    CQtClipboard clip;
    ASSERT_TRUE(clip.SetData(platform::kClipFormatText,
                             B(platform::text::Sjis("抵抗\r\nR1") + '\0' + "junk")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("抵抗\nR1"));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("a\nb€"));
    EXPECT_TRUE(clip.IsFormatAvailable(platform::kClipFormatText));
    EXPECT_EQ(clip.GetData(platform::kClipFormatText), B(std::string("a\r\nb?") + '\0'));
}

// A packed 1-bit bitmap 8 x 2: a 40-byte header, two colours, rows of 4 bytes from the bottom.
Bytes MonoDib() {
    Bytes dib = {40, 0, 0, 0, 8, 0, 0, 0, 2, 0, 0, 0,        // size, width 8, height 2
                 1,  0, 1, 0,                                // one plane, 1 bit
                 0,  0, 0, 0, 8, 0, 0, 0,                    // no compression, 8 bytes of rows
                 0,  0, 0, 0, 0, 0, 0, 0,                    // resolution
                 2,  0, 0, 0, 0, 0, 0, 0};                   // two colours
    const Bytes rest = {0,    0, 0, 0, 0xFF, 0xFF, 0xFF, 0,  // colour 0 black, colour 1 white
                        0x0F, 0, 0, 0,                       // bottom row: 4 black, 4 white
                        0x80, 0, 0, 0};                      // top row: white, then 7 black
    dib.insert(dib.end(), rest.begin(), rest.end());
    return dib;
}

TEST_F(QtClipboardTest, BitmapsTravelAsImages) {
    CQtClipboard clip;
    ASSERT_TRUE(clip.SetData(platform::kClipFormatDib, MonoDib()));
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_EQ(image.size(), QSize(8, 2));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(3, 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(4, 1), QColor(Qt::white));
    EXPECT_EQ(clip.GetData(platform::kClipFormatDib), MonoDib());
    // An image from another program comes back as a packed bitmap of the same picture.
    QImage other(3, 1, QImage::Format_RGB32);
    other.setPixelColor(0, 0, Qt::red);
    other.setPixelColor(1, 0, Qt::white);
    other.setPixelColor(2, 0, Qt::blue);
    QGuiApplication::clipboard()->setImage(other);
    ASSERT_TRUE(clip.IsFormatAvailable(platform::kClipFormatDib));
    auto dib = clip.GetData(platform::kClipFormatDib);
    ASSERT_TRUE(dib);
    auto back = CQtClipboard::ImageFromDib(*dib);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(back->pixelColor(2, 0), QColor(Qt::blue));
    // Damaged bytes are refused.
    EXPECT_FALSE(CQtClipboard::ImageFromDib(Bytes(20, 0)));
    Bytes cut = MonoDib();
    cut[0] = 200;  // a header longer than the bytes
    EXPECT_FALSE(CQtClipboard::ImageFromDib(cut));
    EXPECT_FALSE(clip.SetData(platform::kClipFormatDib, cut));
}

}  // namespace
