/*
 * Keeps one scroll axis's position, client size and total, and turns scroll-bar requests into
 * clamped positions.
 */
#include "libedit/scrollaxis.h"

#include <algorithm>

namespace libedit {

int CScrollAxis::MaxPos() const {
    // For example, total 140 and client 100 give 41; a client of 200 gives 0.
    return std::max(0, m_nTotal - m_nClient + 1);
}

void CScrollAxis::SetClient(int client) {
    m_nClient = std::max(0, client);
    // This bound is one below MaxPos, so a resize can pull back a position that a scroll left at
    // the top of the range.
    m_nPos = std::clamp(m_nPos, 0, std::max(0, m_nTotal - m_nClient));
}

bool CScrollAxis::ScrollTo(int pos) {
    const int limited = std::clamp(pos, 0, MaxPos());
    if (limited == m_nPos) return false;
    m_nPos = limited;
    return true;
}

int CScrollAxis::Requested(EScroll code, int thumb) const {
    switch (code) {
        case EScroll::LineUp:
            return m_nPos - kLine;
        case EScroll::LineDown:
            return m_nPos + kLine;
        case EScroll::PageUp:
            return m_nPos - kPage;
        case EScroll::PageDown:
            return m_nPos + kPage;
        case EScroll::ThumbPosition:
        case EScroll::ThumbTrack:
            return thumb;
        case EScroll::Other:
            break;
    }
    // Other asks for no move; every result here is unclamped and ScrollTo limits it.
    return m_nPos;
}

}  // namespace libedit
