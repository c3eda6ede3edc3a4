// A PDF file written whole or not at all, as the device of a QPdfWriter.
//
// The bytes go to a temporary file beside the target (platform/fs/wholefile.h) and reach the
// target's name only by Commit, in one rename, once every byte was written and flushed: a full
// disk, a write error or a stop at any moment leaves the file that was there before (or none),
// never a part of a PDF. A target that exists and is no regular file (a folder, a FIFO, a
// device) is refused without being opened: opening a FIFO for writing would wait for a reader.
#pragma once

#include <QIODevice>
#include <optional>
#include <string>

#include "platform/fs/wholefile.h"

class CPdfFile : public QIODevice {
public:
    // Opens the temporary for `path` (UTF-8); IsOpen() is false when the target is refused or
    // the temporary cannot be made (no such folder, no permission).
    explicit CPdfFile(const std::string& path);
    // Removes the temporary unless it was committed.
    ~CPdfFile() override;
    CPdfFile(const CPdfFile&) = delete;
    CPdfFile& operator=(const CPdfFile&) = delete;

    bool isSequential() const override { return true; }
    // Puts the written bytes in place under the target's name. False when anything failed:
    // the target is then as it was.
    [[nodiscard]] bool Commit();
    // The error (errno) of the first step that failed; 0 while none has, or for a refused target.
    int Error() const { return m_file ? m_file->Error() : 0; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Writes the buffer to the temporary; false once a write failed.
    bool Flush();

    std::optional<platform::fs::CWholeFileWrite> m_file;  // none for a refused target
    std::string m_buffer;
    bool m_bFailed = false;
};
