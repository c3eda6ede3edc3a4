// One scroll direction of the library editor's scrolled windows (the part view and the pattern
// preview), in logical units of one screen pixel.
//
// The bar's range is 0 .. total with a page of the client size, so its position runs from 0 to
// total - client + 1. A size change keeps the position within 0 .. total - client; a scroll
// request moves by 20 units a line and 100 a page, or to the thumb's position, limited to
// 0 .. total - client + 1.
#pragma once

#include "libedit/libedithost.h"

namespace libedit {

class CScrollAxis {
public:
    static constexpr int kLine = 20;
    static constexpr int kPage = 100;

    int Pos() const { return m_nPos; }
    int Client() const { return m_nClient; }
    int Total() const { return m_nTotal; }
    // The highest position the bar reaches.
    int MaxPos() const;

    void SetTotal(int total) { m_nTotal = total < 0 ? 0 : total; }
    // The size handler's step: the new client size, the position kept within reach.
    void SetClient(int client);
    // Moves to `pos` limited as a scroll request is; true when the position changed.
    bool ScrollTo(int pos);
    // The position a scroll request asks for (before the limits).
    int Requested(EScroll code, int thumb) const;
    // Sets the position without limits (a view that brings its cursor into sight).
    void SetPos(int pos) { m_nPos = pos; }
    void Reset() { m_nPos = 0; }

private:
    int m_nPos = 0;
    int m_nClient = 0;
    int m_nTotal = 0;
};

}  // namespace libedit
