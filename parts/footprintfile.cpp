/*
 * Parses the fixed-width footprint records of the program folder's vector-pattern file and keeps
 * the parsed list in a function-static cache. ParseFootprints cuts each record into its eight
 * fields and converts the numeric ones with RowNumber. CurrentFootprints stats the file on every
 * call and parses it again only when the path, presence, inode, size or nanosecond modification
 * time differ from the cached ones.
 */
#include "parts/footprintfile.h"

#include <sys/stat.h>

#include "drawing/partlibtable.h"
#include "parts/refnumbertables.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace {

// The widths add up to 51, kFootprintRecordSize, so each field's offset is the sum of the widths
// before it.
constexpr std::size_t kFieldWidths[8] = {5, 11, 6, 5, 6, 6, 6, 6};
// The library load writes far less; a larger file is not read.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// A field without a blank is kept whole.
std::string_view UpToBlank(std::string_view field) {
    return field.substr(0, field.find(' '));
}

}  // namespace

std::vector<FootprintElement> ParseFootprints(std::string_view bytes) {
    std::vector<FootprintElement> elements;
    // Only whole records are read: 103 bytes give two records, and the last byte is ignored.
    for (std::size_t at = 0; at + kFootprintRecordSize <= bytes.size();
         at += kFootprintRecordSize) {
        std::string_view fields[8];
        std::size_t pos = at;
        for (int i = 0; i < 8; ++i) {
            fields[i] = UpToBlank(bytes.substr(pos, kFieldWidths[i]));
            pos += kFieldWidths[i];
        }
        FootprintElement e;
        // Field 0 is skipped.
        e.m_strPattern = std::string(fields[1]);
        e.m_strType = std::string(fields[2]);
        e.m_nGroup = RowNumber(fields[3]);
        e.m_nX1 = RowNumber(fields[4]);
        e.m_nY1 = RowNumber(fields[5]);
        e.m_nX2 = RowNumber(fields[6]);
        e.m_nY2 = RowNumber(fields[7]);
        elements.push_back(std::move(e));
    }
    return elements;
}

// The returned reference points into the static cache; it stays valid, but its contents change at
// the next call that sees a changed file.
const std::vector<FootprintElement>& CurrentFootprints() {
    struct Cache {
        std::string path;
        bool present = false;
        ino_t inode = 0;
        off_t size = 0;
        timespec mtime{};
        std::vector<FootprintElement> elements;
    };
    static Cache cache;
    const std::string path = platform::fs::InProgramFolder(kVectorPatternFile);
    struct stat st {};
    const bool present = ::stat(path.c_str(), &st) == 0;
    if (path == cache.path && present == cache.present &&
        (!present ||
         (st.st_ino == cache.inode && st.st_size == cache.size &&
          st.st_mtim.tv_sec == cache.mtime.tv_sec && st.st_mtim.tv_nsec == cache.mtime.tv_nsec)))
        return cache.elements;
    cache.path = path;
    cache.present = present;
    cache.inode = present ? st.st_ino : 0;
    cache.size = present ? st.st_size : 0;
    cache.mtime = present ? st.st_mtim : timespec{};
    // Cleared before reading, so a file that is missing, or that ReadFile does not return, leaves
    // an empty list rather than the previous one.
    cache.elements.clear();
    if (present) {
        if (std::optional<std::string> bytes = platform::fs::ReadFile(path, kMaxFileBytes))
            cache.elements = ParseFootprints(*bytes);
    }
    return cache.elements;
}
