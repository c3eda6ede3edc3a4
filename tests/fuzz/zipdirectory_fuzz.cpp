// The bounded reader of a ZIP archive's central directory, which `uncompress` runs on an
// archive before the archiver unpacks it. Besides never reading outside the archive:
// - the summary's size and the size alone agree;
// - the unpacked size is bounded by what the archive's own entry records can list: the sum,
//   over every "PK\1\2" in the archive (directory or not), of its unpacked size, or of the
//   largest value of its ZIP64 blocks when that size is saturated;
// - a reported unsafe entry is one: some entry record of the archive gives that name (its own
//   name, or the UTF-8 name of a 0x7075 block, shown as the reader shows it) and the name is
//   unsafe for the reason given, or the record's mode is a symbolic link.
// These checks look at the entry records wherever they stand, never through the end record.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libstore/byteview.h"
#include "platform/text/cp932.h"
#include "smalltools/archive/zipdirectory.h"
#include "tests/fuzz/fuzzsupport.h"

namespace {

using smalltools::ZipUnsafeEntry;

constexpr std::string_view kEntrySignature("PK\x01\x02", 4);
constexpr std::size_t kEntryBytes = 46;
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return b > kMax - a ? kMax : a + b;
}

// One entry record found by its signature: its fields as far as they lie inside the archive.
struct EntryRecord {
    std::size_t at = 0;
    std::uint32_t unpacked = 0;
    std::uint16_t flags = 0;
    std::uint32_t mode = 0;  // the high 16 bits of the external attributes
    std::string_view name;   // empty when it runs past the archive
    // Blocks of the extra field that lie inside the archive: id and data.
    std::vector<std::pair<unsigned, std::string_view>> extra;
};

std::vector<EntryRecord> EntryRecords(std::string_view archive) {
    const CByteView zip(archive);
    std::vector<EntryRecord> records;
    for (std::size_t at = archive.find(kEntrySignature); at != std::string_view::npos;
         at = archive.find(kEntrySignature, at + 1)) {
        if (!zip.Has(at, kEntryBytes)) break;
        EntryRecord r;
        r.at = at;
        r.flags = zip.U16(at + 8);
        r.unpacked = zip.U32(at + 24);
        r.mode = zip.U32(at + 38) >> 16;
        const std::size_t nameBytes = zip.U16(at + 28);
        if (zip.Has(at + kEntryBytes, nameBytes)) r.name = zip.Bytes(at + kEntryBytes, nameBytes);
        std::size_t block = at + kEntryBytes + nameBytes;
        const std::size_t end = block + zip.U16(at + 30);
        while (end - block >= 4 && zip.Has(block, 4)) {
            const std::size_t size = zip.U16(block + 2);
            if (size > end - block - 4 || !zip.Has(block + 4, size)) break;
            r.extra.emplace_back(zip.U16(block), zip.Bytes(block + 4, size));
            block += 4 + size;
        }
        records.push_back(r);
    }
    return records;
}

// The most unpacked bytes the entry records of the archive can list together.
std::uint64_t ListableBytes(const std::vector<EntryRecord>& records) {
    std::uint64_t total = 0;
    for (const EntryRecord& r : records) {
        std::uint64_t most = r.unpacked;
        if (r.unpacked == 0xFFFFFFFF) {
            for (const auto& [id, data] : r.extra) {
                if (id != 0x0001 || data.size() < 8) continue;
                const CByteView block(data);
                const std::uint64_t value = block.U32(0) | static_cast<std::uint64_t>(block.U32(4))
                                                               << 32;
                if (value > most) most = value;
            }
        }
        total = SaturatingAdd(total, most);
    }
    return total;
}

// The name for a message: UTF-8, control characters as "?".
std::string Shown(std::string utf8) {
    for (char& c : utf8)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return utf8;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\' || c == '\0';
}

bool IsAbsolute(std::string_view name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return true;
    const char c = name.size() >= 2 ? name[0] : '\0';
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && name[1] == ':';
}

bool ClimbsOut(std::string_view name) {
    std::string component;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || IsSeparator(name[i])) {
            if (component == "..") return true;
            component.clear();
        } else {
            component += name[i];
        }
    }
    return false;
}

bool IsUnsafeFor(ZipUnsafeEntry::EWhy why, std::string_view name) {
    switch (why) {
        case ZipUnsafeEntry::EWhy::Absolute:
            return IsAbsolute(name);
        case ZipUnsafeEntry::EWhy::ParentFolder:
            return ClimbsOut(name);
        case ZipUnsafeEntry::EWhy::Link:
            return false;
    }
    return false;
}

// True when some entry record of the archive makes `unsafe` true.
bool IsReallyUnsafe(const ZipUnsafeEntry& unsafe, const std::vector<EntryRecord>& records) {
    for (const EntryRecord& r : records) {
        const bool utf8 = (r.flags & 0x0800) != 0;
        const std::string ownName =
            Shown(utf8 ? std::string(r.name) : platform::text::Cp932ToUtf8(r.name));
        if (ownName == unsafe.name) {
            if (unsafe.why == ZipUnsafeEntry::EWhy::Link && (r.mode & 0170000) == 0120000)
                return true;
            if (IsUnsafeFor(unsafe.why, r.name)) return true;
        }
        for (const auto& [id, data] : r.extra) {
            if (id != 0x7075 || data.size() < 5) continue;
            const std::string_view unicode = data.substr(5);
            if (Shown(std::string(unicode)) == unsafe.name && IsUnsafeFor(unsafe.why, unicode))
                return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view archive = fuzz::AsText({data, size});
    const std::optional<smalltools::ZipDirectorySummary> summary =
        smalltools::ReadZipDirectory(archive);
    const std::optional<std::uint64_t> listed = smalltools::ListedUnpackedSize(archive);
    if (summary.has_value() != listed.has_value() || (summary && summary->unpackedBytes != *listed))
        fuzz::Fail("the listed size and the directory's summary disagree");
    if (!summary) return 0;

    const std::vector<EntryRecord> records = EntryRecords(archive);
    if (summary->unpackedBytes > ListableBytes(records))
        fuzz::Fail("the unpacked size is more than the archive's entries list");
    if (summary->unsafe && !IsReallyUnsafe(*summary->unsafe, records))
        fuzz::Fail("an entry reported unsafe (" + summary->unsafe->name + ") is not");
    return 0;
}
