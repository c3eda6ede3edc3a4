// ZIP archives built field by field for the tests of the archive jobs and of the bounded reader
// of an archive's directory, and the names an archive's directory lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "smalltools/archive/zipdirectory.h"

namespace smalltools::archivetest {

inline std::string Le16(unsigned v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
inline std::string Le32(std::uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}
inline std::string Le64(std::uint64_t v) {
    return Le32(static_cast<std::uint32_t>(v)) + Le32(static_cast<std::uint32_t>(v >> 32));
}

struct ZipEntry {
    std::string name;
    std::string data;            // stored without compression
    std::uint32_t listed;        // the unpacked size its headers give
    std::string extra = {};      // the directory entry's extra field
    unsigned madeBy = 20;        // "version made by": the host in the high byte, 0 = DOS
    std::uint32_t external = 0;  // external attributes: a Unix mode in the high 16 bits
    unsigned flags = 0;          // bit 11: the name is UTF-8
};
struct ZipLayout {
    std::vector<ZipEntry> entries;
    int countInEnd = -1;    // the entry count of the end record; -1: the true count
    bool zip64End = false;  // the end record's fields saturated, the real ones in ZIP64 records
    std::string comment = {};
};

// The ZIP64 extra block (id 1) holding the unpacked size.
inline std::string Zip64Extra(std::uint64_t unpacked) {
    return Le16(1) + Le16(8) + Le64(unpacked);
}

// Local headers with their data, the central directory, the end record (and, asked for, the
// ZIP64 end record and its locator in front of it). CRCs are left 0: nothing here is unpacked.
inline std::string Zip(const ZipLayout& layout) {
    std::string zip, directory;
    for (const ZipEntry& e : layout.entries) {
        const std::uint32_t offset = static_cast<std::uint32_t>(zip.size());
        const std::string common = Le16(20) + Le16(e.flags) + Le16(0) + Le16(0) + Le16(0) +
                                   Le32(0) + Le32(static_cast<std::uint32_t>(e.data.size())) +
                                   Le32(e.listed) + Le16(static_cast<unsigned>(e.name.size()));
        zip += "PK\x03\x04" + common + Le16(0) + e.name + e.data;
        directory += "PK\x01\x02" + Le16(e.madeBy) + common +
                     Le16(static_cast<unsigned>(e.extra.size())) + Le16(0) + Le16(0) + Le16(0) +
                     Le32(e.external) + Le32(offset) + e.name + e.extra;
    }
    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    const unsigned count = layout.countInEnd >= 0 ? static_cast<unsigned>(layout.countInEnd)
                                                  : static_cast<unsigned>(layout.entries.size());
    if (layout.zip64End) {
        const std::uint64_t record = zip.size();
        zip += "PK\x06\x06" + Le64(44) + Le16(45) + Le16(45) + Le32(0) + Le32(0) + Le64(count) +
               Le64(count) + Le64(directory.size()) + Le64(directoryOffset);
        zip += "PK\x06\x07" + Le32(0) + Le64(record) + Le32(1);
        zip += "PK\x05\x06" + Le16(0) + Le16(0) + Le16(0xFFFF) + Le16(0xFFFF) + Le32(0xFFFFFFFF) +
               Le32(0xFFFFFFFF);
    } else {
        zip += "PK\x05\x06" + Le16(0) + Le16(0) + Le16(count) + Le16(count) +
               Le32(static_cast<std::uint32_t>(directory.size())) + Le32(directoryOffset);
    }
    return zip + Le16(static_cast<unsigned>(layout.comment.size())) + layout.comment;
}

// The drawing reader's bound: 256 MiB.
inline constexpr std::uint32_t kBound = 256u << 20;

// The CRC-32 of ZIP archives (reflected polynomial 0xEDB88320).
inline std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The extra block 0x7075 that gives the entry named `name` the UTF-8 name `unicode` instead.
inline std::string UnicodeNameExtra(const std::string& name, const std::string& unicode) {
    return Le16(0x7075) + Le16(static_cast<unsigned>(5 + unicode.size())) + "\x01" +
           Le32(Crc32(name)) + unicode;
}

inline constexpr unsigned kUnixHost = 0x0314;  // host 3, version 2.0
inline constexpr std::uint32_t kSymlinkMode = 0120777u << 16;
inline const std::string kCp932Circuit = "\x89\xF1\x98\x48";  // "回路"

using EWhy = ZipUnsafeEntry::EWhy;

inline ZipEntry Named(std::string name) {
    return {std::move(name), "x", 1};
}

// The names of the entries of an archive's directory, in their order (an archive the archiver
// made: read as far as it holds, no further).
inline std::vector<std::string> ZipNames(std::string_view zip) {
    const auto byte = [&zip](std::size_t at) -> std::size_t {
        return at < zip.size() ? static_cast<unsigned char>(zip[at]) : 0;
    };
    const auto le16 = [&byte](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
    const auto le32 = [&](std::size_t at) { return le16(at) | (le16(at + 2) << 16); };
    std::vector<std::string> names;
    const std::size_t end = zip.rfind(std::string_view("PK\x05\x06", 4));
    if (end == std::string_view::npos) return names;
    std::size_t at = le32(end + 16);
    for (std::size_t count = le16(end + 10); count > 0; --count) {
        if (at + 46 > zip.size() || zip.substr(at, 4) != std::string_view("PK\x01\x02", 4)) break;
        const std::size_t name = le16(at + 28);
        if (at + 46 + name > zip.size()) break;
        names.emplace_back(zip.substr(at + 46, name));
        at += 46 + name + le16(at + 30) + le16(at + 32);
    }
    return names;
}

}  // namespace smalltools::archivetest
