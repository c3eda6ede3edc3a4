#include "editor/ui/pdffile.h"

namespace {

// The PDF writer hands over a few bytes at a time: they reach the temporary in blocks.
constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

CPdfFile::CPdfFile(const std::string& path) {
    if (path.empty()) return;
    // A name given in the print dialog or on the command line; the whole-file writer refuses a
    // target that is no regular file.
    m_file.emplace(path, platform::fs::EWriteName::Given);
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
