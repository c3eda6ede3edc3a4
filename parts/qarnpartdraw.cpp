// The part drawing: body (frame, symbol bitmap or footprint), pins with their marks, names and
// numbers, and the name and reference texts. The same code serves the screen, the floating
// exclusive-or image, erasing, printing and the preview of the part selection dialog.
//
// Colours (0x00BBGGRR) by the first mode bit set of 0x100 (highlighted page), 1 (screen),
// 2 (black: erase and print), 4 (exclusive-or image):
//   body frame             blue   yellow, blue with a symbol   black            red
//   symbol, footprint      blue   yellow                       black (bitmap:   red
//                                                              yellow, drawn black)
//   pin line and marks     blue   yellow                       black            red
//   pin name               blue   cyan                         cyan             red
//   pin number, texts      blue   white                        white            red
// Pens are solid, zoom multiplier / divisor wide, copied, or exclusive-or-ed in mode 4. A
// coordinate c is drawn at c * mul / div. The bitmap font draws black in mode 2 whatever the
// colour.
//
// Drawing reads the part, its library entry, "allpattern.vec" and the pin-number table of the
// drawing being painted; it changes none of them.
#include <array>
#include <cstdlib>

#include "drawing/editorglobals.h"
#include "drawing/partindex.h"
#include "drawing/qarnfont.h"
#include "libstore/pattern.h"
#include "parts/footprintfile.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"
#include "platform/raster/devicecontext.h"
#include "platform/trace/trace.h"

using namespace platform::raster;

