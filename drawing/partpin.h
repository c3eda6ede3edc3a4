// One pin of a part body in the editor's library table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libstore/pinword.h"  // the pin status word

class CPartPin {
public:
    // Gives the pin one number slot per block, all without a number. Called once per pin.
    void SetBlock(int n);

    // Pin name as written in a text library: "\" before a character marks it overlined, which
    // is stored as that character with bit 7 set; a "\" at the very end is dropped. At most
    // kMaxName bytes are kept.
    void SetName(std::string_view text);
    // Pin name bytes already in stored form (binary libraries: overlines already have bit 7).
    void SetRawName(std::string_view bytes);
    void ClearName() { m_strName.clear(); }
    const std::string& GetName() const { return m_strName; }

    // Stores "+" (shown) or "-" (hidden) followed by the text as the number of a block; no
    // text clears it. A block outside 0 .. m_nBlock - 1 is ignored.
    void SetNum(int block, bool shown, std::optional<std::string_view> text);
    // The stored number text with its mark, or null for a block without a number or out of range.
    const std::string* GetNum(int block) const;

    std::uint32_t GetStatus() const { return m_nStatus; }
    void SetStatus(std::uint32_t status) { m_nStatus = status; }

    static constexpr std::size_t kMaxName = 255;

    int m_nBlock = 0;
    std::vector<std::optional<std::string>> m_ppszNum;

private:
    std::string m_strName;
    std::uint32_t m_nStatus = 0;
};
