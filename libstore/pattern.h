// The renderer of pattern bitmaps: turns a pattern by quarter turns, mirrors it and places it
// scaled on a drawing. One process-wide instance, g_Pattern.
//
// A pattern as the editor keeps it starts with its size header, the unsigned 16-bit width and
// height in dots (little-endian), followed by the rows (CPtnData's row layout: padded to 16 bits,
// most significant bit leftmost, set bit = ink). The work buffer grows with the pattern: there is
// no size above which a pattern is not turned, mirrored or drawn.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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

    CPattern() = default;
    CPattern(const CPattern&) = delete;
    CPattern& operator=(const CPattern&) = delete;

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

extern CPattern g_Pattern;