namespace {

constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kYellow = 0x00FFFF;
constexpr ColorRef kCyan = 0xFFFF00;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kWhiteText = 0xFFFFFF;

enum class Ink { Highlight, Screen, Black, Xor, None };

Ink InkOf(DrawMode mode) {
    if (mode & DRAW_OTHER_LAYER) return Ink::Highlight;
    if (mode & DRAW_SCREEN) return Ink::Screen;
    if (mode & DRAW_BLACK) return Ink::Black;
    if (mode & DRAW_XOR) return Ink::Xor;
    return Ink::None;
}

// The colour of one kind of element in each ink; the table of the header comment.
struct InkColours {
    ColorRef highlight, screen, black, xorImage;
    ColorRef Of(Ink ink) const {
        switch (ink) {
            case Ink::Highlight:
                return highlight;
            case Ink::Screen:
                return screen;
            case Ink::Black:
                return black;
            default:
                return xorImage;
        }
    }
};
constexpr InkColours kFrameColours{kBlue, kYellow, kBlack, kRed};
constexpr InkColours kFrameWithSymbolColours{kBlue, kBlue, kBlack, kRed};
constexpr InkColours kBitmapColours{kBlue, kYellow, kYellow, kRed};
constexpr InkColours kFootprintColours{kBlue, kYellow, kBlack, kRed};
constexpr InkColours kPinColours{kBlue, kYellow, kBlack, kRed};
constexpr InkColours kPinNameColours{kBlue, kCyan, kCyan, kRed};
constexpr InkColours kTextColours{kBlue, kWhiteText, kWhiteText, kRed};

// Footprint coordinates are in fifths of a drawing unit with an origin 20 units out.
constexpr int kFootprintDivisor = 5;
constexpr int kFootprintOrigin = 20;

// Pen and raster operation of a mode, put back when the scope ends.
class CPenScope {
public:
    CPenScope(DeviceContext& dc, ColorRef colour, Ink ink, int mul, int div)
        : m_dc(dc), m_saved(dc.SaveState()) {
        dc.SetPen(Pen::Solid(colour, mul / div));
        dc.SetRop2(ink == Ink::Xor ? Rop2::XorPen : Rop2::CopyPen);
    }
    ~CPenScope() { m_dc.RestoreState(m_saved); }
    CPenScope(const CPenScope&) = delete;
    CPenScope& operator=(const CPenScope&) = delete;

private:
    DeviceContext& m_dc;
    DCState m_saved;
};

Point Scaled(CPoint p, int mul, int div) {
    return Point{ScaleCoord(p.x, mul, div), ScaleCoord(p.y, mul, div)};
}

// --- Pin marks ----------------------------------------------------------------------------
// Patterns in the form PutPtn takes (16-bit width and height, rows of 16 bits, leftmost pixel
// in the top bit), by kind (0 clock, 1 negation, 2 both) and side (0 left, 1 top, 2 right,
// 3 bottom). They draw the part of the pin line that the mark leaves: sides 0 and 2 are
// 16 x 7 with the line on row 3, sides 1 and 3 are 16 x 15 with the line on column 3.
using MarkRows = std::array<std::uint16_t, 15>;

std::string MakeMark(int width, int height, const MarkRows& rows) {
    std::string ptn;
    ptn += static_cast<char>(width & 0xFF);
    ptn += static_cast<char>(width >> 8);
    ptn += static_cast<char>(height & 0xFF);
    ptn += static_cast<char>(height >> 8);
    for (int r = 0; r < height; ++r) {
        ptn += static_cast<char>(rows[r] >> 8);
        ptn += static_cast<char>(rows[r] & 0xFF);
    }
    return ptn;
}

// A horizontal mark: row 3 holds `bits`.
std::string HorizontalMark(std::uint16_t bits) {
    MarkRows rows{};
    rows[3] = bits;
    return MakeMark(16, 7, rows);
}

// A vertical mark: column 3 (0x1000) on rows first..last.
std::string VerticalMark(int first, int last) {
    MarkRows rows{};
    for (int r = first; r <= last; ++r) rows[r] = 0x1000;
    return MakeMark(16, 15, rows);
}

const std::string& PinMark(int kind, int side) {
    static const std::array<std::array<std::string, 4>, 3> marks = {{
        // clock: the line runs up to the clock wedge
        {HorizontalMark(0xFFC0), VerticalMark(0, 9), HorizontalMark(0x8FFE), VerticalMark(4, 14)},
        // negation: the stub outside the circle
        {HorizontalMark(0xE000), VerticalMark(0, 2), HorizontalMark(0x000E), VerticalMark(12, 14)},
        // both
        {HorizontalMark(0xE000), VerticalMark(0, 2), HorizontalMark(0x000E), VerticalMark(11, 14)},
    }};
    return marks[kind][side];
}

// The symbol bitmap of an entry and the name of its library pattern (empty for a bitmap of
// its own), read without touching the process-wide pattern name.
const PatternBitmap* SymbolOf(const CPartIndex& entry, std::string& patternName) {
    patternName.clear();
    const CPartData* data = entry.GetPart();
    if (!data) return nullptr;
    if (!data->m_OwnBitmap.empty()) return &data->m_OwnBitmap;
    if (data->m_pPattern) {
        patternName = data->m_pPattern->m_Data.m_strName;
        return &data->m_pPattern->m_Drawing;
    }
    return nullptr;
}

std::string_view AsBytes(const PatternBitmap& bitmap) {
    return {reinterpret_cast<const char*>(bitmap.data()), bitmap.size()};
}

}  // namespace

// --- Body ----------------------------------------------------------------------------------------

void CQarnPart::DrawBody(DeviceContext& dc, DrawMode mode, int mul, int div,
                         const CDrawContext& context) {
    if (!m_pPartIndex) return;
    const Ink ink = InkOf(mode);
    const CRect body = GetBodyRect();
    const Point topLeft = Scaled(body.TopLeft(), mul, div);
    const Point bottomRight = Scaled(m_ptP1, mul, div);
    std::string patternName;
    const PatternBitmap* symbol = SymbolOf(*m_pPartIndex, patternName);

    if (!symbol || context.m_bDisplayPartFrame) {
        if (ink == Ink::None) {
            platform::trace::TraceRaw("\n不正な描画モード(CQarnPart::DrawBody())");
            return;
        }
        if (!context.m_bSuppressBody) {
            const InkColours& colours = symbol ? kFrameWithSymbolColours : kFrameColours;
            CPenScope pen(dc, colours.Of(ink), ink, mul, div);
            // A closed outline: every corner starts one edge, so exclusive-or draws each pixel
            // once.
            dc.MoveTo(topLeft.x, topLeft.y);
            dc.LineTo(bottomRight.x, topLeft.y);
            dc.LineTo(bottomRight.x, bottomRight.y);
            dc.LineTo(topLeft.x, bottomRight.y);
            dc.LineTo(topLeft.x, topLeft.y);
        }
    }
    if (!symbol) return;
    if (g_bVectorPattern && !patternName.empty() &&
        DrawFootprint(dc, mode, mul, div, patternName, context))
        return;
    CPattern pattern;
    pattern.PutPtn(dc, body.left, body.top, AsBytes(*symbol), kBitmapColours.Of(ink),
                   static_cast<int>(mode), m_nDirection, m_nMirror != 0, mul, div,
                   context.m_bSuppressBody);
}

