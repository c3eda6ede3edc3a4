// One pin of a part body in the editor's library table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pin status word, handed to the part drawing as it stands:
//   bits 0-15  position along the side (0-255)
//   bits 16-17 side: 0 left, 1 top, 2 right, 3 bottom
//   bit 28     short pin
//   bit 30     clock mark
//   bit 31     negation circle
constexpr std::uint32_t kPinPositionMask = 0x0000FFFFu;
constexpr int kPinSideShift = 16;
constexpr std::uint32_t kPinSideMask = 0x00030000u;
constexpr std::uint32_t kPinShort = 0x10000000u;
constexpr std::uint32_t kPinClock = 0x40000000u;
constexpr std::uint32_t kPinNegation = 0x80000000u;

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
