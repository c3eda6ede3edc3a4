// A placed part: one instance of a library part on the sheet, with its body rectangle, its
// pins taken from the library entry it is bound to, a part name (the name or value text shown
// beside the body) and a reference (the designator, "U12"), each with its own text position.
//
// Geometry, in drawing units with y growing downwards. P1 is the bottom-right corner of the
// body; the body spans (P1.x - (width - 1), P1.y - (height - 1)) to P1, edges included. Width
// and height are those of the body as it is currently turned (a quarter turn swaps them). The
// text offsets are relative to P1: a text starts at P1.x + x with its baseline at P1.y + y.
// Texts are 8 units per byte (the bitmap font).
//
// The part never owns its library entry: the entry lives as long as the library table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/qarnobj.h"
#include "libstore/pinword.h"  // kNoPin, the pin status of a pin index out of range

struct CPartKindHooks;

class CPartIndex;
class CPartNumbering;
struct PartRecord;

// Default text offsets of a part.
inline constexpr CPoint kPartNameOffset{2, 20};
inline constexpr CPoint kPartRefOffset{2, 10};

class CQarnPart : public CQarnObj {
public:
    CQarnPart();
    ~CQarnPart() override;

    int GetType() const override { return QARN_PART; }
    int GetEditCaps() const override { return CAP_ATTRIBUTE | CAP_MIRROR | CAP_ROTATE; }
    // Top-left corner of GetArea.
    CPoint GetRefPoint() const override;
    // The body widened by 10 on each side that carries pins.
    CRect GetArea() const override;
    // True while bound to a library entry.
    bool IsValid() const override { return m_pPartIndex != nullptr; }
    // Draws the body, the pins (with the pin-number swaps of the drawing whose part data the
    // context carries) and the name and reference texts, as the area bits of the mode ask
    // (all three without any). pClip (drawing units) skips pins outside it. Drawing changes
    // nothing of the part or of the numbering. A part without library entry draws nothing.
    // While the context suppresses bodies the view shows the body from its cached image:
    // frame, symbol, footprint, pin lines and pin marks are left out, the texts are drawn.
    void Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
              const CRect* pClip, const CDrawContext& context) override;
    // The frame, symbol bitmap or footprint of the body.
    void DrawBody(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
                  const CDrawContext& context);
    // One pin: line or marks, name, number text (with its show marker "+" or "-").
    void DrawPin(platform::raster::DeviceContext& dc, DrawMode mode, std::uint32_t pinStatus,
                 const std::string* pinName, const std::string* pinNumber, int mul, int div,
                 const CRect* pClip, const CDrawContext& context);
    // Runs the part attribute dialog until the reference and the name hold no blank, or it is
    // cancelled; applies reference, name and block, and carries a changed reference over into
    // the pin-number table of its drawing's part data (see NumberingOf). True when the part
    // changed.
    bool Attribute(CDocServices& services, CDocPartData* partData) override;
    // 0x70000 when the body overlaps the rect (edges count), else 0.
    int TestRect(const CRect& rect) const override;
    // Turns what g_nPartRotateSelector names: 1 the body (a quarter turn about P1), 2 the name
    // text, 3 the reference text (each between horizontal and vertical).
    void Rotate() override;
    // Mirrors in place: left and right pins change sides, the texts go back to their default
    // offsets.
    void Mirror() override;
    // Mirrors about the vertical line x = a.
    void MirrorAt(int a) override;
    std::unique_ptr<CQarnObj> Duplicate() override;
    // Bits HIT_BODY, HIT_NAME, HIT_REF for the body (with pin margins) and, with withTexts,
    // the two text boxes.
    std::uint32_t HitTestRect(const CRect& rect, int withTexts) const override;
    int HitTest(CPoint pt, int mode) const override;
    // Reports the body rect and the two text rects (the texts scaled by mul / div) for the
    // selection frame; does nothing unless mode has HITMODE_TEXTS.
    int HitTestArea(CRect& body, CRect& name, CRect& ref, CPoint pt, int mul, int div,
                    int mode) const override;
    int GetNodeCount() const override;
    bool GetNode(int index, CPoint& pt) const override;
    // The part record, or in a drawing file's side-file passes the embedded side-file records.
    bool WriteQX2(CQarnFile& file, const CPoint* origin) override;
    bool ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) override;

    // --- Fields ---
    CPartIndex* GetPartIndex() const { return m_pPartIndex; }
    // Binds to another entry; a null entry leaves the part as it is (logic inversion).
    void SetPartIndex(CPartIndex* entry) {
        if (entry) m_pPartIndex = entry;
    }
    // Binds to an entry as a stored part is bound: size and pin sides from the library, turned
    // by `direction` quarter turns and mirrored when asked. Texts, offsets and block stay.
    void SetGeometryFromEntry(CPartIndex* entry, int direction, bool mirrored);
    // Binds a new part at placement: geometry, name, text offsets and the automatic reference
    // of the drawing's numbering (CPartNumbering::Bind). A null entry leaves the part as it is.
    void BindPartIndex(CPartIndex* entry, CPartNumbering& numbering,
                       std::string_view typedPrefix = {});
    // Binds for showing only (the part selection dialog's preview): size and pins, no turn or
    // mirror, the entry's name with the default text offsets, block 0 and the library prefix
    // followed by "?" as the reference. No numbering table is read or changed.
    void BindGeometry(CPartIndex* entry);

    // Null when the part has no such text.
    const std::string* GetName() const { return m_strName ? &*m_strName : nullptr; }
    const std::string* GetRef() const { return m_strRef ? &*m_strRef : nullptr; }
    void SetName(std::optional<std::string> name) { m_strName = std::move(name); }
    void SetRef(std::optional<std::string> ref) { m_strRef = std::move(ref); }
    CPoint GetNameOffset() const { return m_ptNameOffset; }
    CPoint GetRefOffset() const { return m_ptRefOffset; }
    void SetNameOffset(CPoint offset) { m_ptNameOffset = offset; }
    void SetRefOffset(CPoint offset) { m_ptRefOffset = offset; }
    // Add the offset to the text's offset (the view's text drag). True.
    bool MoveNameText(CSize offset);
    bool MoveRefText(CSize offset);

    CSize GetBodySize() const { return m_sizeBody; }
    int GetPinSides() const { return m_nPinSides; }
    int GetBlock() const { return m_nBlock; }
    void SetBlock(int block) { m_nBlock = block; }
    int GetDirection() const { return m_nDirection; }
    int IsMirrored() const { return m_nMirror; }
    // 1 vertical; any other value is drawn horizontal.
    int GetNameVertical() const { return m_nNameVertical; }
    int GetRefVertical() const { return m_nRefVertical; }
    void SetNameVertical(int v) { m_nNameVertical = v; }
    void SetRefVertical(int v) { m_nRefVertical = v; }

    // The body rect (edges included).
    CRect GetBodyRect() const;
    // The body widened by 40 on each side with pins, united with the horizontal boxes of the
    // name and reference when they are not empty (the clipboard picture's size).
    void GetTextArea(CRect& area) const;
    // Outer end of a pin, 10 units outside the body, and the side (0..3) it shows on.
    bool GetPinEnd(std::uint32_t pinStatus, CPoint& pt, int& side) const;