bool CQarnPart::DrawFootprint(DeviceContext& dc, DrawMode mode, int mul, int div,
                              const std::string& patternName, const CDrawContext& context) {
    const Ink ink = InkOf(mode);
    const int w = m_sizeBody.cx;
    const int h = m_sizeBody.cy;
    const CRect body = GetBodyRect();
    // The footprint is laid out in the library's orientation: a box of the unturned size
    // with its bottom-right corner at P1.
    const bool quarter = m_nDirection == 1 || m_nDirection == 3;
    const CPoint base = quarter ? CPoint{m_ptP1.x - h + 1, m_ptP1.y - w + 1} : body.TopLeft();
    const int k = h / 2 - w / 2;
    auto centreOf = [&](int left, int top) {
        return CPoint{left + (m_ptP1.x - left) / 2, top + (m_ptP1.y - top) / 2};
    };
    const CPoint turnedCentre = centreOf(m_ptP1.x - h + 1, m_ptP1.y - w + 1);
    const CPoint bodyCentre = centreOf(body.left, body.top);
    auto place = [&](int fx, int fy) {
        CPoint p{base.x + (fx - kFootprintOrigin) / kFootprintDivisor,
                 base.y + (fy - kFootprintOrigin) / kFootprintDivisor};
        const CPoint c = m_nDirection == 1 ? turnedCentre : bodyCentre;
        switch (m_nDirection) {
            case 1:
                p = CPoint{c.x - (p.y - c.y) + k, c.y + (p.x - c.x) - k};
                break;
            case 2:
                p = CPoint{2 * c.x - p.x, 2 * c.y - p.y};
                break;
            case 3:
                p = CPoint{c.x + (p.y - c.y) - k, c.y - (p.x - c.x) - k};
                break;
            default:
                break;
        }
        if (m_nMirror) p.x = 2 * bodyCentre.x - p.x + 1;
        return Scaled(p, mul, div);
    };

    struct Vertex {
        Point p;
        int group;
    };
    std::vector<Vertex> vertices;
    bool matched = false;
    std::optional<CPenScope> pen;
    ColorRef colour = kFootprintColours.Of(ink);
    for (const FootprintElement& e : CurrentFootprints()) {
        if (e.m_strPattern != patternName) continue;
        if (!matched) {
            matched = true;
            if (ink == Ink::None) {
                platform::trace::TraceRaw("\n不正な描画モード(CQarnPart::DrawBody())");
                return true;
            }
            // While the view shows the body from its image the footprint is part of it: drawn
            // again it would cancel out. It still counts as drawn (no bitmap in its place).
            if (context.m_bSuppressBody) return true;
            pen.emplace(dc, colour, ink, mul, div);
        }
        const Point P = place(e.m_nX1, e.m_nY1);
        const Point Q = place(e.m_nX2, e.m_nY2);
        const Rect R = Rect{P.x, P.y, Q.x, Q.y}.Normalized();
        const int rw = R.Width();
        const int rh = R.Height();
        const std::string& type = e.m_strType;
        if (type == "3" || type == "4") {
            const int r =
                std::abs((m_nDirection == 0 || m_nDirection == 2) ? P.x - Q.x : P.y - Q.y);
            dc.SetBrush(type == "3" ? Brush::None() : Brush::Solid(colour));
            dc.Ellipse(Rect{P.x - r, P.y - r, P.x + r, P.y + r});
        } else if (type == "5" || (type == "7" && m_nDirection == 0)) {
            // "5" widens the rectangle by half its length across, "7" shifts it.
            const bool shift = type == "7";
            Rect box = R;
            Point start{R.left, R.top};
            Point end;
            if (rh >= rw) {
                end = Point{R.left, R.bottom};
                box.left -= rh / 2;
                box.right = shift ? box.right - rh / 2 : box.right + rh / 2;
                if (P.y < Q.y) std::swap(start, end);
            } else {
                end = Point{R.right, R.top};
                box.top -= rw / 2;
                box.bottom = shift ? box.bottom - rw / 2 : box.bottom + rw / 2;
                if (P.x < Q.x) std::swap(start, end);
            }
            dc.Arc(box, start, end);
            if (context.m_pFootprintArcsDrawn) *context.m_pFootprintArcsDrawn = true;
        } else if (type == "6") {
            if (m_nDirection <= 1) {
                const int r = std::abs(P.y - Q.y);
                const Point centre{P.x, Q.y};
                if (P.x < Q.x && P.y < Q.y) {
                    dc.MoveTo(P.x + r, Q.y);
                    dc.AngleArc(centre, r, 0, 90);
                } else if (P.x < Q.x && P.y > Q.y) {
                    dc.MoveTo(P.x, P.y);
                    dc.AngleArc(centre, r, 270, 90);
                } else if (P.x > Q.x && P.y > Q.y) {
                    dc.MoveTo(P.x - r, Q.y);
                    dc.AngleArc(centre, r, 180, 90);
                } else if (P.x > Q.x && P.y < Q.y) {
                    dc.MoveTo(P.x, P.y);
                    dc.AngleArc(centre, r, 90, 90);
                }
            } else if (m_nDirection == 2) {
                dc.Arc(R.Offset(-rh / 2, 0), Point{P.x, P.y}, Point{P.x, Q.y});
            } else {
                dc.Arc(R, Point{Q.x, P.y}, Point{P.x, P.y});
            }
            if (context.m_pFootprintArcsDrawn) *context.m_pFootprintArcsDrawn = true;
        } else if (type == "1" || type == "2") {
            dc.MoveTo(P);
            dc.LineTo(Q);
            if (type == "1") vertices.push_back({P, e.m_nGroup});
        }
        // Other types draw nothing, but the pattern counts as drawn.
    }
    // The edges of one group, in order, are the corners of one filled polygon.
    for (std::size_t i = 0; i < vertices.size();) {
        std::vector<Point> polygon;
        const int group = vertices[i].group;
        for (; i < vertices.size() && vertices[i].group == group; ++i)
            polygon.push_back(vertices[i].p);
        dc.SetPen(Pen::None());
        dc.SetBrush(Brush::Solid(colour));
        dc.Polygon(polygon);
    }
    return matched;
}

