// Sheet-frame drawings from a text description: the frames the program folder ships
// ("図面枠/A3図面枠.drw", "図面枠/DUMMY.drw") are written from descriptions kept beside this
// file, with the drawing model's own objects and writer.
//
// A description is UTF-8 text, one statement per line; "#" starts a comment line:
//   sheet <index> [<width> <height>]    sheet size: 0..4, or 255 with the user size
//   font <height> <weight> <italic> <charset> <pitch-and-family> <face name>
//                                       the font of the comments that follow
//   solid <x1> <y1> <x2> <y2>           solid graphic line
//   dash <x1> <y1> <x2> <y2>            dashed line
//   text <x> <y> <text>                 comment in the current font, text bottom on y - 2
// Coordinates are drawing units on page 0.
#pragma once

#include <string>
#include <string_view>

// The drawing file's bytes, or an empty string with `error` saying which line is wrong.
std::string BuildFrameDrawing(std::string_view description, std::string& error);
