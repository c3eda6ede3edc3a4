// The bus: a bundle of signals drawn as a thick line (3 × mul / div pixels, cyan).
#pragma once

#include "drawing/qarnline.h"

class CQarnBus : public CQarnLine {
public:
    CQarnBus() = default;

    int GetType() const override { return QARN_BUS; }
    void Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
              const CRect* pClip, const CDrawContext& context) override;
    std::unique_ptr<CQarnObj> Duplicate() override;
    bool WriteQX2(CQarnFile& file, const CPoint* origin) override;
    bool ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) override;
};
