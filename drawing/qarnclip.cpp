#include "drawing/qarnclip.h"

namespace {

CQarnClipboard* g_pClipboard = nullptr;
unsigned g_nQarnFormat = 0;

CMemoryClipboard& BuiltIn() {
    static CMemoryClipboard clipboard;
    return clipboard;
}

}  // namespace

unsigned CMemoryClipboard::RegisterFormat(std::string_view name) {
    auto it = m_Names.find(name);
    if (it != m_Names.end()) return it->second;
    // Registered formats are numbered from 0xC000 on, as on the desktop of the design.
    const unsigned id = 0xC000 + static_cast<unsigned>(m_Names.size());
    m_Names.emplace(std::string(name), id);
    return id;
}

bool CMemoryClipboard::SetData(unsigned format, std::vector<std::uint8_t> data) {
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
    return it->second;
}

void SetQarnClipboard(CQarnClipboard* clipboard) {
    g_pClipboard = clipboard;
    g_nQarnFormat = 0;
}

CQarnClipboard& QarnClipboard() {
    return g_pClipboard ? *g_pClipboard : BuiltIn();
}

unsigned RegisterQarnClipboardFormat() {
    g_nQarnFormat = QarnClipboard().RegisterFormat(kQarnClipboardFormatName);
    return g_nQarnFormat;
}

unsigned GetQarnClipboardFormat() {
    return g_nQarnFormat ? g_nQarnFormat : RegisterQarnClipboardFormat();
}
