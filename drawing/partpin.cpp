#include "drawing/partpin.h"

#include <cassert>

#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

void CPartPin::SetBlock(int n) {
    assert(m_nBlock == 0 && m_ppszNum.empty());
    if (n < 0) n = 0;
    m_nBlock = n;
    m_ppszNum.assign(static_cast<std::size_t>(n), std::nullopt);
}

void CPartPin::SetName(std::string_view text) {
    std::string name;
    name.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            if (i + 1 >= text.size()) break;  // a "\" at the very end is dropped
            // The marked character gets bit 7. A double-byte character after the mark already
            // has it on its lead byte; its trail byte is copied as it is.
            std::size_t len = platform::text::CharLength(text, i + 1);
            name += static_cast<char>(static_cast<unsigned char>(text[i + 1]) | 0x80);
            if (len == 2) name += text[i + 2];
            i += 1 + len;
            continue;
        }
        // A double-byte character is copied whole: its trail byte may be 0x5C.
        std::size_t len = platform::text::CharLength(text, i);
        name.append(text.substr(i, len));
        i += len;
    }
    SetRawName(name);
}

void CPartPin::SetRawName(std::string_view bytes) {
    if (bytes.size() > kMaxName) {
        platform::trace::Trace("pin name longer than 255 bytes cut", "CPartPin::SetName()");
        bytes = platform::text::CutToBytes(bytes, kMaxName);
    }
    m_strName.assign(bytes);
}

void CPartPin::SetNum(int block, bool shown, std::optional<std::string_view> text) {
    if (block < 0 || block >= m_nBlock) return;
    auto& slot = m_ppszNum[static_cast<std::size_t>(block)];
    if (!text) {
        slot.reset();
        return;
    }
    slot = std::string(shown ? "+" : "-");
    slot->append(*text);
}

const std::string* CPartPin::GetNum(int block) const {
    if (block < 0 || block >= m_nBlock) return nullptr;
    const auto& slot = m_ppszNum[static_cast<std::size_t>(block)];
    return slot ? &*slot : nullptr;
}
