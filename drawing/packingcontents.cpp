/*
 * Walks the packing folder once into a list of folders and regular files with their stat data, and
 * derives the room and archive sizes from that list. Of takes the editor's drawing first, then
 * Walk recurses, keeping a stack of the device and inode of each folder it is inside, so that a
 * link back to one of them is skipped. TakeFile enforces the entry and byte caps, and a fault
 * stops the walk at once.
 */
#include "drawing/packingcontents.h"

#include <dirent.h>

#include <algorithm>

#include "drawing/qarnfile.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"

namespace fs = platform::fs;

namespace {

// A ZIP entry's local header and directory entry without their names, and the end record.
constexpr std::uint64_t kLocalHeader = 30;
constexpr std::uint64_t kDirectoryEntry = 46;
constexpr std::uint64_t kEndRecord = 22;
// An entry's two headers and the extra fields the archiver gives them, with room to spare.
constexpr std::uint64_t kMostEntryHeaders = 256;

// Rounds up to whole blocks; a block of 0 or 1 counts bytes as they are. For example, 5000 bytes
// in 4096-byte blocks gives (5000 + 4095) / 4096 * 4096 = 8192.
std::uint64_t InBlocks(std::uint64_t bytes, std::uint64_t block) {
    if (block <= 1) return bytes;
    return (bytes + block - 1) / block * block;
}

}  // namespace

std::uint64_t CPackingContents::MostBytes() {
    return CQarnFile::kMaxFileBytes;
}

CPackingContents CPackingContents::Of(const std::string& folder,
                                      std::optional<std::uint64_t> drawingBytes) {
    CPackingContents contents;
    const std::string drawing = fs::FileName(kPackingDrawing);
    if (drawingBytes) {
        // A made-up stat of a regular file of the given size stands for the drawing, so it is
        // capped and measured like any other file.
        struct stat st {};
        st.st_mode = S_IFREG | 0644;
        st.st_size = static_cast<off_t>(*drawingBytes);
        if (!contents.TakeFile(drawing, st)) return contents;
        // The editor makes the folder where it is missing.
        if (!fs::IsFolder(folder)) return contents;
    }
    contents.Walk(folder, "", 0, drawingBytes);
    return contents;
}

void CPackingContents::Walk(const std::string& from, const std::string& below, int depth,
                            std::optional<std::uint64_t> drawingBytes) {
    struct stat self;
    DIR* listed = ::opendir(from.c_str());
    if (!listed || ::fstat(::dirfd(listed), &self) != 0) {
        if (listed) ::closedir(listed);
        m_fault = EFault::Unreadable;
        m_faultPath = from;
        return;
    }
    ::closedir(listed);
    m_open.push_back({self.st_dev, self.st_ino});
    for (const std::string& name : fs::ListFolder(from)) {
        if (fs::IsWriterTemporary(name)) continue;
        // The drawing the editor is about to write is taken already.
        if (depth == 0 && drawingBytes && name == fs::FileName(kPackingDrawing)) continue;
        struct stat st;
        // stat follows links, so a link that leads nowhere fails here and is left out.
        if (::stat((from + name).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // A folder already on the stack is a link back up the path; going into it would loop,
            // so it is skipped.
            if (std::find(m_open.begin(), m_open.end(), CFolderId{st.st_dev, st.st_ino}) !=
                m_open.end())
                continue;
            if (depth >= kMostDepth || m_entries.size() >= kMostEntries) {
                m_fault = EFault::TooMuch;
                return;
            }
            m_entries.push_back({below + name, true, st});
            Walk(from + name + "/", below + name + "/", depth + 1, drawingBytes);
            if (m_fault != EFault::None) return;
        } else if (S_ISREG(st.st_mode) && !TakeFile(below + name, st)) {
            return;
        }
    }
    m_open.pop_back();
}

bool CPackingContents::TakeFile(const std::string& name, const struct stat& st) {
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    // The test is written as a subtraction so that the sum cannot overflow; m_bytes stays within
    // MostBytes() because every file taken has passed this test.
    if (m_entries.size() >= kMostEntries || size > MostBytes() - m_bytes) {
        m_fault = EFault::TooMuch;
        return false;
    }
    m_entries.push_back({name, false, st});
    m_bytes += size;
    return true;
}

std::uint64_t CPackingContents::LeastRoom(std::uint64_t block) const {
    std::uint64_t room = InBlocks(LeastArchiveBytes(), block);
    for (const CEntry& entry : m_entries)
        if (!entry.folder) room += InBlocks(static_cast<std::uint64_t>(entry.st.st_size), block);
    return room;
}

std::uint64_t CPackingContents::LeastArchiveBytes() const {
    std::uint64_t bytes = kEndRecord;
    for (const CEntry& entry : m_entries)
        if (!entry.folder) bytes += kLocalHeader + kDirectoryEntry + 2 * entry.name.size();
    return bytes;
}

std::uint64_t CPackingContents::MostArchiveBytes() const {
    std::uint64_t names = 0;
    for (const CEntry& entry : m_entries) names += entry.name.size() + (entry.folder ? 1 : 0);
    // For 1,048,576 file bytes and one 5-character file: 1,048,576 + 1,024 + 256 + 10 + 4,096 =
    // 1,053,962.
    return m_bytes + m_bytes / 1024 + m_entries.size() * kMostEntryHeaders + 2 * names + 4096;
}
