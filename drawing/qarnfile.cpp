/*
 * Holds a drawing stream as a byte buffer with a read position: writes append to it, reads move
 * through it, and Flush replaces the named file with the whole buffer.
 */
#include "drawing/qarnfile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/fs/files.h"

std::optional<CQarnFile> CQarnFile::ReadWholeFile(const std::string& path) {
    std::optional<std::string> bytes = platform::fs::ReadFile(path, kMaxFileBytes);
    if (!bytes) return std::nullopt;
    return CQarnFile(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), path);
}

bool CQarnFile::Write(std::span<const std::uint8_t> bytes) {
    m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
    return true;
}

bool CQarnFile::Read(std::span<std::uint8_t> bytes) {
    // The min keeps the remaining count from wrapping when the position is past the end; a short
    // read fails and leaves the position unchanged.
    if (bytes.size() > m_Bytes.size() - std::min(m_nPos, m_Bytes.size())) return false;
    if (!bytes.empty()) std::memcpy(bytes.data(), m_Bytes.data() + m_nPos, bytes.size());
    m_nPos += bytes.size();
    return true;
}

bool CQarnFile::ReadByte(std::uint8_t& byte) {
    return Read(std::span<std::uint8_t>(&byte, 1));
}

bool CQarnFile::Flush() const {
    // A stream without a file name stays in memory, and flushing it succeeds.
    if (m_strFileName.empty()) return true;
    return platform::fs::ReplaceFile(
        m_strFileName,
        std::string_view(reinterpret_cast<const char*>(m_Bytes.data()), m_Bytes.size()),
        m_writeName);
}

bool CQarnFile::NoteLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) return false;
    const auto used = m_nLayerUsed.begin() + m_nLayerUsedCount;
    // Each layer is noted once. Once the array is full, new layers are dropped, but the call still
    // returns true.
    if (std::find(m_nLayerUsed.begin(), used, layer) == used &&
        m_nLayerUsedCount < m_nLayerUsed.size())
        m_nLayerUsed[m_nLayerUsedCount++] = layer;
    return true;
}
