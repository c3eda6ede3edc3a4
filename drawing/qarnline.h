// The base of the four straight-segment kinds: wire, bus, dashed and solid graphic line.
//
// Invariant kept by Move, SetP2 and the record reader: a horizontal line (y1 = y2) has
// x1 <= x2 and a vertical line (x1 = x2) has y1 <= y2; diagonal lines keep their order.
// MirrorAt does not reorder.
#pragma once

#include "drawing/qarnobj.h"

class CQarnLine : public CQarnObj {
public:
    CPoint GetP2() const override { return m_ptP2; }
    // The picked end when exactly one end is picked, otherwise the top-left of the two ends.
    CPoint GetRefPoint() const override;
    // The degenerate rect at the picked end when exactly one is picked, otherwise the span
    // of the two ends; inflated by 2 on every side.
    CRect GetArea() const override;
    bool IsValid() const override;
    // Moves only the picked end(s) (both when none is picked), then normalises; the picked
    // bits follow their geometric end.
    bool Move(CSize offset) override;
    int TestRect(const CRect& rect) const override;
    void MirrorAt(int a) override;
    // Coarse: 0 only when both ends lie beyond the same edge of the rect.
    std::uint32_t HitTestRect(const CRect& rect, int withTexts) const override;
    int HitTest(CPoint pt, int mode) const override;
    int HitTestArea(CRect& body, CRect& name, CRect& ref, CPoint pt, int mul, int div,
                    int mode) const override;

    // Stores the second end and normalises without touching the picked bits.
    virtual void SetP2(CPoint pt);

    // The segment area test shared with the entry: 0, TEST_CROSS, TEST_P1, TEST_P2 or
    // TEST_BOTH for the segment a-b against the rect.
    static int SegmentTest(CPoint a, CPoint b, const CRect& rect);

protected:
    CQarnLine() = default;
    CQarnLine(const CQarnLine&) = default;

    // The line kinds' shared painting; what differs between the kinds is given here.
    struct CLineLook {
        enum Extend {
            kAlwaysForward,    // dashed line: x2 + 1 or y2 + 1 at every zoom
            kForwardWhenThin,  // bus: x2 + 1 or y2 + 1 when the pen is at most 1 wide
            kOutwardWhenThin,  // wire, solid line: one pixel past p2, away from p1
        };
        int width;  // pen width in pixels; 0 and 1 give the thinnest pen
        Extend extend;
        bool dotted;
        std::uint32_t screenColour;  // 0x00BBGGRR
        bool transparent;            // the gaps of a dotted pen stay unpainted
        bool drawWhileDragging;      // strokes under m_bSuppressBody while m_bDragDraw is set
        const char* className;       // for the trace of a bad drawing mode
    };
    void DrawLine(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
                  const CDrawContext& context, const CLineLook& look) const;

    // The record all four kinds share in the drawing stream, under their own type byte.
    bool WriteLineRecord(CQarnFile& file, int recordType, const CPoint* origin) const;
    bool ReadLineRecord(CQarnFile& file, int recordType, int expectedType, const CPoint* origin);

    CPoint m_ptP2{};
};
