// The part record of the drawing stream (type 8) and which record forms each version code of a
// stream carries.
//
// 147-byte body (record of 148 bytes with its type byte; little-endian; offsets from the type
// byte):
//    0  type 8                       21  name length n (0..50)    76  reference length m (0..16)
//    1  layer << 4 (u16)             22  name, 50 bytes           77  reference, 16 bytes
//    3  x, 5 y (i16)                 72  name offset x, 74 y      93  reference offset x, 95 y
//    7  0 (u16), 9 0 (u16)                                        97  library part name, 51
//   11  direction | 4 when mirrored                                   bytes, zero-terminated
//   12  name vertical (u32), 16 reference vertical (u32), 20 block (byte)
// 139-byte body: the same without offsets 12..19 (block at 12 ... library name at 89).
// 59-byte body: 1 layer << 4 (byte), 2 x, 4 y, 6..9 unused, 10 direction | 4, 11 block,
//   12 name length (0..15), 13 name (15), 28 name offset x, 30 y, 32 reference length (0..7),
//   33 reference (7), 40 reference offset x, 42 y, 44 library name (16, zero-terminated).
// Text bytes after the significant length carry no meaning; the writer zeroes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "drawing/geometry.h"
#include "parts/embeddedfile.h"

enum class PartBody { B147, B139, B59 };
// Body bytes after the type byte.
std::size_t BodySize(PartBody body);

inline constexpr std::size_t kPartRecordSize = 148;
// A 23-version drawing stores every type-8 record in a 300400-byte block whose bytes 1..59 are
// a 59-byte part body and whose tag field (as in the 300400 side-file form) tells side files
// from parts.
inline constexpr std::size_t kVersion23Block = 300400;

// The fields a part record carries.
struct PartRecord {
    int m_nLayer = 0;
    CPoint m_ptP1{};  // relative to the stream's origin
    int m_nDirection = 0;
    bool m_bMirrored = false;
    int m_nNameVertical = 0;
    int m_nRefVertical = 0;
    int m_nBlock = 0;
    std::string m_strName;  // CP932
    CPoint m_ptNameOffset{};
    std::string m_strRef;
    CPoint m_ptRefOffset{};
    std::string m_strLibName;
};

// The 148-byte record. Name, reference and library name are cut to 50, 16 and 50 bytes at a
// character boundary; `verticalFlags` false leaves offsets 12..19 zero (the 300 KB family).
std::array<std::uint8_t, kPartRecordSize> EncodePartRecord(const PartRecord& record,
                                                           bool verticalFlags);

// Reads a body (the bytes after the type byte, exactly BodySize long). Lengths are capped to
// their fields, texts end at their first zero byte. `verticalFlags` false leaves both flags 0.
PartRecord DecodePartBody(std::span<const std::uint8_t> body, PartBody kind, bool verticalFlags);

// What a reader expects of the type-8 records of a stream, by version code.
struct PartReadPlan {
    // The side-file form in front of the first part record; none when the stream has none.
    std::optional<EmbeddedForm> m_Embedded;
    PartBody m_Body = PartBody::B147;
    bool m_bVerticalFlags = false;
    // Version 23: every type-8 record is a 300400-byte block.
    bool m_bVersion23 = false;
};
// nullopt for a version code that no stream carries.
std::optional<PartReadPlan> ReadPlanFor(int version, bool clipStream);

// The side-file form the writer uses for a drawing file of this version code (after the
// stream writer's mapping): the 95480 form with the vertical flags written for 30 (and the
// codes mapped to it), the 300480 form without them for 23, 233, 23329 and 233290. nullopt:
// the writer writes nothing.
std::optional<EmbeddedForm> WriteFamilyFor(int version);
