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
//   comment, whose lengths stand at 28, 30 and 32; the unpacked size at 24 (32 bits), or, when
//   that is 0xFFFFFFFF, the first 64-bit value of the ZIP64 extra block (id 0x0001).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace smalltools {

// The sum of the unpacked sizes that the central directory lists for all its entries (held at
// the largest 64-bit value rather than wrapping). nullopt when the archive has no readable
// directory: no end record, or a directory or entry that does not lie inside the archive.
std::optional<std::uint64_t> ListedUnpackedSize(std::string_view archive);

}  // namespace smalltools
