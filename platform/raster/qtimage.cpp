/*
 * Copies pixels between the raster layer's surfaces and Qt images, one pixel or one row at a time.
 * Colours are stored as 0x00BBGGRR and reordered into Qt's 0xAARRGGBB with alpha forced opaque,
 * and the alpha is dropped on the way back. Mono bitmaps are copied row by row as bytes, because
 * Qt's Format_Mono also puts the leftmost pixel in the most significant bit. The PNG savers go
 * through these same conversions, so a saved file shows exactly what the conversion produces.
 */
#include "platform/raster/qtimage.h"

#include <QString>
#include <algorithm>
#include <cstring>

namespace platform::raster {

namespace {
// 0x00BBGGRR <-> Qt's 0xAARRGGBB.
inline QRgb ToQRgb(ColorRef c) {
    // Example: 0x00332211 (red 0x11, green 0x22, blue 0x33) becomes 0xFF112233.
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline ColorRef FromQRgb(QRgb q) {
    return RGB(qRed(q), qGreen(q), qBlue(q));
}
}  // namespace

QImage ToQImage(const PixelBuffer& buffer) {
    return ToQImage(buffer, buffer.Bounds());
}

QImage ToQImage(const PixelBuffer& buffer, const Rect& area) {
    // Normalizing first keeps a rectangle given right-to-left from counting as empty; the
    // intersection keeps every Row access inside the buffer.
    const Rect a = area.Normalized().Intersect(buffer.Bounds());
    if (a.IsEmpty()) return QImage();
    QImage img(a.Width(), a.Height(), QImage::Format_RGB32);
    for (int y = 0; y < a.Height(); ++y) {
        const ColorRef* src = buffer.Row(a.top + y) + a.left;
        QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < a.Width(); ++x) dst[x] = ToQRgb(src[x]);
    }
    return img;
}

QImage ToQImage(const MonoBitmap& bitmap) {
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return QImage();
    QImage img(bitmap.Width(), bitmap.Height(), QImage::Format_Mono);
    img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Only the shorter of the two row lengths is copied, so neither row is overrun; the memset
    // first leaves any bytes past that length zero.
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(img.bytesPerLine()), bitmap.Stride());
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::memset(img.scanLine(y), 0, static_cast<std::size_t>(img.bytesPerLine()));
        std::memcpy(img.scanLine(y), bitmap.Row(y), n);
    }
    return img;
}

PixelBuffer PixelBufferFromQImage(const QImage& image) {
    // Converting to RGB32 first lets any input format be read as 32-bit words.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    PixelBuffer buffer(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        ColorRef* row = buffer.Row(y);
        for (int x = 0; x < rgb.width(); ++x) row[x] = FromQRgb(line[x]);
    }
    return buffer;
}

MonoBitmap MonoFromQImage(const QImage& image, ColorRef white) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    MonoBitmap bitmap(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (FromQRgb(line[x]) == (white & 0xFFFFFF)) bitmap.SetBit(x, y, true);
    }
    return bitmap;
}

bool SavePng(const PixelBuffer& buffer, const std::string& path) {
    return ToQImage(buffer).save(QString::fromStdString(path), "PNG");
}

bool SavePng(const MonoBitmap& bitmap, const std::string& path) {
    return ToQImage(bitmap).save(QString::fromStdString(path), "PNG");
}

}  // namespace platform::raster
