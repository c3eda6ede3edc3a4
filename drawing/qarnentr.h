// The entry: a 45-degree stroke of 10 × 10 units that leads a bus or a wire off its line.
// The position is the lower end of the slant; the style is the kind:
//   0 bus entry, slant from (x + 10, y - 10)    1 bus entry, mirrored, from (x - 10, y - 10)
//   2 wire entry, slant from (x + 10, y - 10)   3 wire entry, mirrored, from (x - 10, y - 10)
// A style outside 0..3 is drawn like 3.
#pragma once

#include "drawing/qarnobj.h"

class CQarnEntry : public CQarnObj {
public:
    CQarnEntry() = default;

    int GetType() const override { return QARN_ENTRY; }
    int GetEditCaps() const override { return CAP_MIRROR | CAP_ROTATE; }
    // The upper left corner of the slant's 10 × 10 box.
    CPoint GetRefPoint() const override;
    // The box grown by 2 on every side.
    CRect GetArea() const override;
    void Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
              const CRect* pClip, const CDrawContext& context) override;
    // TEST_BOTH when the slant itself meets the rect; an entry never has one end picked.
    int TestRect(const CRect& rect) const override;
    // Rotate and Mirror both flip the slant left to right inside its own box.
    void Rotate() override;
    void Mirror() override;
    void MirrorAt(int a) override;
    std::unique_ptr<CQarnObj> Duplicate() override;
    std::uint32_t HitTestRect(const CRect& rect, int withTexts) const override;
    int HitTest(CPoint pt, int mode) const override;
    int HitTestArea(CRect& body, CRect& name, CRect& ref, CPoint pt, int mul, int div,
                    int mode) const override;
    bool WriteQX2(CQarnFile& file, const CPoint* origin) override;
    bool ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) override;

protected:
    // +10 when the slant rises to the right (styles 0 and 2), else -10.
    int Slant() const { return m_nStyle == 0 || m_nStyle == 2 ? 10 : -10; }
};
