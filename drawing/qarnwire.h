// The wire: an electrical connection between two points. The only line kind the drag
// selection takes along and cuts.
#pragma once

#include "drawing/qarnline.h"

class CQarnWire : public CQarnLine {
public:
    CQarnWire() = default;

    int GetType() const override { return QARN_WIRE; }
    // Pen mul / div wide; green on screen. Strokes under the context's suppressed bodies with its
    // drag drawing.
    void Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
              const CRect* pClip, const CDrawContext& context) override;
    std::unique_ptr<CQarnObj> Duplicate() override;
    bool WriteQX2(CQarnFile& file, const CPoint* origin) override;
    bool ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) override;

    // Splits an axis-parallel wire at a point strictly between its ends; this wire keeps the
    // near part and the returned new wire (coordinates and layer only) holds the far part.
    // Null when the point is not strictly inside; the ends are ordered either way.
    std::unique_ptr<CQarnWire> DivideAt(CPoint pt);
};
