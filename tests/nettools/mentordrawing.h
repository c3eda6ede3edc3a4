// One drawing for the Mentor-style job tests: seven pins of kTestLibrary's CONN on one wire
// named SIG by a label (y = 0, J1..J7 every 100 units), and an unnamed wire at y = 100 with
// R1 (10k) at its right end and J10 at its left.
#pragma once

#include <string>

#include "testsupport.h"

namespace nettools::test {

inline std::string MentorDrawing() {
    CDrwBuilder drw;
    drw.Page().Wire(0, 0, 600, 0).Label(0, 0, "SIG");
    for (int i = 0; i < 7; ++i) {
        drw.Part({.x = 100 * i + 20,
                  .y = 0,
                  .library = "CONN",
                  .name = "CN",
                  .ref = "J" + std::to_string(i + 1)});
    }
    drw.Wire(0, 100, 50, 100);
    drw.Part({.x = 80, .y = 100, .library = "R", .name = "10k", .ref = "R1"});
    drw.Part({.x = 20, .y = 100, .library = "CONN", .name = "CN", .ref = "J10"});
    return drw.PadTo(30).Bytes();
}

}  // namespace nettools::test
