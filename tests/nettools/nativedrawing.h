// The native netlist's records written out from the documented layout, for expected files: the
// tests give the net, reference, pin and code of each record by hand and compare the whole file.
#pragma once

#include <string>

#include "testsupport.h"

namespace nettools::test {

// A text in a field of `width` bytes, NUL-padded (a text that fills it has no NUL).
inline std::string Field(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), '\0');
}

// One pin record of 96 bytes:
//   00 01 06 cc 00*13              kind 1, 6, power class code cc, 13 zero bytes
//   10 net name (16)  20 reference (16)
//   30 00*16                       four floats 0.0
//   40 00 FF FF FF                 byte 0, byte 0xFF, int16 -1
//   44 pin number (8)
//   4C 00 00 80 BF  00 00 80 BF    two floats -1.0 (0xBF800000)
//   54 00*12                       two int16 0, seven zero bytes, the reserved byte 95
inline std::string PinRecord(int code, const std::string& net, const std::string& ref,
                             const std::string& pin) {
    std::string r = "\x01\x06";
    r += static_cast<char>(code);
    r += std::string(13, '\0');
    r += Field(net, 16) + Field(ref, 16) + std::string(16, '\0');
    r += std::string("\x00\xFF\xFF\xFF", 4);
    r += Field(pin, 8);
    r += std::string("\x00\x00\x80\xBF\x00\x00\x80\xBF", 8);
    r += std::string(12, '\0');
    return r;
}

// Record 0 with the count as a double at byte 48; `countBytes` are its 8 bytes, low first
// (3.0 = 0x4008000000000000: 00 00 00 00 00 00 08 40).
inline std::string HeaderRecord(const std::string& countBytes) {
    return std::string(48, '\0') + countBytes + std::string(40, '\0');
}

// A power-symbol library: parts with one pin at the bottom, step 0 (it ends 10 units left of
// and 10 below p1, as VCC of kTestLibrary):
//   +5V    holds "V" and "+": a power net
//   AGND   holds "G": a ground net
//   VGX    holds "V" and "G": ground wins
//   SIX5   holds neither: other
inline const char* kPwrSymLibrary =
    "+QARN3_LIB_V.1.0\n"
    "+COMP,N:+5V\nD:0,X:1,Y:1,B:1\nR:P\n+PIN,N:P,L:B0,T:,M:1,-PIN\n-COMP\n"
    "+COMP,N:AGND\nD:0,X:1,Y:1,B:1\nR:P\n+PIN,N:P,L:B0,T:,M:1,-PIN\n-COMP\n"
    "+COMP,N:VGX\nD:0,X:1,Y:1,B:1\nR:P\n+PIN,N:P,L:B0,T:,M:1,-PIN\n-COMP\n"
    "+COMP,N:SIX5\nD:0,X:1,Y:1,B:1\nR:P\n+PIN,N:P,L:B0,T:,M:1,-PIN\n-COMP\n"
    "-QARN3_LIB_V.1.0\n";

// kTestLibrary as LIB0 and the power-symbol library as LIB1 of the editor's settings.
inline void WriteNativeLibraries(const CTempProgramFolder& folder) {
    folder.Write("LIB/t.LB3", kTestLibrary);
    folder.Write("LIB/PwrSym.lb3", kPwrSymLibrary);
    folder.Write("Tebrix_Drafter.INI", CrLf("[Library]\nLIB0=" + (folder / "LIB/t.LB3") +
                                            "\nLIB1=" + (folder / "LIB/PwrSym.lb3") + "\n"));
}

