// One part of the library editor's model: body size, blocks (gates sharing the body), pattern
// and pins.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "libstore/pininfo.h"

class CPtnData;

class CPartInfo {
public:
    CPartInfo() = default;
    virtual ~CPartInfo() = default;  // destroys the pins, not the pattern

    // Makes every pin's number list n long: the first min(old, n) texts are kept, added ones
    // are "D" (shown, no number). Then the block count is n.
    void SetBlockCount(int n);

    std::string m_strPrefix = "U";   // reference prefix, CP932
    int m_nX = 2;                    // body width in grid units
    int m_nY = 2;                    // body height in grid units
    int m_nBlocks = 1;               // every pin carries one number per block
    int m_nHalfPitch = 0;            // 1: pins on a half grid (".LB3" key "D:"; ".LIB" lacks it)
    CPtnData* m_pPattern = nullptr;  // not owned; a pattern of the same CDvoData, or none
    std::vector<std::unique_ptr<CPinInfo>> m_Pins;
};
