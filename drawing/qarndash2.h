// The solid graphic line: no electrical meaning; mul / div pixels wide, yellow on screen.
// Shares kind id 9 with the dashed line; the class and the record type tell them apart.
#pragma once

#include "drawing/qarnline.h"

class CQarnDash2 : public CQarnLine {
public:
    CQarnDash2() = default;

    int GetType() const override { return QARN_DASH; }
    void Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
              const CRect* pClip, const CDrawContext& context) override;
    std::unique_ptr<CQarnObj> Duplicate() override;
    bool WriteQX2(CQarnFile& file, const CPoint* origin) override;
    bool ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) override;
};
