// Colours, geometry and raster-operation codes of the raster layer.
//
// Colours: every colour of this layer, in and out, is a 32-bit value 0x00BBGGRR (red in the
// low byte), the layout of the colour values the drawing code states (0x0000FF is red,
// 0xFF0000 is blue, 0x00FFFF is yellow). Write RGB(r, g, b) to build one. The top byte is
// always 0; pixel buffers store the same values.
//
// Rectangles: left and top are inside, right and bottom are outside (a rectangle covers the
// pixels left..right-1 and top..bottom-1).
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform::raster {

using ColorRef = std::uint32_t;

constexpr ColorRef RGB(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    // Both corners sorted so that left <= right and top <= bottom.
    constexpr Rect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    constexpr Rect Offset(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    // The common part (empty when they do not overlap).
    constexpr Rect Intersect(const Rect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Binary raster operations: how a pen or brush colour P combines with the destination D.
// The numbers are the classic mix-mode numbers; code - 1 is a truth table whose bit
// (P << 1 | D) is the result bit, so every one of the 16 is supported.
enum class Rop2 : int {
    Black = 1,         // 0
    NotMergePen = 2,   // ~(P | D)
    MaskNotPen = 3,    // ~P & D
    NotCopyPen = 4,    // ~P
    MaskPenNot = 5,    // P & ~D
    Not = 6,           // ~D
    XorPen = 7,        // P ^ D
    NotMaskPen = 8,    // ~(P & D)
    MaskPen = 9,       // P & D
    NotXorPen = 10,    // ~(P ^ D)
    Nop = 11,          // D
    MergeNotPen = 12,  // ~P | D
    CopyPen = 13,      // P
    MergePenNot = 14,  // P | ~D
    MergePen = 15,     // P | D
    White = 16,        // 1
};

// Ternary raster operations of block transfers, as 32-bit codes: bits 16-23 are the operation
// index, a truth table over pattern (brush) P, source S and destination D whose bit
// (P << 2 | S << 1 | D) is the result bit. The low 16 bits are not used. Any of the 256
// operations may be given, for example 0x00220326 (D & ~S) or 0x00E20746 (S ? P : D).
using Rop3 = std::uint32_t;

constexpr Rop3 kSrcCopy = 0x00CC0020;      // S
constexpr Rop3 kSrcPaint = 0x00EE0086;     // S | D
constexpr Rop3 kSrcAnd = 0x008800C6;       // S & D
constexpr Rop3 kSrcInvert = 0x00660046;    // S ^ D
constexpr Rop3 kSrcErase = 0x00440328;     // S & ~D
constexpr Rop3 kNotSrcCopy = 0x00330008;   // ~S
constexpr Rop3 kNotSrcErase = 0x001100A6;  // ~(S | D)
constexpr Rop3 kMergeCopy = 0x00C000CA;    // P & S
constexpr Rop3 kMergePaint = 0x00BB0226;   // ~S | D
constexpr Rop3 kPatCopy = 0x00F00021;      // P
constexpr Rop3 kPatPaint = 0x00FB0A09;     // P | ~S | D
constexpr Rop3 kPatInvert = 0x005A0049;    // P ^ D
constexpr Rop3 kDstInvert = 0x00550009;    // ~D
constexpr Rop3 kBlackness = 0x00000042;    // 0
constexpr Rop3 kWhiteness = 0x00FF0062;    // 1

constexpr std::uint8_t Rop3Index(Rop3 code) {
    return static_cast<std::uint8_t>(code >> 16);
}

// The one evaluator of every ternary operation, bit by bit over whole 32-bit words.
constexpr std::uint32_t EvaluateRop3(std::uint8_t index, std::uint32_t p, std::uint32_t s,
                                     std::uint32_t d) {
    std::uint32_t r = 0;
    if (index & 0x01) r |= ~p & ~s & ~d;
    if (index & 0x02) r |= ~p & ~s & d;
    if (index & 0x04) r |= ~p & s & ~d;
    if (index & 0x08) r |= ~p & s & d;
    if (index & 0x10) r |= p & ~s & ~d;
    if (index & 0x20) r |= p & ~s & d;
    if (index & 0x40) r |= p & s & ~d;
    if (index & 0x80) r |= p & s & d;
    return r;
}

// The evaluator of the binary operations, bit by bit over whole 32-bit words.
constexpr std::uint32_t EvaluateRop2(Rop2 op, std::uint32_t p, std::uint32_t d) {
    const int t = static_cast<int>(op) - 1;
    std::uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r;
}

}  // namespace platform::raster
