// Where the connection points of a placed part's pins and of a tag lie. The editor and the
// net tools place them by the same rules; a net joins what meets there.
#pragma once

#include <cstdint>

// A pin's outer end relative to the part's reference point (its P1), and the side it shows
// on after rotation and mirroring (0 left, 1 top, 2 right, 3 bottom).
struct CPinEnd {
    int dx = 0;
    int dy = 0;
    int side = 0;
};

// The end of the pin of status word `status` (position in bits 0-7, side in bits 16-17) on a
// part turned `direction` quarter turns (0-3), mirrored or not, whose body is `width` by
// `height` units, with pins every `pitch` units (10, or 5 for half-pitch parts). The end lies
// 10 units outside the body.
CPinEnd PinEndOffset(std::uint32_t status, int direction, bool mirrored, int width, int height,
                     int pitch);

// Width of a tag's outline for a text of `textBytes` bytes: 20, 20, 30 ... 80, 80, 90 ... 120
// for 0 to 12 bytes, then 8 units a byte rounded up to a multiple of 10, plus 20; 0 for a
// negative length.
int TagWidth(int textBytes);
