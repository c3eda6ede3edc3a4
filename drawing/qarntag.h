// The signal tag: an input/output box, a frame of one of four shapes around a centred text, with
// a connection point at each end of its horizontal axis. The position is the left end of the
// axis. Style = frame kind: 0 plain rectangle, 1 pointed at the left end, 2 pointed at the
// right end, 3 pointed at both ends (any other kind draws like 3).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "drawing/qarnobj.h"

class CQarnTag : public CQarnObj {
public:
    CQarnTag() = default;

    // Width of the box for a text of n bytes (TagWidth, shared with the net tools): 20, 20,
    // 30 ... 80, 80, 90 ... 120 for n = 0..12, then 8n rounded up to a multiple of 10, plus 20;
    // 0 for a negative n.
    static int GetWidth(int n);

    int GetType() const override { return QARN_TAG; }
    int GetEditCaps() const override { return CAP_ATTRIBUTE | CAP_MIRROR | CAP_ROTATE; }
    // (x, y - 5) to (x + W, y + 5).
    CRect GetArea() const override;
    void Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
              const CRect* pClip, const CDrawContext& context) override;
    int TestRect(const CRect& rect) const override;
    // Rotate and Mirror both exchange kinds 1 and 2; the position stays.
    void Rotate() override;
    void Mirror() override;
    // x = 2a - W - x, kinds 1 and 2 exchanged.
    void MirrorAt(int a) override;
    bool Attribute(CDocServices& services, CDocPartData* partData) override;
    std::unique_ptr<CQarnObj> Duplicate() override;
    std::uint32_t HitTestRect(const CRect& rect, int withTexts) const override;
    int HitTest(CPoint pt, int mode) const override;
    int HitTestArea(CRect& body, CRect& name, CRect& ref, CPoint pt, int mul, int div,
                    int mode) const override;
    // Two connection points: 0 = (x, y), 1 = (x + W, y).
    int GetNodeCount() const override { return 2; }
    bool GetNode(int index, CPoint& pt) const override;
    bool WriteQX2(CQarnFile& file, const CPoint* origin) override;
    bool ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) override;

    void SetText(std::optional<std::string_view> text);
    const std::string* GetText() const { return m_strText ? &*m_strText : nullptr; }

private:
    int TextLength() const { return m_strText ? static_cast<int>(m_strText->size()) : 0; }
    void SwapPointedEnds();

    std::optional<std::string> m_strText;
};
