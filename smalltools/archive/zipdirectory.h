// What a ZIP archive's central directory lists, read with bounds, so that a compressed drawing
// can be judged before the archiver unpacks it.
//
// Layout read (little-endian; offsets from the start of the archive):
// - end record "PK\5\6", 22 bytes plus a comment of at most 65,535 bytes, the last thing in the
//   archive: at 10 the number of entries (16 bits), at 12 the directory's size, at 16 its offset
//   (32 bits each), at 20 the comment's length;
// - when one of those three fields is saturated (0xFFFF, 0xFFFFFFFF), the ZIP64 locator
//   "PK\6\7" (20 bytes) right before the end record gives at 8 the offset of the ZIP64 end
//   record "PK\6\6" (56 bytes), which holds the directory's size at 40 and its offset at 48
//   (64 bits each);
// - the directory: one entry "PK\1\2" after the other, 46 bytes plus name, extra field and
//   comment, whose lengths stand at 28, 30 and 32; at 5 the host that made the entry, at 8 the
//   flags (bit 11: the name is UTF-8, else it is CP932), the unpacked size at 24 (32 bits), or,
//   when that is 0xFFFFFFFF, the first 64-bit value of the ZIP64 extra block (id 0x0001); at 38
//   the external attributes, whose high 16 bits hold a Unix file mode;
// - the extra field: blocks of a 16-bit id, a 16-bit length and that many bytes; the block
//   0x7075 holds a version byte, the CRC of the name and then the name again in UTF-8, which
//   archivers take in place of the name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace smalltools {

// An entry that would be unpacked outside the folder it is unpacked into, or as a link that
// later entries could be written through.
struct ZipUnsafeEntry {
    enum class EWhy {
        Absolute,      // starts with "/" or "\", or with a drive such as "C:"
        ParentFolder,  // has a component ".." (between "/", "\" or a NUL, which ends a C name)
        Link,          // its file mode (high 16 bits of the external attributes) is a symlink
    };
    EWhy why;
    // The name as the entry gives it (the UTF-8 name of block 0x7075 when that is the unsafe
    // one), in UTF-8 for a message; control characters are shown as "?".
    std::string name;
};

struct ZipDirectorySummary {
    // The sum of the unpacked sizes of all entries (held at the largest 64-bit value rather
    // than wrapping).
    std::uint64_t unpackedBytes = 0;
    // The first unsafe entry of the directory; none for an archive the packer makes.
    std::optional<ZipUnsafeEntry> unsafe;
};

// The directory's summary. nullopt when the archive has no readable directory: no end record,
// or a directory or entry that does not lie inside the archive. Both "/" and "\" count as
// separators whatever the host, as the archive may have been made on Windows; "\" is taken as
// a separator even where it is the second byte of a CP932 character, since an archiver reading
// the name byte by byte would do so.
std::optional<ZipDirectorySummary> ReadZipDirectory(std::string_view archive);

// The summary's unpacked size alone.
std::optional<std::uint64_t> ListedUnpackedSize(std::string_view archive);

}  // namespace smalltools
