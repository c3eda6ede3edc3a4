#include "libstore/nodegeometry.h"

#include <array>

CPinEnd PinEndOffset(std::uint32_t status, int direction, bool mirrored, int width, int height,
                     int pitch) {
    CPinEnd end;
    end.side = (static_cast<int>((status >> 16) & 3u) + direction) % 4;
    if (mirrored && (end.side == 0 || end.side == 2)) end.side = 2 - end.side;
    const int d = static_cast<int>(status & 0xFFu) * pitch;
    if (end.side == 0 || end.side == 2) {
        end.dy = (direction == 0 || direction == 1) ? d - (height - 1) : -d;
        end.dx = end.side == 0 ? -10 - (width - 1) : 10;
    } else {
        // Along the top and bottom the pins count from the left unless the turn (and mirror)
        // brought the symbol's far end there.
        const bool fromLeft = (!mirrored && (direction == 0 || direction == 3)) ||
                              (mirrored && (direction == 1 || direction == 2));
        end.dx = fromLeft ? d - (width - 1) : -d;
        end.dy = end.side == 1 ? -10 - (height - 1) : 10;
    }
    return end;
}

int TagWidth(int textBytes) {
    // Up to 12 bytes the table holds: it differs from the formula at 1 and 8 bytes.
    static constexpr std::array<int, 13> kShort = {20, 20, 30, 40,  50,  60, 70,
                                                   80, 80, 90, 100, 110, 120};
    if (textBytes < 0) return 0;
    if (textBytes <= 12) return kShort[static_cast<std::size_t>(textBytes)];
    return (8 * textBytes + 9) / 10 * 10 + 20;
}
