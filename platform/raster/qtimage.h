// Conversion of raster surfaces to Qt images, for showing, printing, the clipboard and tests.
#pragma once

#include <QImage>
#include <string>

#include "platform/raster/bitmaps.h"
#include "platform/raster/types.h"

namespace platform::raster {

// The pixels as a QImage::Format_RGB32 image (a copy).
QImage ToQImage(const PixelBuffer& buffer);
// Only the part `area` (clipped to the buffer), e.g. the part a paint event needs.
QImage ToQImage(const PixelBuffer& buffer, const Rect& area);
// The bits as a QImage::Format_Mono image: 0 bits black, 1 bits white (a copy).
QImage ToQImage(const MonoBitmap& bitmap);
// The image's pixels as colours (alpha ignored), e.g. a picture from the resources.
PixelBuffer PixelBufferFromQImage(const QImage& image);
// A 1-bit bitmap of the image: pixels equal to `white` (compared as 0x00BBGGRR, alpha ignored)
// become 1, all others 0.
MonoBitmap MonoFromQImage(const QImage& image, ColorRef white = kWhite);

// Saves as a PNG file (for looking at test results); false when it cannot be written.
bool SavePng(const PixelBuffer& buffer, const std::string& path);
bool SavePng(const MonoBitmap& bitmap, const std::string& path);

}  // namespace platform::raster
