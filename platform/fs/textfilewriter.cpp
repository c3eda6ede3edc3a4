#include "platform/fs/textfilewriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::fs {

namespace {

constexpr std::size_t kBlock = 1 << 16;

}  // namespace

CTextFileWriter::CTextFileWriter(const std::string& path, EMode mode) {
    const int flags = mode == EMode::Append ? O_APPEND : O_TRUNC;
    m_fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    m_failed = m_fd < 0;
    if (m_fd >= 0) m_buffer.reserve(kBlock + kBlock / 8);
}

CTextFileWriter::~CTextFileWriter() {
    (void)Close();
}

void CTextFileWriter::Write(std::string_view text) {
    if (m_fd < 0) return;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t nl = text.find('\n', at);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        m_buffer.append(text.substr(at, end - at));
        if (nl != std::string_view::npos) m_buffer += "\r\n";
        at = end + (nl != std::string_view::npos ? 1 : 0);
        if (m_buffer.size() >= kBlock) Flush();
    }
}

void CTextFileWriter::Flush() {
    const char* p = m_buffer.data();
    std::size_t left = m_buffer.size();
    while (left > 0 && !m_failed) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_failed = true;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    m_buffer.clear();
}

bool CTextFileWriter::Close() {
    if (m_fd < 0) return !m_failed;
    Flush();
    if (::close(m_fd) != 0) m_failed = true;
    m_fd = -1;
    return !m_failed;
}

}  // namespace platform::fs