private:
    // Point-test box of a text (vertical when `vertical` is 1).
    CRect TextBox(CPoint offset, int length, int vertical) const;
    // Rectangle-test box of a text.
    CRect TextRectBox(CPoint offset, int length, int vertical) const;
    // Binds a record just read: false for damage (a page outside 0..29).
    bool Bind(const PartRecord& record, CQarnFile& file, const CPoint* origin);
    // The footprint of the body from "allpattern.vec"; false when no record names the pattern.
    bool DrawFootprint(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
                       const std::string& patternName, const CDrawContext& context);

    CSize m_sizeBody{};
    int m_nPinSides = 0;                   // 1 left, 2 top, 4 right, 8 bottom, as turned
    CPartIndex* m_pPartIndex = nullptr;    // not owned
    std::optional<std::string> m_strName;  // CP932
    CPoint m_ptNameOffset = kPartNameOffset;
    std::optional<std::string> m_strRef;  // CP932
    CPoint m_ptRefOffset = kPartRefOffset;
    int m_nBlock = 0;  // gate of a multi-block part, 0-based
    int m_nMirror = 0;
    int m_nDirection = 0;  // quarter turns of the library symbol, 0..3
    int m_nNameVertical = 0;
    int m_nRefVertical = 0;
};

// The part as the kind of record type 8, with what the document needs of it: the programs that
// read drawings with their parts give it to their documents' services.
const CPartKindHooks& PlacedPartKind();
