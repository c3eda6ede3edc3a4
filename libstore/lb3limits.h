// Bounds on what one ".LB3" text library may make a reader allocate or compute. Every reader of
// the format (the editor's, the library editor's, the net tools') keeps the same ones, so a
// library that one program takes the others take too. They lie far above real libraries.
#pragma once

#include <cstddef>

// The whole file.
inline constexpr std::size_t kLb3MaxFileBytes = 64u << 20;
// A pattern's "X:" and "Y:", in dots.
inline constexpr int kLb3MaxPatternSide = 32767;
// One pattern's bitmap, and every bitmap of the library together.
inline constexpr std::size_t kLb3MaxPatternBytes = 4u << 20;
inline constexpr std::size_t kLb3MaxAllPatternBytes = 64u << 20;
// Pin-number slots (pins x blocks) over the library.
inline constexpr std::size_t kLb3MaxNumberTexts = 2u << 20;
// A part's body size "X:" and "Y:", in grid units. The body is 10 drawing units a grid unit
// and parts are placed at 16-bit coordinates (the library editor never makes more than 255):
// a larger size is damage and fails the part rather than overflow the part geometry.
inline constexpr int kLb3MaxBodySize = 0xFFFF;
// A part's block count "B:".
inline constexpr int kLb3MaxBlocks = 256;
