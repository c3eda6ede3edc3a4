// What packing a drawing takes from the packing folder "POST" into an archive, found by one walk
// that `compress` copies from and that the room check of packing (drawing/packingcheck.h) measures,
// for `compress` and for the editor's "圧縮・保存" alike, so that both judge the same files:
//   - a regular file, by its contents, read through its links (a linked drawing is packed as the
//     drawing it leads to, never as a link entry, which the unpacking refuses);
//   - a folder, followed through a link unless it is one of the folders that hold it (which would
//     loop);
//   - nothing else: a FIFO, a socket, a device and a link that leads nowhere are left out, never
//     opened; and no file of the suite's whole-file writer (platform/fs/wholefile.h,
//     IsWriterTemporary): a temporary being written or set aside, by a job that runs or by one
//     that was killed, is never a file of the user's.
// The walk only looks: it opens no file and removes nothing (the packer sweeps each folder it
// reads as it copies). It takes at most what an archive may unpack to: 10,000 entries, folders 32
// deep, the bytes the drawing reader takes; more is refused, so that folder links that lead into
// each other many times over cannot make it endless.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CPackingContents {
public:
    struct CEntry {
        std::string name;  // below the packing folder, "/" between its folders, as archived
        bool folder = false;
        struct stat st {};  // after its links: size, permission bits and times
    };
    enum class EFault {
        None,
        Unreadable,  // a folder that cannot be listed (FaultPath names it)
        TooMuch,     // more entries, deeper folders or more bytes than an archive may unpack to
    };

    // The most entries, the deepest folders and the most bytes taken.
    static constexpr std::size_t kMostEntries = 10000;
    static constexpr int kMostDepth = 32;
    static std::uint64_t MostBytes();

    // Walks the folder `folder` (ending in "/"). With `drawingBytes`, the drawing "tmp.drw" at its
    // top is taken as a file of that many bytes, whatever is there now, also where neither it nor
    // the folder is there yet: the contents once the editor has written the drawing it packs.
    static CPackingContents Of(const std::string& folder,
                               std::optional<std::uint64_t> drawingBytes = std::nullopt);

    EFault Fault() const { return m_fault; }
    const std::string& FaultPath() const { return m_faultPath; }
    // Parents before what they hold.
    const std::vector<CEntry>& Entries() const { return m_entries; }

    // The room a packing of these contents takes at least in the job's folder on a file system
    // of blocks of `block` bytes: the copy, each file's bytes in whole blocks (as the copy writes
    // every byte, it leaves no hole), and the least archive in whole blocks. Nothing is assumed
    // of how the data compresses.
    std::uint64_t LeastRoom(std::uint64_t block) const;
    // The least bytes a ZIP archive of these files takes: for each file its local header (30
    // bytes) and its directory entry (46 bytes), each with its name, and the end record (22
    // bytes); no data at all.
    std::uint64_t LeastArchiveBytes() const;
    // The most the archive can take: each file's bytes, with a little more for data that does
    // not compress, and for each entry its name twice with room for both headers and their extra
    // fields (times, ZIP64 sizes); with room for the archive's end records.
    std::uint64_t MostArchiveBytes() const;

private:
    void Walk(const std::string& from, const std::string& below, int depth,
              std::optional<std::uint64_t> drawingBytes);
    bool TakeFile(const std::string& name, const struct stat& st);

    struct CFolderId {
        dev_t device;
        ino_t inode;
        bool operator==(const CFolderId&) const = default;
    };
    std::vector<CEntry> m_entries;
    std::vector<CFolderId> m_open;
    EFault m_fault = EFault::None;
    std::string m_faultPath;
    std::uint64_t m_bytes = 0;
};
