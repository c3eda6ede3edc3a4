// A text file written piece by piece in Windows text mode: every "\n" goes out as CR LF. The
// bytes are gathered and written in large blocks, so a long report costs about its size, however
// many pieces it is written in.
#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

class CTextFileWriter {
public:
    enum class EMode { Rewrite, Append };

    // Opens (creating when missing) `path`, a file-system path. A file that cannot be opened
    // takes no text: IsOpen() is false and Write() does nothing.
    CTextFileWriter(const std::string& path, EMode mode);
    // Writes what is left and closes the file; a failure here is not reported (use Close()).
    ~CTextFileWriter();
    CTextFileWriter(const CTextFileWriter&) = delete;
    CTextFileWriter& operator=(const CTextFileWriter&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    void Write(std::string_view text);
    // Writes what is left and closes. False when the file could not be opened or a write failed.
    [[nodiscard]] bool Close();

private:
    void Flush();

    int m_fd = -1;
    bool m_failed = false;
    std::string m_buffer;
};

}  // namespace platform::fs
