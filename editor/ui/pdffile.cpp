#include "editor/ui/pdffile.h"

#include <sys/stat.h>

namespace {

// The PDF writer hands over a few bytes at a time: they reach the temporary in blocks.
constexpr std::size_t kBlockSize = 64 * 1024;

// True when `path` names something that exists and is no regular file (a link counts as what
// it points to).
bool IsNoRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

CPdfFile::CPdfFile(const std::string& path) {
    if (path.empty() || IsNoRegularFile(path)) return;
    m_file.emplace(path);
    if (m_file->IsOpen()) open(QIODevice::WriteOnly);
}

CPdfFile::~CPdfFile() = default;

qint64 CPdfFile::readData(char*, qint64) {
    return -1;
}

qint64 CPdfFile::writeData(const char* data, qint64 size) {
    if (m_bFailed || size < 0) return -1;
    m_buffer.append(data, static_cast<std::size_t>(size));
    if (m_buffer.size() >= kBlockSize && !Flush()) return -1;
    return size;
}

bool CPdfFile::Flush() {
    if (!m_bFailed && !m_buffer.empty() && !m_file->Write(m_buffer)) m_bFailed = true;
    m_buffer.clear();
    return !m_bFailed;
}

bool CPdfFile::Commit() {
    if (!isOpen()) return false;
    const bool flushed = Flush();
    close();
    // Renamed without waiting for the disk, as the net outputs are: a stop of the program at
    // any moment still leaves the old file or the new one.
    return flushed && m_file->Commit(false);
}
