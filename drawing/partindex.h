// One name entry of a library in the editor's library table: a name and the part body it
// stands for. Placed parts keep a pointer to their entry and ask it for everything they draw.
#pragma once

#include <cstdint>
#include <string>

#include "drawing/geometry.h"
#include "drawing/partdata.h"

class CPartIndex {
public:
    CPartIndex(std::string name, CPartData* part) : m_strName(std::move(name)), m_pPart(part) {}

    const std::string& GetName() const { return m_strName; }
    CPartData* GetPart() const { return m_pPart; }
    void SetPart(CPartData* part) { m_pPart = part; }

    // The queries read the body. Without a body the text queries give null, GetPinStatus
    // gives all bits set and the numbers 0.
    const std::string* GetPrefix() const;
    // Body size in grid units.
    CSize GetSize() const;
    int GetBlock() const;
    // The bitmap to draw (width, height, rows): the body's own bitmap, else the named pattern's,
    // else null.
    const PatternBitmap* GetPattern() const;
    int GetPinCount() const;
    int GetPinSides() const;
    int IsHalfPitch() const;
    std::uint32_t GetPinStatus(int pin) const;
    const std::string* GetPinName(int pin) const;
    // The number text of a block with its "+" (shown) or "-" (hidden) mark; null when the
    // block has no number or an index is out of range.
    const std::string* GetPinNum(int pin, int block) const;

private:
    std::string m_strName;
    CPartData* m_pPart;  // not owned: the library owns its bodies
};
