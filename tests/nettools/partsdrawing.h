// One drawing for the parts-list tests, with its parts list and report worked out by hand.
#pragma once

#include <string>

#include "tests/common/partsreport.h"
#include "testsupport.h"

namespace nettools::test {

// kTestLibrary and parts whose pins decide whether they are listed: two-pin parts with pin 0
// named VCC (CAP) or GND (BAT) are not; pin 0 named vcc (CAPL) or V+ (REG), or pin 0 VCC on a
// part of three pins (TRI), are. INV has two blocks.
inline const std::string kPartsLibrary =
    std::string(kTestLibrary) +
    "+COMP,N:INV\nX:2,Y:1,B:2\nR:U\n"
    "+PIN,N:I,L:L1,M:1,M:3,-PIN\n+PIN,N:O,L:R1,M:2,M:4,-PIN\n-COMP\n"
    "+COMP,N:CAP\nX:2,Y:1,B:1\n+PIN,N:VCC,L:L1,M:1,-PIN\n+PIN,N:GND,L:R1,M:2,-PIN\n-COMP\n"
    "+COMP,N:BAT\nX:2,Y:1,B:1\n+PIN,N:GND,L:L1,M:1,-PIN\n+PIN,N:VCC,L:R1,M:2,-PIN\n-COMP\n"
    "+COMP,N:CAPL\nX:2,Y:1,B:1\n+PIN,N:vcc,L:L1,M:1,-PIN\n+PIN,N:gnd,L:R1,M:2,-PIN\n-COMP\n"
    "+COMP,N:REG\nX:2,Y:1,B:1\n+PIN,N:V+,L:L1,M:1,-PIN\n+PIN,N:V-,L:R1,M:2,-PIN\n-COMP\n"
    "+COMP,N:TRI\nX:2,Y:2,B:1\n+PIN,N:VCC,L:L1,M:1,-PIN\n+PIN,N:GND,L:L2,M:2,-PIN\n"
    "+PIN,N:OUT,L:R1,M:3,-PIN\n-COMP\n";

// Two resistors of one value, an inverter placed as its two blocks with other parts between,
// parts without a reference, supply parts, power symbols, a bus and an entry; the second page
// holds the last parts.
inline std::string PartsDrawing() {
    CDrwBuilder drw;
    drw.Page();
    drw.Part({.x = 100, .y = 100, .library = "R", .name = "10K", .ref = "R1"});
    drw.Part({.x = 200, .y = 100, .library = "INV", .name = "74HC04", .ref = "U1"});
    drw.Part({.x = 300, .y = 100, .library = "R", .name = "10K", .ref = "R2"});
    drw.Part({.x = 400, .y = 100, .library = "CAP", .name = "0.1u", .ref = "C1"});
    drw.Part({.x = 500, .y = 100, .library = "INV", .name = "74HC04", .ref = "U1", .block = 1});
    drw.Part({.x = 600, .y = 100, .library = "VCC", .name = "VCC"});
    drw.Part({.x = 700, .y = 100, .library = "GND"});
    drw.Bus(0, 300, 500, 300).Entry(100, 300, 0).Wire(110, 290, 110, 200);
    drw.Part({.x = 800, .y = 100, .library = "CONN", .name = "TP", .ref = ""});
    drw.Page();
    drw.Part({.x = 100, .y = 100, .library = "BAT", .name = "3V", .ref = "B1"});
    drw.Part({.x = 200, .y = 100, .library = "CAPL", .name = "10u", .ref = "C2"});
    drw.Part({.x = 300, .y = 100, .library = "REG", .name = "7805", .ref = "U2"});
    drw.Part({.x = 400, .y = 100, .library = "TRI", .name = "LDO", .ref = "U3"});
    drw.Part({.x = 500, .y = 100, .library = "CONN", .name = "TP", .ref = ""});
    return drw.PadTo(30).Bytes();
}

// The parts lines in drawing order (the second "TP " has the same empty reference).
inline const std::string kPartsLines =
    CrLf("10K R1\n74HC04 U1\n10K R2\n74HC04 U1\nTP \n10u C2\n7805 U2\nLDO U3\nTP \n");

// The same lines sorted by bytes: digits before letters, "K" (0x4B) before "u" (0x75).
inline const std::string kSortedPartsLines =
    CrLf("10K R1\n10K R2\n10u C2\n74HC04 U1\n74HC04 U1\n7805 U2\nLDO U3\nTP \nTP \n");

// The report `riziv` makes of kPartsLines: groups in order of first appearance, each reference
// once; the second block of U1 and the second part without a reference give no line.
inline const std::string kPartsReport = tests::kPartsReportHeader +
                                        "\r\n"
                                        "   10K" +
                                        tests::Blanks(13) + "R1\r\n" + tests::Blanks(19) + "R2" +
                                        tests::Blanks(82) +
                                        "\r\n"
                                        "\r\n"
                                        "   74HC04" +
                                        tests::Blanks(10) +
                                        "U1\r\n"
                                        "\r\n"
                                        "   TP\r\n"
                                        "\r\n"
                                        "   10u" +
                                        tests::Blanks(13) +
                                        "C2\r\n"
                                        "\r\n"
                                        "   7805" +
                                        tests::Blanks(12) +
                                        "U2\r\n"
                                        "\r\n"
                                        "   LDO" +
                                        tests::Blanks(13) + "U3\r\n";

}  // namespace nettools::test
