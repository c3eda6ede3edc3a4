/*
 * Holds clipboard contents in memory as a map from format id to bytes, with registered format
 * names mapped to stable ids.
 */
#include "platform/clipboard/clipboard.h"

namespace platform {

// Registering a known name returns its existing id. New ids follow the count of names, so the
// third distinct name gets 0xC002.
unsigned CMemoryClipboard::RegisterFormat(std::string_view name) {
    auto it = m_Names.find(name);
    if (it != m_Names.end()) return it->second;
    // Registered formats are numbered from 0xC000 on, as on the desktop of the design.
    const unsigned id = 0xC000 + static_cast<unsigned>(m_Names.size());
    m_Names.emplace(std::string(name), id);
    return id;
}

bool CMemoryClipboard::SetData(unsigned format, std::vector<std::uint8_t> data) {
    // SetData replaces every format at once; AddData below overwrites one format and keeps the
    // rest.
    m_Data.clear();
    m_Data[format] = std::move(data);
    return true;
}

void CMemoryClipboard::AddData(unsigned format, std::vector<std::uint8_t> data) {
    m_Data[format] = std::move(data);
}

bool CMemoryClipboard::IsFormatAvailable(unsigned format) const {
    return m_Data.count(format) != 0;
}

std::optional<std::vector<std::uint8_t>> CMemoryClipboard::GetData(unsigned format) const {
    auto it = m_Data.find(format);
    if (it == m_Data.end()) return std::nullopt;
    // The caller receives a copy of the stored bytes.
    return it->second;
}

}  // namespace platform
