// A text file written piece by piece in Windows text mode: every "\n" goes out as CR LF. The
// bytes are gathered and written in large blocks, so a long report costs about its size, however
// many pieces it is written in.
//
// A rewritten file is written whole or not at all: the pieces go to a temporary file that
// Close() puts in place (platform/fs/wholefile.h); until then the old file stays as it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::fs {

class CWholeFileWrite;

class CTextFileWriter {
public:
    enum class EMode { Rewrite, Append };

    // Opens `path`, a file-system path: Rewrite starts a new file that replaces it at Close();
    // Append adds to it (creating it when missing). A file that cannot be opened takes no text:
    // IsOpen() is false and Write() does nothing.
    CTextFileWriter(const std::string& path, EMode mode);
    // Closes as Close() does; a failure here is not reported (use Close()).
    ~CTextFileWriter();
    CTextFileWriter(const CTextFileWriter&) = delete;
    CTextFileWriter& operator=(const CTextFileWriter&) = delete;

    bool IsOpen() const;
    void Write(std::string_view text);
    // Writes what is left and closes; a rewritten file is then put in place. False when the
    // file could not be opened or a write failed (a rewritten file is then left as it was).
    [[nodiscard]] bool Close();
    // The error (errno) of the first step that failed: the open, a write, the rename or the
    // close; 0 while none has. For the reason a message gives (filemessages.h).
    int Error() const { return m_error; }

private:
    void Flush();
    void Failed(int error);

    std::string m_path;
    std::unique_ptr<CWholeFileWrite> m_whole;  // Rewrite
    int m_fd = -1;                             // Append
    bool m_failed = false;
    int m_error = 0;
    bool m_closed = false;
    std::string m_buffer;
};

}  // namespace platform::fs
