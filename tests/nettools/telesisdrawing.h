// One drawing for the Telesis netlist tests, with its netlist worked out by hand.
//
// Parts of kTestLibrary; a CONN's pin ends 20 units left of its p1, an R's pins 30 left and 10
// right, a GND's pin 10 left and 10 below. Rows, in the order of the part list (which is the
// order of the pin nodes, so the order in which nets are traced):
//
//   y = 0    wire 0..300, label FOUR at its left end, J1..J4 on it every 100 units
//   y = 100  wire 0..800, no name, K1..K9 on it every 100 units               -> N00001
//   y = 300  R1..R5 (pin 1 at x = 100i + 20, pin 2 at 100i + 60), a GND symbol on every pin 1;
//            every pin 2 is a net of one pin: not written, and no "N" number taken
//   y = 500  wire 0..200, J10 and J11 at its ends, a GND symbol's pin in its middle: the wire
//            is not cut there, but the symbol names it, so J10 and J11 join GND
//   y = 700  wire 0..100, M1 and M2 at its ends                              -> N00002
//   y = 900  wire 0..100, M3 at its right end and H1 at its left: H1 is a half-pitch part
//            (its pin 1 half a grid step down from the top, 5 units, not 10), which the
//            Telesis programs read as such: its pin ends at (0, 900)                -> N00003
//
// Along a wire the tracer takes the pins from the seed (the leftmost, first in the list)
// outwards; GND takes R2..R5 by name in list order, then the named wire's ends J10, J11.
// "tmp.pto99" changes R3's pin 1 into 9: after 2000 bytes of other lines, so a table longer
// than a fixed buffer still counts; a later line for the same pin loses, and a last line
// without line end is not used.
#pragma once

#include <string>

#include "testsupport.h"

namespace nettools::test {

// kTestLibrary and HCONN: 1 x 1 grid, half pitch, one pin on the left at step 1 (number 1).
inline const std::string kTelesisLibrary = std::string(kTestLibrary) +
                                           "+COMP,N:HCONN\nD:1,X:1,Y:1,B:1\nR:H\n"
                                           "+PIN,N:P,L:L1,T:,M:1,-PIN\n-COMP\n";

inline std::string TelesisDrawing() {
    auto conn = [](const std::string& ref, int pinX, int y) {
        return CDrwBuilder::PartSpec{
            .x = pinX + 20, .y = y, .library = "CONN", .name = "CN", .ref = ref};
    };
    CDrwBuilder drw;
    drw.Page().Wire(0, 0, 300, 0).Label(0, 0, "FOUR");
    for (int i = 0; i < 4; ++i) drw.Part(conn("J" + std::to_string(i + 1), 100 * i, 0));
    drw.Wire(0, 100, 800, 100);
    for (int i = 0; i < 9; ++i) drw.Part(conn("K" + std::to_string(i + 1), 100 * i, 100));
    for (int i = 1; i <= 5; ++i) {
        drw.Part({.x = 100 * i + 50,
                  .y = 300,
                  .library = "R",
                  .name = "1k",
                  .ref = "R" + std::to_string(i)});
        drw.Part({.x = 100 * i + 30, .y = 290, .library = "GND"});
    }
    drw.Wire(0, 500, 200, 500).Part(conn("J10", 0, 500)).Part(conn("J11", 200, 500));
    drw.Part({.x = 110, .y = 490, .library = "GND"});
    drw.Wire(0, 700, 100, 700).Part(conn("M1", 0, 700)).Part(conn("M2", 100, 700));
    drw.Wire(0, 900, 100, 900).Part(conn("M3", 100, 900));
    drw.Part({.x = 20, .y = 905, .library = "HCONN", .name = "CN", .ref = "H1"});
    return drw.PadTo(30).Bytes();
}

inline std::string TelesisPinTable() {
    std::string table;
    for (int i = 0; i < 250; ++i) table += "X99 1 2\r\n";  // 9 bytes each: 2250 bytes
    return table + "R3 1 9\r\nR3 1 8\r\nK9 1 5";
}

inline const std::string kTelesisNet = CrLf(
    "$NETS\n"
    "FOUR;   J1.1 J2.1 J3.1 J4.1 \n"
    "N00001;   K1.1 K2.1 K3.1 K4.1 ,\n"
    "     K5.1 K6.1 K7.1 K8.1 ,\n"
    "     K9.1 \n"
    "GND;   R1.1 R2.1 R3.9 R4.1 ,\n"
    "     R5.1 J10.1 J11.1 \n"
    "N00002;   M1.1 M2.1 \n"
    "N00003;   M3.1 H1.1 \n"
    "$END\n");

// The CSV form: one line per pin, the pin numbers as drawn.
inline const std::string kTelesisCsv = CrLf(
    "\"FOUR\",\"J1\",\"1\"\n\"FOUR\",\"J2\",\"1\"\n\"FOUR\",\"J3\",\"1\"\n\"FOUR\",\"J4\",\"1\"\n"
    "\"N00001\",\"K1\",\"1\"\n\"N00001\",\"K2\",\"1\"\n\"N00001\",\"K3\",\"1\"\n"
    "\"N00001\",\"K4\",\"1\"\n\"N00001\",\"K5\",\"1\"\n\"N00001\",\"K6\",\"1\"\n"
    "\"N00001\",\"K7\",\"1\"\n\"N00001\",\"K8\",\"1\"\n\"N00001\",\"K9\",\"1\"\n"
    "\"GND\",\"R1\",\"1\"\n\"GND\",\"R2\",\"1\"\n\"GND\",\"R3\",\"1\"\n\"GND\",\"R4\",\"1\"\n"
    "\"GND\",\"R5\",\"1\"\n\"GND\",\"J10\",\"1\"\n\"GND\",\"J11\",\"1\"\n"
    "\"N00002\",\"M1\",\"1\"\n\"N00002\",\"M2\",\"1\"\n"
    "\"N00003\",\"M3\",\"1\"\n\"N00003\",\"H1\",\"1\"\n");

}  // namespace nettools::test
