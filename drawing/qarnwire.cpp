/*
 * Draws the wire through the shared line drawing with its own look, copies it, and splits an
 * axis-parallel wire in two.
 */
#include "drawing/qarnwire.h"

#include <utility>

#include "platform/raster/types.h"
#include "platform/trace/trace.h"

void CQarnWire::Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
                     const CRect*, const CDrawContext& context) {
    // The width is mul / div in integer division, so 3 / 2 gives 1.
    DrawLine(dc, mode, mul, div, context,
             CLineLook{mul / div, CLineLook::kOutwardWhenThin, false,
                       platform::raster::RGB(0, 255, 0), false, true, "CQarnWire"});
}

std::unique_ptr<CQarnObj> CQarnWire::Duplicate() {
    return NewQarnObj<CQarnWire>(*this);
}

std::unique_ptr<CQarnWire> CQarnWire::DivideAt(CPoint pt) {
    std::unique_ptr<CQarnWire> far;
    if (m_ptP1.y == pt.y && m_ptP2.y == pt.y) {
        // The ends are put in order before the range check, and this holds even when no split
        // follows.
        if (m_ptP1.x > m_ptP2.x) std::swap(m_ptP1.x, m_ptP2.x);  // stays ordered either way
        // Both ends are excluded. For 0..100 and pt.x = 40, this wire keeps 0..40 and the new one
        // holds 40..100.
        if (!(m_ptP1.x < pt.x && pt.x < m_ptP2.x)) return nullptr;
        far = NewQarnObj<CQarnWire>();
        // If allocation fails, this wire stays reordered but keeps its full length.
        if (!far) {
            platform::trace::TraceRaw("\nMemory Allocation Error");
            return nullptr;
        }
        far->m_ptP1 = pt;
        far->m_ptP2 = m_ptP2;
        m_ptP2.x = pt.x;
    } else if (m_ptP1.x == pt.x && m_ptP2.x == pt.x) {
        if (m_ptP1.y > m_ptP2.y) std::swap(m_ptP1.y, m_ptP2.y);
        if (!(m_ptP1.y < pt.y && pt.y < m_ptP2.y)) return nullptr;
        far = NewQarnObj<CQarnWire>();
        if (!far) {
            platform::trace::TraceRaw("\nMemory Allocation Error");
            return nullptr;
        }
        far->m_ptP1 = pt;
        far->m_ptP2 = m_ptP2;
        m_ptP2.y = pt.y;
    } else {
        return nullptr;
    }
    // Only the layer is carried over from this wire.
    far->SetLayer(m_nLayer);
    return far;
}
