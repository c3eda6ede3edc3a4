// What placement remembers from one placement to the next, one set for the whole editor and
// never stored: the texts last given to the tag, label and comment dialogs, and the state of a
// refused wire that the mouse handlers read.
#pragma once

#include <string>

#include "drawing/geometry.h"

struct CPlacementMemory {
    // Preset into the next dialog of their kind (CP932; the comment's visible text).
    std::string m_strLastTag;
    std::string m_strLastLabel;
    std::string m_strLastComment;
    // The last wire was refused because it would have run through a pin. The left press that
    // refused it starts the line again at m_ptRefusedStart, and the elbow keeps the refused
    // direction, until the next wire placement clears the flag.
    bool m_bWireRefused = false;
    CPoint m_ptRefusedStart;
    bool m_bRefusedHorzFirst = false;
    // A wire leg just laid ended on a pin: the chain of legs ends there (the view holds the
    // next line back with m_bRightDown) until the next left press clears it.
    bool m_bChainEnd = false;
};

extern CPlacementMemory g_Placement;