// --- Pins ----------------------------------------------------------------------------------------

void CQarnPart::DrawPin(DeviceContext& dc, DrawMode mode, std::uint32_t pinStatus,
                        const std::string* pinName, const std::string* pinNumber, int mul, int div,
                        const CRect* pClip, const CDrawContext& context) {
    const Ink ink = InkOf(mode);
    if (ink == Ink::None) {
        platform::trace::TraceRaw("\n不正な描画モード(CQarnPart::DrawPin())");
        return;
    }
    CPoint e;
    int side = 0;
    GetPinEnd(pinStatus, e, side);
    const int mark = static_cast<int>((pinStatus >> 30) & 3);  // 1 clock, 2 negation, 3 both
    const bool texts = !(mode & DRAW_NO_TEXT) && mul >= div;
    const bool nameShown = texts && pinName && !pinName->empty();
    const bool numberShown = texts && pinNumber && !pinNumber->empty() && (*pinNumber)[0] == '+';

    if (pClip) {
        // The pin's extent: along the pin into the body (with its name), outward (with its
        // number) and across.
        const int n = nameShown ? 8 * static_cast<int>(pinName->size()) + 15 : 15;
        const int m = numberShown ? 8 * static_cast<int>(pinNumber->size()) + 7 : 0;
        const int t = numberShown ? 9 : 4;
        CRect r;
        switch (side) {
            case 0:
                r = CRect{e.x - m, e.y - t, e.x + n, e.y + 4};
                break;
            case 1:
                r = CRect{e.x - t, e.y - m, e.x + 4, e.y + n};
                break;
            case 2:
                r = CRect{e.x - n, e.y - t, e.x + m, e.y + 4};
                break;
            default:
                r = CRect{e.x - t, e.y - n, e.x + 4, e.y + m};
                break;
        }
        if (!IsCrossArea(r, *pClip)) return;
    }

    const ColorRef colour = kPinColours.Of(ink);
    const Point end = Scaled(e, mul, div);
    // Marks are drawn from an origin beside the pin end: the top-left corner of their pattern.
    static constexpr CPoint kMarkOrigin[4] = {{0, -3}, {-3, 0}, {-14, -3}, {-3, -14}};
    const CPoint o = e + kMarkOrigin[side];
    {
        CPenScope pen(dc, colour, ink, mul, div);
        if (mark == 0) {
            // A plain line of 10 units into the body.
            static constexpr CPoint kInward[4] = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
            if (!context.m_bSuppressBody) {
                dc.MoveTo(end);
                dc.LineTo(Scaled(e + kInward[side], mul, div));
            }
        } else if (!context.m_bSuppressBody) {
            // The marks' circle and wedge belong to the body: while the view shows the body from
            // its image, drawing them again would cancel them out.
            auto at = [&](int dx, int dy) { return Scaled(CPoint{o.x + dx, o.y + dy}, mul, div); };
            dc.SetBrush(Brush::None());
            dc.SetBkMode(BkMode::Transparent);
            if (mark & 2) {
                // The negation circle, 7 x 7, where the pin meets the body.
                static constexpr CRect kCircle[4] = {
                    {3, 0, 10, 7}, {0, 3, 7, 10}, {5, 0, 12, 7}, {0, 5, 7, 12}};
                const CRect& c = kCircle[side];
                const Point a = at(c.left, c.top);
                const Point b = at(c.right, c.bottom);
                dc.Ellipse(Rect{a.x, a.y, b.x, b.y});
            }
            if (mark & 1) {
                // The clock wedge: two strokes meeting on the pin's axis; the second ends at
                // the first one's mirror image across that axis.
                static constexpr CPoint kFrom[4] = {{10, -1}, {-1, 10}, {4, -1}, {0, 4}};
                static constexpr CPoint kTip[4] = {{14, 3}, {3, 14}, {0, 3}, {4, 0}};
                const Point a = at(kFrom[side].x, kFrom[side].y);
                const Point tip = at(kTip[side].x, kTip[side].y);
                const Point back = side == 0 || side == 2 ? Point{a.x, 2 * tip.y - a.y}
                                                          : Point{2 * tip.x - a.x, a.y};
                dc.MoveTo(a);
                dc.LineTo(tip);
                dc.LineTo(back);
            }
        }
    }
    if (mark != 0) {
        CPattern pattern;
        pattern.PutPtn(dc, o.x, o.y, PinMark(mark - 1, side), colour, static_cast<int>(mode), 0,
                       false, mul, div, context.m_bSuppressBody);
    }

    if (nameShown) {
        // Inside the body: right of a left pin, below a top pin, left of a right pin, above a
        // bottom pin.
        static constexpr CPoint kNameAt[4] = {{15, 4}, {4, 15}, {-15, 4}, {4, -15}};
        const Point at{end.x + ScaleCoord(kNameAt[side].x, mul, div),
                       end.y + ScaleCoord(kNameAt[side].y, mul, div)};
        const bool vertical = side == 1 || side == 3;
        // Anchored at the left end of a left pin's name and the bottom end of a bottom pin's.
        const bool anchorStart = side == 0 || side == 3;
        theQarnFont.PutFont(dc, at.x, at.y, *pinName, static_cast<int>(pinName->size()),
                            kPinNameColours.Of(ink), mode, vertical, anchorStart, 1, 1);
    }
    if (numberShown) {
        // Outside the body beside the pin end, farther out for a short pin.
        const int d = ScaleCoord((pinStatus & kPinShort) ? 8 : 2, mul, div);
        Point at;
        bool anchorStart = false;
        switch (side) {
            case 0:  // ends left of the pin end, above the line
                at = Point{end.x + d, end.y - 2};
                break;
            case 1:  // ends (its lower end) just below the pin end, left of the line
                at = Point{end.x - 2, end.y + d};
                anchorStart = true;
                break;
            case 2:  // starts right of the pin end
                at = Point{end.x - d, end.y - 2};
                anchorStart = true;
                break;
            default:  // starts (its upper end) just above the pin end
                at = Point{end.x - 2, end.y - d};
                break;
        }
        const std::string_view number = std::string_view(*pinNumber).substr(1);
        theQarnFont.PutFont(dc, at.x, at.y, number, static_cast<int>(number.size()),
                            kTextColours.Of(ink), mode, side == 1 || side == 3, anchorStart, 1, 1);
    }
}

