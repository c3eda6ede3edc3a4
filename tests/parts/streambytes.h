// Hand-made drawing streams for the part tests: headers, side-file records and part records
// laid out offset by offset from the record tables.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

struct Piece {
    std::size_t at;
    Bytes bytes;
};
// A zero-filled block with the given bytes at the given offsets.
inline Bytes Layout(std::size_t size, std::initializer_list<Piece> pieces) {
    Bytes out(size, 0);
    for (const Piece& p : pieces)
        for (std::size_t i = 0; i < p.bytes.size(); ++i) out.at(p.at + i) = p.bytes[i];
    return out;
}
inline Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}
inline Bytes U16(int v) {
    return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)};
}
inline Bytes U32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}
inline void Append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Version byte and 59-byte header of a drawing file on the standard sheet 1 (1000 x 750),
// layer mask 0xFF, edit layer 0.
inline Bytes Header(std::uint8_t version) {
    Bytes h = Layout(60, {{0, {version}},
                          {1, {0x20}},
                          {2, Text("QX DATA FILE $0001")},
                          {20, {0x1A, 0x00}},
                          {34, {0x01}},
                          {43, {0xFF, 0x00}}});
    return h;
}

// Side-file record forms: total, payload, length, tag, name offsets.
struct Form {
    std::size_t total, payload, length, tag, name;
};
inline constexpr Form k95480{95480, 480, 140, 144, 224};
inline constexpr Form k95400{95400, 400, 60, 64, 144};
inline constexpr Form k300480{300480, 140, 300140, 300144, 300224};
inline constexpr Form k300400{300400, 60, 300060, 300064, 300144};

inline Bytes SideRecord(const Form& f, std::string_view tag, std::string_view payload,
                        std::string_view name = {}, std::uint32_t length = 0xFFFFFFFFu) {
    if (length == 0xFFFFFFFFu) length = static_cast<std::uint32_t>(payload.size());
    return Layout(f.total, {{0, {0x08}},
                            {f.payload, Text(payload)},
                            {f.length, U32(length)},
                            {f.tag, Text(tag)},
                            {f.name, Text(name)}});
}
