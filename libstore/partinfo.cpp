/*
 * Resizes each pin's number list when the part's block count changes.
 */
#include "libstore/partinfo.h"

#include <algorithm>

void CPartInfo::SetBlockCount(int n) {
    if (n < 0) n = 0;
    for (auto& pin : m_Pins) pin->m_Numbers.resize(static_cast<std::size_t>(n), "D");
    m_nBlocks = n;
}
