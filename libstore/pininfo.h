// One pin of a part in the library editor's model.
#pragma once

#include <string>
#include <vector>

class CPinInfo {
public:
    // Shape bits of m_nFlags ("S", "C" and "N" in ".LB3" files).
    static constexpr int kShort = 1;
    static constexpr int kClock = 4;
    static constexpr int kNegation = 8;
    // Sides of m_nLTRB.
    enum { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

    CPinInfo() = default;
    virtual ~CPinInfo() = default;

    // CP932; a "\" before a character overlines that character (kept as typed).
    std::string m_strName;
    int m_nFlags = 0;
    int m_nLTRB = kLeft;
    int m_nPos = 0;  // place along the side in grid units, 0 to 255
    // One text per block of the part, made by whoever creates the pin: "D" (number shown) or
    // "H" (hidden) followed by the number text ("D12", "HA3"); "D" alone or an empty text is a
    // block without a number.
    std::vector<std::string> m_Numbers;
};
