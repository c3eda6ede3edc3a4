// Pin words: the pin status word that the part drawing and the net tools read, and the pin
// word of a ".LIB" pin record that it is decoded from.
#pragma once

#include <cstdint>

// The pin status word, handed to the part drawing as it stands:
//   bits 0-15  position along the side in pin steps (0-255)
//   bits 16-17 side: 0 left, 1 top, 2 right, 3 bottom of the unrotated symbol
//   bit 28     short pin
//   bit 30     clock mark
//   bit 31     negation circle
inline constexpr std::uint32_t kPinPositionMask = 0x0000FFFFu;
inline constexpr int kPinSideShift = 16;
inline constexpr std::uint32_t kPinSideMask = 0x00030000u;
inline constexpr std::uint32_t kPinShort = 0x10000000u;
inline constexpr std::uint32_t kPinClock = 0x40000000u;
inline constexpr std::uint32_t kPinNegation = 0x80000000u;
// The status asked of a pin index out of range: all bits set, "no such pin".
inline constexpr std::uint32_t kNoPin = 0xFFFFFFFFu;

// The pin word of a ".LIB" pin record (16 bits):
//   bits 0-7   position along the side
//   bits 8-9   side, numbered as in the status word
//   bit 12     short pin
//   bit 14     clock mark
//   bit 15     negation circle
inline constexpr unsigned kLibPinPositionMask = 0x00FFu;
inline constexpr int kLibPinSideShift = 8;
inline constexpr unsigned kLibPinShort = 0x1000u;
inline constexpr unsigned kLibPinClock = 0x4000u;
inline constexpr unsigned kLibPinNegation = 0x8000u;

// The count word of a ".LIB" part record: bits 0-11 the pin count; bit 15 - side set when a pin
// stands on that side (15 left, 14 top, 13 right, 12 bottom).
inline constexpr unsigned kLibPinCountMask = 0x0FFFu;
constexpr unsigned LibSideBit(int side) {
    return 0x8000u >> side;
}

// ".LIB" pin word -> pin status word.
constexpr std::uint32_t PinStatusFromLibWord(std::uint16_t word) {
    std::uint32_t status = word & kLibPinPositionMask;
    status |= static_cast<std::uint32_t>((word >> kLibPinSideShift) & 3u) << kPinSideShift;
    if (word & kLibPinShort) status |= kPinShort;
    if (word & kLibPinClock) status |= kPinClock;
    if (word & kLibPinNegation) status |= kPinNegation;
    return status;
}
