/*
 * Turns areas of pixel buffers and 1-bit bitmaps into rows of characters for tests to compare,
 * counts pixels unlike a background, and can save a buffer as a PNG. Each picture walks its area
 * row by row from `top`, column by column from `left`, and stops before `right` and `bottom`.
 */
#include "raster_test_util.h"

#include <cstdlib>

#include "platform/raster/qtimage.h"

namespace rastertest {

std::vector<std::string> Picture(const PixelBuffer& b, const Rect& area, ColorRef background) {
    std::vector<std::string> rows;
    for (int y = area.top; y < area.bottom; ++y) {
        std::string row;
        for (int x = area.left; x < area.right; ++x) row += b.Pixel(x, y) == background ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Colours(const PixelBuffer& b, const Rect& area,
                                 std::initializer_list<std::pair<ColorRef, char>> names) {
    std::vector<std::string> rows;
    for (int y = area.top; y < area.bottom; ++y) {
        std::string row;
        for (int x = area.left; x < area.right; ++x) {
            char ch = '.';
            // No early exit, so a colour listed twice takes its last character:
            // {{kRed,'R'},{kRed,'X'}} gives 'X'.
            for (const auto& [c, n] : names)
                if (b.Pixel(x, y) == c) ch = n;
            row += ch;
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Picture(const MonoBitmap& b, const Rect& area) {
    std::vector<std::string> rows;
    for (int y = area.top; y < area.bottom; ++y) {
        std::string row;
        // A set bit shows as '.', a clear bit as '#'.
        for (int x = area.left; x < area.right; ++x) row += b.Bit(x, y) ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

int CountInk(const PixelBuffer& b, ColorRef background) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) != background;
    return n;
}

void Dump(const PixelBuffer& b, const std::string& name) {
    const char* folder = std::getenv("TEBRIX_RASTER_PNG");
    // A set but empty variable counts as unset, so nothing is written.
    if (folder && *folder) platform::raster::SavePng(b, std::string(folder) + "/" + name + ".png");
}

}  // namespace rastertest