// --- The whole part ------------------------------------------------------------------------

void CQarnPart::Draw(DeviceContext& dc, DrawMode mode, int mul, int div, const CRect* pClip,
                     const CDrawContext& context) {
    // The part objects that side-file records leave while a drawing is read have no entry.
    if (!m_pPartIndex) return;
    constexpr DrawMode kAreas = DRAW_AREA_BODY | DRAW_AREA_NAME | DRAW_AREA_REF;
    if (!(mode & kAreas)) mode |= kAreas;
    const Ink ink = InkOf(mode);

    if (mode & DRAW_AREA_BODY) {
        DrawBody(dc, mode, mul, div, context);
        const CPinNumberTable* swaps = PinTableOf(context.m_pPartData);
        const int pins = m_pPartIndex->GetPinCount();
        for (int i = 0; i < pins; ++i) {
            const std::uint32_t status = m_pPartIndex->GetPinStatus(i);
            const std::string* name = nullptr;
            const std::string* number = nullptr;
            std::string swapped;
            if (!(mode & DRAW_NO_TEXT)) {
                name = m_pPartIndex->GetPinName(i);
                number = m_pPartIndex->GetPinNum(i, m_nBlock);
                // The drawing's pin-number table may show another number for this pin: the
                // show marker stays, the number after it is replaced.
                if (swaps && number && !number->empty() && m_strRef) {
                    if (const std::string* to = swaps->Find(*m_strRef, number->substr(1))) {
                        swapped = number->substr(0, 1) + *to;
                        number = &swapped;
                    }
                }
            }
            DrawPin(dc, mode, status, name, number, mul, div, pClip, context);
        }
    }
    if (mode & DRAW_NO_TEXT) return;

    if ((mode & DRAW_AREA_NAME) && context.m_bPrintPartNameFlag && m_strName) {
        const bool vertical = m_nNameVertical == 1;
        // Horizontal: starting at the point; vertical: running down from it.
        theQarnFont.PutFont(dc, ScaleCoord(m_ptP1.x + m_ptNameOffset.x, mul, div),
                            ScaleCoord(m_ptP1.y + m_ptNameOffset.y, mul, div), *m_strName,
                            static_cast<int>(m_strName->size()), kTextColours.Of(ink), mode,
                            vertical, !vertical, mul, div);
    }
    if ((mode & DRAW_AREA_REF) && context.m_bPrintPartNumFlag && m_strRef) {
        const bool vertical = m_nRefVertical == 1;
        theQarnFont.PutFont(dc, ScaleCoord(m_ptP1.x + m_ptRefOffset.x, mul, div),
                            ScaleCoord(m_ptP1.y + m_ptRefOffset.y, mul, div) - 2, *m_strRef,
                            static_cast<int>(m_strRef->size()), kTextColours.Of(ink), mode,
                            vertical, !vertical, mul, div);
    }
}
