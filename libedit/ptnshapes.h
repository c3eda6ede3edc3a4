// The dots of the pattern editor's straight lines and ellipses, in dot coordinates.
//
// A line runs from p1 to p2 with both ends included: one dot per step along the longer axis,
// the other coordinate rounded to the nearest dot (halves away from p1's side, as the integer
// rounding y1 + (dy * (x - x1) + h) / dx with h = dx / 2, its sign flipped when dy < 0, and
// truncating division gives). A line from (0, 0) to (3, 1) is (0, 0), (1, 0), (2, 1), (3, 1).
//
// An ellipse is inscribed in the box with the corners p1 and p2: a circle of the larger
// half-axis traced by octants (a small table for radii below 8, the midpoint rule above),
// scaled down on the shorter axis; the box's odd widths shift the lower and right halves by
// one dot so that the shape stays in the box. Each step gives eight dots; they may repeat.
//
// Neither shape has a length limit: a line as long as the pattern is drawn whole.
#pragma once

#include <vector>

#include "platform/raster/types.h"

namespace libedit {

std::vector<platform::raster::Point> LinePoints(platform::raster::Point p1,
                                                platform::raster::Point p2);
std::vector<platform::raster::Point> EllipsePoints(platform::raster::Point p1,
                                                   platform::raster::Point p2);

}  // namespace libedit