// Two pages; parts of kTestLibrary and the power-symbol library (a CONN's pin ends 20 units left
// of its p1, an R's 30 left and 10 right, a symbol's 10 left and 10 below). Page 2 lies 5000
// units lower. The part list, in file order, is the order of the pin nodes and so of the nets:
//
//   page 1  R1 (100,100)  pins (70,100) VCC symbol, (110,100) GND symbol
//           J1 pin (200,200) with a +5V symbol;  J3 pin (200,300) with an AGND symbol
//           J5 pin (200,400), wire to (300,400), tag CLK at its far end
//           J7 pin (100,500), wire to J8's pin (300,500): no name
//           J9 pin (100,600), wire to J10's pin (300,600) with the label ABCDEFGHIJKLMNOP
//   page 2  R2 as R1; J2 as J1; J4 as J3; J6 as J5 (tag CLK)
//
// Nets: VCC R1.1 R2.1 | GND R1.2 R2.2 | +5V J1 J2 | AGND J3 J4 | CLK J5 J6 | N00001 J7 J8 |
// ABCDEFGHIJKLMNOP J9 J10 (a name of 16 bytes, filling its field).
inline std::string NativeDrawing() {
    auto conn = [](const std::string& ref, int pinX, int y) {
        return CDrwBuilder::PartSpec{
            .x = pinX + 20, .y = y, .library = "CONN", .name = "HDR", .ref = ref};
    };
    auto symbol = [](const std::string& library, int pinX, int pinY) {
        return CDrwBuilder::PartSpec{.x = pinX + 10, .y = pinY - 10, .library = library};
    };
    CDrwBuilder drw;
    drw.Page();
    drw.Part({.x = 100, .y = 100, .library = "R", .name = "10k", .ref = "R1"});
    drw.Part({.x = 80, .y = 90, .library = "VCC", .name = "VCC"}).Part(symbol("GND", 110, 100));
    drw.Part(conn("J1", 200, 200)).Part(symbol("+5V", 200, 200));
    drw.Part(conn("J3", 200, 300)).Part(symbol("AGND", 200, 300));
    drw.Part(conn("J5", 200, 400)).Wire(200, 400, 300, 400).Tag(300, 400, "CLK");
    drw.Part(conn("J7", 100, 500)).Wire(100, 500, 300, 500).Part(conn("J8", 300, 500));
    drw.Part(conn("J9", 100, 600)).Wire(100, 600, 300, 600).Part(conn("J10", 300, 600));
    drw.Label(200, 600, "ABCDEFGHIJKLMNOP");
    drw.Page();
    drw.Part({.x = 100, .y = 100, .library = "R", .name = "10k", .ref = "R2"});
    drw.Part({.x = 80, .y = 90, .library = "VCC", .name = "VCC"}).Part(symbol("GND", 110, 100));
    drw.Part(conn("J2", 200, 200)).Part(symbol("+5V", 200, 200));
    drw.Part(conn("J4", 200, 300)).Part(symbol("AGND", 200, 300));
    drw.Part(conn("J6", 200, 400)).Wire(200, 400, 300, 400).Tag(300, 400, "CLK");
    return drw.PadTo(30).Bytes();
}

// The text companion of NativeDrawing, with J10's pin 1 changed into 2 by "tmp.pto99".
inline const std::string kNativeCompanion = CrLf(
    "VCC R1 1\nVCC R2 1\nGND R1 2\nGND R2 2\n+5V J1 1\n+5V J2 1\nAGND J3 1\nAGND J4 1\n"
    "CLK J5 1\nCLK J6 1\nN00001 J7 1\nN00001 J8 1\n"
    "ABCDEFGHIJKLMNOP J9 1\nABCDEFGHIJKLMNOP J10 2\n");

// Its binary netlist with the given power and ground codes: 14 records after record 0
// (14.0 = 0x402C000000000000).
inline std::string NativeNetlist(int power, int ground) {
    return HeaderRecord(std::string("\0\0\0\0\0\0\x2C\x40", 8)) +
           PinRecord(power, "VCC", "R1", "1") + PinRecord(power, "VCC", "R2", "1") +
           PinRecord(ground, "GND", "R1", "2") + PinRecord(ground, "GND", "R2", "2") +
           PinRecord(power, "+5V", "J1", "1") + PinRecord(power, "+5V", "J2", "1") +
           PinRecord(ground, "AGND", "J3", "1") + PinRecord(ground, "AGND", "J4", "1") +
           PinRecord(0, "CLK", "J5", "1") + PinRecord(0, "CLK", "J6", "1") +
           PinRecord(0, "N00001", "J7", "1") + PinRecord(0, "N00001", "J8", "1") +
           PinRecord(0, "ABCDEFGHIJKLMNOP", "J9", "1") +
           PinRecord(0, "ABCDEFGHIJKLMNOP", "J10", "2");
}

}  // namespace nettools::test
