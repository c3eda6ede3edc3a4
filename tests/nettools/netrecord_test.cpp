#include "nettools/native/netrecord.h"

#include <gtest/gtest.h>

#include "nativedrawing.h"

namespace nettools::test {
namespace {

// One record written out byte by byte from the layout.
TEST(NetRecordTest, RecordBytes) {
    static constexpr char kBytes[] =
        "\x01\x06\x0A\x00"                  // 0: 1, 6, code 10, 0
        "\x00\x00\x00\x00\x00\x00\x00\x00"  // 4: 12 zero bytes
        "\x00\x00\x00\x00"                  //
        "VCC\0\0\0\0\0\0\0\0\0\0\0\0\0"     // 16: net name, NUL-padded to 16
        "U12\0\0\0\0\0\0\0\0\0\0\0\0\0"     // 32: reference
        "\x00\x00\x00\x00\x00\x00\x00\x00"  // 48: four floats 0.0
        "\x00\x00\x00\x00\x00\x00\x00\x00"  //
        "\x00\xFF\xFF\xFF"                  // 64: 0, 0xFF, int16 -1
        "A14\0\0\0\0\0"                     // 68: pin number, NUL-padded to 8
        "\x00\x00\x80\xBF"                  // 76: float -1.0
        "\x00\x00\x80\xBF"                  // 80: float -1.0
        "\x00\x00\x00\x00"                  // 84: int16 0, int16 0
        "\x00\x00\x00\x00\x00\x00\x00"      // 88: 7 zero bytes
        "\x00";                             // 95: reserved, written as 0
    static_assert(sizeof kBytes - 1 == 96);
    const std::string expected(kBytes, 96);
    EXPECT_EQ(EncodeNetRecord({10, "VCC", "U12", "A14"}), expected);
    EXPECT_EQ(PinRecord(10, "VCC", "U12", "A14"), expected);  // the tests' own writer agrees
}

TEST(NetRecordTest, HeaderCountsTheRecords) {
    struct Case {
        std::size_t count;
        std::string doubleBytes;  // little-endian IEEE double
    } cases[] = {
        {0, std::string(8, '\0')},
        {3, std::string("\0\0\0\0\0\0\x08\x40", 8)},         // 3.0 = 0x4008000000000000
        {8999, std::string("\0\0\0\0\x80\x93\xC1\x40", 8)},  // 8999.0 = 0x40C1938000000000
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeHeaderRecord(c.count), HeaderRecord(c.doubleBytes));
}

// A text that fills its field exactly is stored without a NUL; one byte shorter keeps one.
TEST(NetRecordTest, TextsThatFillTheirFields) {
    const std::string name15(15, 'N'), name16(16, 'N'), ref16(16, 'R'), pin8(8, 'P');
    const std::string full = EncodeNetRecord({0, name16, ref16, pin8});
    EXPECT_EQ(full.substr(16, 32), name16 + ref16);
    EXPECT_EQ(full.substr(68, 8), pin8);
    EXPECT_EQ(full.substr(76, 4), std::string("\x00\x00\x80\xBF", 4));
    EXPECT_EQ(EncodeNetRecord({0, name15, "R", "1"}).substr(16, 17), name15 + '\0' + 'R');
}

TEST(NetRecordTest, SplitsCompanionLines) {
    struct Case {
        std::string line, net, ref, pin;
    } cases[] = {
        {"GND U1 7", "GND", "U1", "7"},      {"N00001 R10 A1", "N00001", "R10", "A1"},
        {"SIG U1  2 3", "SIG", "U1", "2 3"},  // the pin number is the rest of the line
        {"SIG U1", "SIG", "U1", ""},         {"SIG", "SIG", "", ""},
    };
    for (const Case& c : cases) {
        const NetRecord r = SplitNetLine(c.line);
        EXPECT_EQ(r.m_netName, c.net) << c.line;
        EXPECT_EQ(r.m_ref, c.ref) << c.line;
        EXPECT_EQ(r.m_pinNum, c.pin) << c.line;
    }
}

// What a field or the table of 8999 records cannot hold is refused with a message that names it.
TEST(NetRecordTest, RefusesWhatTheFormatCannotHold) {
    const std::vector<NetRecord> fits = {
        {0, std::string(16, 'N'), std::string(16, 'R'), "12345678"}};
    EXPECT_EQ(NetRecordsRefusal(fits), "");
    EXPECT_EQ(NetRecordsRefusal(std::vector<NetRecord>(8999, {0, "N", "U1", "1"})), "");

    struct Case {
        std::vector<NetRecord> records;
        std::string message;
    } cases[] = {
        {{{0, "OK", "U1", "1"}, {0, "ABCDEFGHIJKLMNOPQ", "U2", "1"}},
         "ネット名 \"ABCDEFGHIJKLMNOPQ\" が 16 "
         "バイトを超えています。ネットリストは出力されません。"},
        {{{0, "N", "REFERENCE_OF_17BY", "1"}},
         "部品 \"REFERENCE_OF_17BY\" の参照名が 16 "
         "バイトを超えています。ネットリストは出力されません。"},
        {{{0, "N", "U7", "123456789"}},
         "部品 \"U7\" のピン番 \"123456789\" が 8 バイトを超えています。"
         "ネットリストは出力されません。"},
        {{{0, "\x83\x65\x83\x58\x83\x67\x83\x65\x83\x58\x83\x67\x83\x65\x83\x58\x83\x67", "U1",
           "1"}},
         "ネット名 \"テストテストテスト\" が 16 "
         "バイトを超えています。ネットリストは出力されません。"},
        {std::vector<NetRecord>(9000, {0, "N", "U1", "1"}),
         "ピン数 9000 がネットリストの上限 8999 を超えています。ネットリストは出力されません。"},
    };
    for (const Case& c : cases) EXPECT_EQ(NetRecordsRefusal(c.records), c.message);
}

}  // namespace
}  // namespace nettools::test
