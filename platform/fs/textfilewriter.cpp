/*
 * Gathers text in a buffer that turns each "\n" into CR LF and writes it out whenever the buffer
 * reaches 64 KiB. A rewrite goes through a CWholeFileWrite temporary that Close() commits. An
 * append opens the link-resolved target with O_APPEND. Only the first failure's errno is kept, and
 * Close() runs its work once, also from the destructor.
 */
#include "platform/fs/textfilewriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/wholefile.h"

namespace platform::fs {

namespace {

constexpr std::size_t kBlock = 1 << 16;

}  // namespace

CTextFileWriter::CTextFileWriter(const std::string& path, EMode mode) : m_path(path) {
    if (mode == EMode::Rewrite) {
        m_whole = std::make_unique<CWholeFileWrite>(path);
        if (!m_whole->IsOpen()) Failed(m_whole->Error());
    } else {
        // Added to where the name's links lead, as a rewrite goes.
        const CWriteTarget target = FindWriteTarget(path, EWriteName::Own);
        // errno is set before any open, so a refused target reports ELOOP for a link loop and
        // EINVAL otherwise, while a failed open leaves its own errno.
        errno = target.fault == ETargetFault::Loop ? ELOOP : EINVAL;
        if (target.fault == ETargetFault::None) m_fd = detail::OpenForWrite(target.path, O_APPEND);
        if (m_fd < 0) Failed(errno);
    }
    if (!m_failed) m_buffer.reserve(kBlock + kBlock / 8);
}

CTextFileWriter::~CTextFileWriter() {
    (void)Close();
}

bool CTextFileWriter::IsOpen() const {
    return !m_closed && (m_whole ? m_whole->IsOpen() : m_fd >= 0);
}

void CTextFileWriter::Write(std::string_view text) {
    if (!IsOpen()) return;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t nl = text.find('\n', at);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        m_buffer.append(text.substr(at, end - at));
        if (nl != std::string_view::npos) m_buffer += "\r\n";
        // Text after the last newline stays buffered until the next Write or Close.
        at = end + (nl != std::string_view::npos ? 1 : 0);
        if (m_buffer.size() >= kBlock) Flush();
    }
}

void CTextFileWriter::Flush() {
    if (!m_failed && !m_buffer.empty()) {
        const bool ok =
            m_whole ? m_whole->Write(m_buffer) : detail::WriteAll(m_fd, m_path, m_buffer);
        if (!ok) Failed(m_whole ? m_whole->Error() : errno);
    }
    // The buffer is cleared even after a failure, so later text is dropped rather than piling up.
    m_buffer.clear();
}

bool CTextFileWriter::Close() {
    if (m_closed) return !m_failed;
    m_closed = true;
    Flush();
    if (m_whole) {
        if (!m_whole->Commit(false)) Failed(m_whole->Error());
        m_whole.reset();
    } else if (m_fd >= 0) {
        if (::close(m_fd) != 0) Failed(errno);
        m_fd = -1;
    }
    return !m_failed;
}

void CTextFileWriter::Failed(int error) {
    // A failure with errno 0 still records EIO, so Error() is never 0 after a failure.
    if (!m_failed) m_error = error ? error : EIO;
    m_failed = true;
}

}  // namespace platform::fs
