// One part body of a library in the editor's library table. Several name entries (a main
// name and its aliases) may point at one body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/partpin.h"
#include "libstore/ptndata.h"

// A pattern bitmap in the form the part drawing takes: 16-bit little-endian width and height
// in dots, then the rows, each padded to 16 bits, most significant bit leftmost, set bit = ink.
using PatternBitmap = std::vector<unsigned char>;

// A pattern of a text library: the pattern itself (name, size, rows) and its bitmap in the
// drawing form.
struct CLibPattern {
    CPtnData m_Data;
    PatternBitmap m_Drawing;
};

// Pin-side mask bits of a body.
constexpr int kSideLeft = 1;
constexpr int kSideTop = 2;
constexpr int kSideRight = 4;
constexpr int kSideBottom = 8;

class CPartData {
public:
    std::string m_strPrefix = "U";  // reference prefix
    int m_nX = 0;                   // body size in grid units
    int m_nY = 0;
    int m_nBlock = 1;
    PatternBitmap m_OwnBitmap;                // binary libraries only; empty when none
    const CLibPattern* m_pPattern = nullptr;  // text libraries only; owned by the library
    int m_nHalfPitch = 0;                     // 1 = pins on a half grid
    int m_nPinSides = 0;                      // kSideLeft | kSideTop | ...
    std::vector<CPartPin> m_Pins;             // in library order

    int GetPinCount() const { return static_cast<int>(m_Pins.size()); }
    // The side mask computed from the pins' status words.
    int ComputePinSides() const;
};
