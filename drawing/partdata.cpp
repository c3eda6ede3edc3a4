/*
 * Builds a body's pin-side mask by OR-ing together the side bit taken from each pin's status word.
 */
#include "drawing/partdata.h"

int CPartData::ComputePinSides() const {
    static constexpr int kBySide[4] = {kSideLeft, kSideTop, kSideRight, kSideBottom};
    int sides = 0;
    for (const CPartPin& pin : m_Pins)
        sides |= kBySide[(pin.GetStatus() & kPinSideMask) >> kPinSideShift];
    return sides;
}
