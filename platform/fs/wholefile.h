// A file written whole or not at all. The bytes go to a temporary file beside the target
// (".tebrix-save-XXXXXX" in the target's folder), which `Commit` renames over the target in one
// step: a reader, or a program stopped at any moment, sees the old file or the new one, never a
// part. A temporary that is never committed is removed.
//
// While it is written, the temporary carries an advisory lock. A temporary without one was left
// by a program that stopped between its write and its rename; every new whole-file write
// removes such stale temporaries of its folder first (only names of exactly that pattern).
#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

class CWholeFileWrite {
public:
    // Creates the temporary beside `target`; IsOpen() is false when that fails.
    explicit CWholeFileWrite(const std::string& target);
    // Removes the temporary unless it was committed.
    ~CWholeFileWrite();
    CWholeFileWrite(const CWholeFileWrite&) = delete;
    CWholeFileWrite& operator=(const CWholeFileWrite&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Appends bytes to the temporary; false (and every later call false) on a failure.
    bool Write(std::string_view bytes);
    // Completes the temporary without putting it in place: with `sync` its bytes are flushed to
    // the disk, then it is closed (IsOpen() is false from here on). False when anything failed
    // so far; Commit then fails too. For files that go in place together: each is finished
    // before the first is committed, so that a commit has only its rename left to do.
    [[nodiscard]] bool Finish(bool sync);
    // Puts the written bytes in place under the target's name (finishing the temporary first
    // when Finish was not called; `sync` as there). False when anything failed: the target is
    // then as it was before.
    [[nodiscard]] bool Commit(bool sync);

private:
    void Discard();

    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    int m_lockFd = -1;
    bool m_failed = false;
    bool m_finished = false;
};

// Removes the temporaries of whole-file writes that a stopped program left in `folder` (a
// folder path, with or without its closing "/"). Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder);

namespace detail {
// Writes all bytes to `fd`, asking the fault plan for `path` first. False on a failure.
bool WriteAll(int fd, const std::string& path, std::string_view bytes);
// Opens `path` for writing with `flags` (O_CREAT is added), asking the fault plan first.
int OpenForWrite(const std::string& path, int flags);
}  // namespace detail

}  // namespace platform::fs
