#include "smalltools/archive/zipdirectory.h"

#include <limits>

#include "libstore/byteview.h"

namespace smalltools {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054B50;           // "PK\5\6"
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;  // "PK\6\7"
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;      // "PK\6\6"
constexpr std::uint32_t kEntrySignature = 0x02014B50;         // "PK\1\2"
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kMaxCommentBytes = 0xFFFF;
constexpr std::size_t kZip64LocatorBytes = 20;
constexpr std::size_t kZip64EndBytes = 56;
constexpr std::size_t kEntryBytes = 46;
constexpr unsigned kZip64ExtraId = 0x0001;
constexpr std::uint32_t kSaturated32 = 0xFFFFFFFF;

bool U64(const CByteView& zip, std::uint64_t at, std::uint64_t& value) {
    std::uint32_t low = 0, high = 0;
    if (at > zip.Size() || !zip.U32(at, low) || !zip.U32(at + 4, high)) return false;
    value = static_cast<std::uint64_t>(high) << 32 | low;
    return true;
}

// The end record: the last signature from which the record and its comment fit in the archive.
std::optional<std::size_t> FindEnd(const CByteView& zip) {
    if (zip.Size() < kEndBytes) return std::nullopt;
    const std::size_t last = zip.Size() - kEndBytes;
    const std::size_t first = last > kMaxCommentBytes ? last - kMaxCommentBytes : 0;
    for (std::size_t at = last + 1; at-- > first;) {
        if (zip.U32(at) == kEndSignature && zip.U16(at + 20) <= last - at) return at;
    }
    return std::nullopt;
}

struct Directory {
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
};

std::optional<Directory> FindDirectory(const CByteView& zip, std::size_t end) {
    const unsigned entries = zip.U16(end + 10);
    Directory d{zip.U32(end + 12), zip.U32(end + 16)};
    if (entries == 0xFFFF || d.size == kSaturated32 || d.offset == kSaturated32) {
        if (end < kZip64LocatorBytes) return std::nullopt;
        const std::size_t locator = end - kZip64LocatorBytes;
        std::uint64_t record = 0;
        if (zip.U32(locator) != kZip64LocatorSignature || !U64(zip, locator + 8, record) ||
            record > zip.Size() || !zip.Has(record, kZip64EndBytes) ||
            zip.U32(record) != kZip64EndSignature || !U64(zip, record + 40, d.size) ||
            !U64(zip, record + 48, d.offset))
            return std::nullopt;
    }
    if (d.offset > zip.Size() || d.size > zip.Size() - d.offset) return std::nullopt;
    return d;
}

// The 64-bit unpacked size of the ZIP64 extra block among the extra fields at [at, at + length).
std::optional<std::uint64_t> Zip64UnpackedSize(const CByteView& zip, std::size_t at,
                                               std::size_t length) {
    const std::size_t end = at + length;
    while (end - at >= 4) {
        const unsigned id = zip.U16(at);
        const std::size_t size = zip.U16(at + 2);
        if (size > end - at - 4) return std::nullopt;
        std::uint64_t value = 0;
        if (id == kZip64ExtraId && size >= 8 && U64(zip, at + 4, value)) return value;
        at += 4 + size;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> ListedUnpackedSize(std::string_view archive) {
    const CByteView zip(archive);
    const std::optional<std::size_t> end = FindEnd(zip);
    if (!end) return std::nullopt;
    const std::optional<Directory> directory = FindDirectory(zip, *end);
    if (!directory) return std::nullopt;
    // Every entry of the directory counts, whatever number the end record gives: an archiver
    // that reads the directory to its end unpacks them all.
    std::size_t at = static_cast<std::size_t>(directory->offset);
    const std::size_t stop = at + static_cast<std::size_t>(directory->size);
    std::uint64_t total = 0;
    while (at < stop) {
        if (stop - at < kEntryBytes || zip.U32(at) != kEntrySignature) return std::nullopt;
        const std::size_t extra = at + kEntryBytes + zip.U16(at + 28);
        const std::size_t extraBytes = zip.U16(at + 30);
        const std::size_t next = extra + extraBytes + zip.U16(at + 32);
        if (next > stop) return std::nullopt;
        std::uint64_t size = zip.U32(at + 24);
        if (size == kSaturated32) size = Zip64UnpackedSize(zip, extra, extraBytes).value_or(size);
        total = size > std::numeric_limits<std::uint64_t>::max() - total
                    ? std::numeric_limits<std::uint64_t>::max()
                    : total + size;
        at = next;
    }
    return total;
}

}  // namespace smalltools
