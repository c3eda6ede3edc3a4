// The dashed graphic line: no electrical meaning; a dotted one-pixel pen at every zoom,
// yellow on screen. Shares kind id 9 with the solid graphic line; the class and the record
// type tell them apart.
#pragma once

#include "drawing/qarnline.h"

class CQarnDash : public CQarnLine {
public:
    CQarnDash() = default;

    int GetType() const override { return QARN_DASH; }
    void Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
              const CRect* pClip, const CDrawContext& context) override;
    std::unique_ptr<CQarnObj> Duplicate() override;
    bool WriteQX2(CQarnFile& file, const CPoint* origin) override;
    bool ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) override;
};
