// Little-endian fields of the drawing stream's records.
#pragma once

#include <cstdint>

#include "drawing/geometry.h"

// Writes the low 16 bits of `value` at p, low byte first.
inline void PutInt16(std::uint8_t* p, int value) {
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// The signed 16-bit value at p, low byte first.
inline int GetInt16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

// A position as a clipboard stream holds it (relative to the origin), or as it stands in a
// drawing file (no origin).
inline CPoint ToStream(CPoint p, const CPoint* origin) {
    return origin ? p - *origin : p;
}
