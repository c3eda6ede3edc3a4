// The comment: free text on the sheet, drawn with a real font or with the bitmap font.
//
// The stored text is the visible text followed by the comment font suffix "&!:" + fields
// (qarnfont.h), taken from CommentFontSettings whenever the text is set: changing the settings
// later does not change comments already placed. Style 0 draws with the bitmap font, any other
// style with the font of the suffix. The comment caches the size of its text as last drawn,
// which gives its area for selection and hit tests; until the first draw the area falls back to
// eight units per stored byte and the comment always counts as visible.
//
// A drawing file keeps at most kMaxStoredBytes of the stored text, suffix included, so the
// dialog and the text paste accept only visible texts whose stored form fits
// (MaxVisibleBytes). A suffix found cut short in a file is replaced by the current settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "drawing/qarnobj.h"

class CQarnComment : public CQarnObj {
public:
    // The most bytes of a stored text that a drawing file keeps.
    static constexpr int kMaxStoredBytes = 63;

    CQarnComment() = default;

    int GetType() const override { return QARN_COMMENT; }
    int GetEditCaps() const override { return CAP_ATTRIBUTE; }
    // (x, y - 10).
    CPoint GetRefPoint() const override;
    // Extent (cx, cy) valid: (x, y - cy - 2) to (x + cx, y - 2). Not valid: from (x, y - 10)
    // for style 0 or (x, y - 18) otherwise, to (x + 8L, y - 2), L the stored length.
    CRect GetArea() const override;
    bool IsValid() const override;
    // Draws the text with its bottom edge on y - 2 and caches its extent.
    void Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
              const CRect* pClip, const CDrawContext& context) override;
    int TestRect(const CRect& rect) const override;
    // x = 2a - w - x, w the cached width or 8L.
    void MirrorAt(int a) override;
    bool Attribute(CDocServices& services, CDocPartData* partData) override;
    std::unique_ptr<CQarnObj> Duplicate() override;
    // Always an overlap while the extent is not valid, so that the first repaint draws it.
    std::uint32_t HitTestRect(const CRect& rect, int withTexts) const override;
    int HitTest(CPoint pt, int mode) const override;
    int HitTestArea(CRect& body, CRect& name, CRect& ref, CPoint pt, int mul, int div,
                    int mode) const override;
    bool WriteQX2(CQarnFile& file, const CPoint* origin) override;
    bool ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) override;

    // Stores the visible text followed by the suffix of the current comment font; nullopt
    // leaves the comment without text. The extent becomes not valid.
    void SetText(std::optional<std::string_view> visible);
    // The stored text, suffix included (null when there is none).
    const std::string* GetText() const { return m_strText ? &*m_strText : nullptr; }
    bool IsExtentValid() const { return m_bExtentValid; }
    CSize GetExtent() const { return m_sizeExtent; }

    // visible + the suffix of CommentFontSettings.
    static std::string MakeStoredText(std::string_view visible);
    // How many bytes a visible text may have so that its stored form, with the suffix of the
    // current comment font, fits in a drawing file (0 when even the suffix alone does not).
    static int MaxVisibleBytes();

private:
    int StoredLength() const { return m_strText ? static_cast<int>(m_strText->size()) : 0; }

    std::optional<std::string> m_strText;
    bool m_bExtentValid = false;
    CSize m_sizeExtent{};
};
