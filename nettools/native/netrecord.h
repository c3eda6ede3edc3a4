// The native binary netlist ("OUT/abc.net"): records of 96 bytes and nothing else, every field
// little-endian. Record 0 is a header; then comes one `NetRecord` per line of the text companion
// ("OUT/abc.nxt"), in line order, so a file of n pin lines has 96 x (n + 1) bytes.
//
// Record 0:
//    48   8  double    number of records that follow
//   the other 88 bytes carry no value and are written as 0, so every run gives the same bytes
//
// Every other record:
//     0   1  byte      1
//     1   1  byte      6
//     2   1  byte      power class code (powernetclass.h)
//     3  13  bytes     0
//    16  16  chars     net name, NUL-padded
//    32  16  chars     reference, NUL-padded
//    48  16  floats    0.0, 0.0, 0.0, 0.0
//    64   1  byte      0
//    65   1  byte      0xFF
//    66   2  int16     -1
//    68   8  chars     pin number, NUL-padded
//    76   4  float     -1.0
//    80   4  float     -1.0
//    84   2  int16     0
//    86   2  int16     0
//    88   8  bytes     0 (byte 95 is reserved and written as 0)
//
// A text that fills its field exactly is stored without a NUL. The records are built in a table
// of 9000 with the header, so a netlist holds at most 8999 pin lines. What a field or the table
// cannot hold is refused as a whole: a netlist is never written with a name cut short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nettools {

inline constexpr std::size_t kNetRecordSize = 96;
inline constexpr std::size_t kNetNameField = 16;
inline constexpr std::size_t kReferenceField = 16;
inline constexpr std::size_t kPinNumberField = 8;
inline constexpr std::size_t kMaxNetRecords = 8999;

struct NetRecord {
    std::uint8_t m_powerClass = 0;
    std::string m_netName;  // CP932 bytes
    std::string m_ref;
    std::string m_pinNum;
};

// A line of the text companion, "NET REF PIN": the net name is the text before the first
// blank, the reference the next blank-separated field, the pin number the rest of the line.
NetRecord SplitNetLine(const std::string& line);

// Why the records cannot be written (a UTF-8 message naming the first net or part whose text
// does not fit its field, or the number of records beyond the table); empty when they can.
std::string NetRecordsRefusal(const std::vector<NetRecord>& records);

// The 96 bytes of a record whose texts fit their fields, and of record 0.
std::string EncodeNetRecord(const NetRecord& record);
std::string EncodeHeaderRecord(std::size_t count);

}  // namespace nettools
