// The library clipboard's block of one part, format "Dvo Qarn Library data": the part's name,
// attributes, pins with their per-block numbers and its pattern, with every text in a string
// pool addressed by offsets. Copy and paste carry a part within one library editor and between
// two of them.
//
// All numbers are 32-bit little-endian signed integers; an offset is a byte offset from the
// block's start to a zero-terminated CP932 string of the pool. With B blocks and N pins:
//
//   0   header, 32 bytes: name offset, prefix offset, X, Y (grid steps), B, N, offset of the
//       pattern record (0: no pattern), half-pitch flag
//   32  N pin records of 16 + 4B bytes, in the part's pin order: name offset, shape flags
//       (1 short, 4 clock, 8 negation), side (0 to 3), position along the side, then the
//       offsets of the number strings of blocks 0 .. B - 1 ("D" or "H" and the number)
//   32 + N(16 + 4B)   the pattern record, when there is a pattern: name offset, width W and
//       height H in dots, then H rows of ((W + 15) / 16) * 2 bytes (whole 16-bit words, the
//       most significant bit of each byte the leftmost dot, set bit = ink)
//   F   the string pool to the block's end: part name, prefix, then per pin its name and its B
//       number strings, then the pattern name, each with its zero byte
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "libstore/partinfo.h"
#include "libstore/ptndata.h"

namespace libedit {

// The block of `part` copied under `name` (the list line's text); nullopt when it would not
// fit the format's 32-bit offsets.
std::optional<std::vector<std::uint8_t>> EncodePartBlock(const std::string& name,
                                                         const CPartInfo& part);

// A part rebuilt from a block: its name, the part (its pattern pointer not set) and its pattern
// when the block has one.
struct SPastedPart {
    std::string name;
    std::unique_ptr<CPartInfo> part;
    std::unique_ptr<CPtnData> pattern;
};

// Every offset, count, size and string of the block is checked against the block before it is
// used: nullopt for a block that is damaged or not of this format.
std::optional<SPastedPart> DecodePartBlock(std::span<const std::uint8_t> block);

}  // namespace libedit
