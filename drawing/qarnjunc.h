// The junction: a filled dot that marks the electrical connection of crossing or touching
// wires. Style always 0; no field beyond the base's position.
#pragma once

#include "drawing/qarnobj.h"

class CQarnJunc : public CQarnObj {
public:
    CQarnJunc() = default;

    int GetType() const override { return QARN_JUNC; }
    // (x - 2, y - 2) to (x + 2, y + 2).
    CRect GetArea() const override;
    // A square of 2 × (2 × mul / div) + 1 pixels centred on the scaled position.
    void Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
              const CRect* pClip, const CDrawContext& context) override;
    // TEST_BOTH when the area meets the rect, touching edges included.
    int TestRect(const CRect& rect) const override;
    void MirrorAt(int a) override;
    std::unique_ptr<CQarnObj> Duplicate() override;
    std::uint32_t HitTestRect(const CRect& rect, int withTexts) const override;
    // HIT_BODY | 0x7F whenever the point lies in the area, edges included.
    int HitTest(CPoint pt, int mode) const override;
    int HitTestArea(CRect& body, CRect& name, CRect& ref, CPoint pt, int mul, int div,
                    int mode) const override;
    bool WriteQX2(CQarnFile& file, const CPoint* origin) override;
    bool ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) override;
};
