// The renderer of pattern bitmaps: turns a pattern by quarter turns, mirrors it and places it
// scaled on a drawing. Each drawing makes its own: the renderer holds only its work buffer.
//
// A pattern as the editor keeps it starts with its size header, the unsigned 16-bit width and
// height in dots (little-endian), followed by the rows (CPtnData's row layout: padded to 16 bits,
// most significant bit leftmost, set bit = ink). The work buffer grows with the pattern: there is
// no size above which a pattern is not turned, mirrored or drawn.
//
// PutPtn draws through platform/raster and lives in the library libstore_draw (patterndraw.cpp),
// so that readers of libraries (the net tools) link libstore without the raster layer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::raster {
class DeviceContext;
}

class CPattern {
public:
    // Where a transformed pattern lands on the device, in device units.
    struct Placement {
        std::int64_t left = 0;
        std::int64_t top = 0;
        std::int64_t width = 0;
        std::int64_t height = 0;
        bool operator==(const Placement&) const = default;
    };

    // Drawing modes of PutPtn; the lowest set bit decides.
    static constexpr int kModeOr = 1;     // ink dots OR-ed with the colour
    static constexpr int kModeErase = 2;  // ink dots set to black
    static constexpr int kModeXor = 4;    // ink dots XOR-ed with the colour

    CPattern() = default;
    CPattern(const CPattern&) = delete;
    CPattern& operator=(const CPattern&) = delete;

    // Draws `ptn` (size header and rows) turned by `direction`, mirrored when asked, with its
    // top-left corner at (x, y) drawing units scaled by m / n (Place). Only the pixels under ink
    // dots change; the others are left as they are. The context's background and text colours
    // are restored afterwards; its stretch mode is left keeping set dots (OrPixels).
    // `suppressBody` is the editing view's switch under which exclusive-or drawing is left out
    // (the caller passes its draw context's m_bSuppressBody). A mode without one of the three bits
    // draws nothing and traces "不正な描画モード"; a pattern shorter than its header says draws
    // nothing.
    void PutPtn(platform::raster::DeviceContext& dc, int x, int y, std::string_view ptn,
                std::uint32_t colour, int mode, int direction, bool mirror, int m, int n,
                bool suppressBody = false);

    // Splits a pattern with its size header. False when the bytes are shorter than the header
    // and the rows it announces.
    static bool SplitHeader(std::string_view ptn, int* width, int* height,
                            const unsigned char** rows);

    // Transforms the width x height source rows into the work buffer. Directions are quarter
    // turns clockwise on the screen (y downwards): 0 as it is, 1 a quarter turn, 2 a half turn,
    // 3 three quarters. With the mirror flag the pattern is turned by `direction` and then
    // flipped left to right, done as a turn by direction + 2 followed by swapping the rows top
    // to bottom. Turns 1 and 3 exchange width and height.
    void Transform(const unsigned char* rows, int width, int height, int direction, bool mirror);

    int GetResultWidth() const { return m_nResultWidth; }
    int GetResultHeight() const { return m_nResultHeight; }
    // The transformed rows, padded to 16 bits.
    const std::vector<unsigned char>& GetResult() const { return m_Work; }
    bool GetResultDot(int x, int y) const;

    // The device rectangle for a result of width x height dots whose top-left corner is at
    // (x, y) drawing units, scaled by m / n: left = x * m / n, top = y * m / n,
    // width = m * width / n, height = m * height / n (integer divisions); a reduced view
    // (m < n) draws one more dot each way so that thin strokes do not vanish.
    static Placement Place(int x, int y, int width, int height, int m, int n);

private:
    int m_nResultWidth = 0;
    int m_nResultHeight = 0;
    std::vector<unsigned char> m_Work;
};
