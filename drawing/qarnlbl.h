// The net label: a signal name put on a wire. Its position is the point on the wire; the text
// stands just above it, or, for a vertical label (style 1), in a column to its left running
// downwards from it. Drawn with the bitmap font (qarnfont.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "drawing/qarnobj.h"

class CQarnLabel : public CQarnObj {
public:
    CQarnLabel() = default;

    int GetType() const override { return QARN_LABEL; }
    int GetEditCaps() const override { return CAP_ATTRIBUTE | CAP_ROTATE; }
    // The area's upper left corner.
    CPoint GetRefPoint() const override;
    // With n the text length: horizontal (x, y - 10) to (x + 8n, y - 2); vertical (x - 10, y)
    // to (x - 2, y + 8n).
    CRect GetArea() const override;
    // A text is present and not empty.
    bool IsValid() const override;
    void Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
              const CRect* pClip, const CDrawContext& context) override;
    int TestRect(const CRect& rect) const override;
    // Toggles the vertical flag: any non-zero style becomes 0, 0 becomes 1.
    void Rotate() override;
    // Vertical: x = 2a - x. Horizontal: x = 2a - R - x, R the text width rounded up to a
    // multiple of 10.
    void MirrorAt(int a) override;
    bool Attribute(CDocServices& services, CDocPartData* partData) override;
    std::unique_ptr<CQarnObj> Duplicate() override;
    std::uint32_t HitTestRect(const CRect& rect, int withTexts) const override;
    int HitTest(CPoint pt, int mode) const override;
    int HitTestArea(CRect& body, CRect& name, CRect& ref, CPoint pt, int mul, int div,
                    int mode) const override;
    bool WriteQX2(CQarnFile& file, const CPoint* origin) override;
    bool ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) override;

    // Replaces the text with an own copy; nullopt leaves the label without text.
    void SetText(std::optional<std::string_view> text);
    // The text (CP932), or null when the label has none.
    const std::string* GetText() const { return m_strText ? &*m_strText : nullptr; }
    bool IsVertical() const { return m_nStyle == 1; }

private:
    int TextLength() const { return m_strText ? static_cast<int>(m_strText->size()) : 0; }

    std::optional<std::string> m_strText;
};
