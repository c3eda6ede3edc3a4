#include "smalltools/archive/zipdirectory.h"

#include <limits>

#include "libstore/byteview.h"
#include "platform/text/cp932.h"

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
constexpr unsigned kUnicodeNameExtraId = 0x7075;
// Version byte and CRC of the name before the UTF-8 name of block 0x7075.
constexpr std::size_t kUnicodeNameHeadBytes = 5;
constexpr unsigned kUtf8NameFlag = 0x0800;
constexpr std::uint32_t kSaturated32 = 0xFFFFFFFF;
constexpr std::uint32_t kFileTypeMask = 0170000;
constexpr std::uint32_t kSymlinkType = 0120000;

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

// Calls `visit(id, at, length)` for each block of the extra field at [at, at + length) until
// it returns true; stops at a block that runs past the field.
template <typename Visit>
void ForEachExtraBlock(const CByteView& zip, std::size_t at, std::size_t length, Visit visit) {
    const std::size_t end = at + length;
    while (end - at >= 4) {
        const unsigned id = zip.U16(at);
        const std::size_t size = zip.U16(at + 2);
        if (size > end - at - 4) return;
        if (visit(id, at + 4, size)) return;
        at += 4 + size;
    }
}

// The 64-bit unpacked size of the ZIP64 extra block among the extra fields at [at, at + length).
std::optional<std::uint64_t> Zip64UnpackedSize(const CByteView& zip, std::size_t at,
                                               std::size_t length) {
    std::optional<std::uint64_t> found;
    ForEachExtraBlock(zip, at, length, [&](unsigned id, std::size_t data, std::size_t size) {
        std::uint64_t value = 0;
        if (id == kZip64ExtraId && size >= 8 && U64(zip, data, value)) found = value;
        return found.has_value();
    });
    return found;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\' || c == '\0';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Why the name `name` would leave the folder it is unpacked into, if it would.
std::optional<ZipUnsafeEntry::EWhy> UnsafeName(std::string_view name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return ZipUnsafeEntry::EWhy::Absolute;
    if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':')
        return ZipUnsafeEntry::EWhy::Absolute;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsSeparator(name[i])) continue;
        if (name.substr(start, i - start) == "..") return ZipUnsafeEntry::EWhy::ParentFolder;
        start = i + 1;
    }
    return std::nullopt;
}

// A name in UTF-8 for a message, its control characters shown as "?".
std::string Shown(std::string utf8) {
    for (char& c : utf8)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return utf8;
}

// The first reason the directory entry at `at` (which lies inside the archive whole, with its
// name at `name` and its extra field at `extra`) is unsafe.
std::optional<ZipUnsafeEntry> UnsafeEntry(const CByteView& zip, std::size_t at,
                                          std::string_view name, std::size_t extra,
                                          std::size_t extraBytes) {
    const bool utf8 = (zip.U16(at + 8) & kUtf8NameFlag) != 0;
    auto shownName = [&] {
        return Shown(utf8 ? std::string(name) : platform::text::Cp932ToUtf8(name));
    };
    if (const auto why = UnsafeName(name)) return ZipUnsafeEntry{*why, shownName()};
    std::optional<ZipUnsafeEntry> unsafe;
    ForEachExtraBlock(zip, extra, extraBytes, [&](unsigned id, std::size_t data, std::size_t size) {
        if (id != kUnicodeNameExtraId || size < kUnicodeNameHeadBytes) return false;
        const std::string_view unicode =
            zip.Bytes(data + kUnicodeNameHeadBytes, size - kUnicodeNameHeadBytes);
        if (const auto why = UnsafeName(unicode))
            unsafe = ZipUnsafeEntry{*why, Shown(std::string(unicode))};
        return unsafe.has_value();
    });
    if (unsafe) return unsafe;
    // The mode is taken whatever host the entry names: archivers read a Unix mode there under a
    // DOS host as well.
    const std::uint32_t mode = zip.U32(at + 38) >> 16;
    if ((mode & kFileTypeMask) == kSymlinkType)
        return ZipUnsafeEntry{ZipUnsafeEntry::EWhy::Link, shownName()};
    return std::nullopt;
}

}  // namespace

std::optional<ZipDirectorySummary> ReadZipDirectory(std::string_view archive) {
    const CByteView zip(archive);
    const std::optional<std::size_t> end = FindEnd(zip);
    if (!end) return std::nullopt;
    const std::optional<Directory> directory = FindDirectory(zip, *end);
    if (!directory) return std::nullopt;
    // Every entry of the directory counts, whatever number the end record gives: an archiver
    // that reads the directory to its end unpacks them all.
    std::size_t at = static_cast<std::size_t>(directory->offset);
    const std::size_t stop = at + static_cast<std::size_t>(directory->size);
    ZipDirectorySummary summary;
    std::uint64_t& total = summary.unpackedBytes;
    while (at < stop) {
        if (stop - at < kEntryBytes || zip.U32(at) != kEntrySignature) return std::nullopt;
        const std::size_t nameBytes = zip.U16(at + 28);
        const std::size_t extra = at + kEntryBytes + nameBytes;
        const std::size_t extraBytes = zip.U16(at + 30);
        const std::size_t next = extra + extraBytes + zip.U16(at + 32);
        if (next > stop) return std::nullopt;
        std::uint64_t size = zip.U32(at + 24);
        if (size == kSaturated32) size = Zip64UnpackedSize(zip, extra, extraBytes).value_or(size);
        total = size > std::numeric_limits<std::uint64_t>::max() - total
                    ? std::numeric_limits<std::uint64_t>::max()
                    : total + size;
        if (!summary.unsafe) {
            summary.unsafe =
                UnsafeEntry(zip, at, zip.Bytes(at + kEntryBytes, nameBytes), extra, extraBytes);
        }
        at = next;
    }
    return summary;
}

std::optional<std::uint64_t> ListedUnpackedSize(std::string_view archive) {
    const std::optional<ZipDirectorySummary> summary = ReadZipDirectory(archive);
    if (!summary) return std::nullopt;
    return summary->unpackedBytes;
}

}  // namespace smalltools
