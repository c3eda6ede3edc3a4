/*
 * Turns a read description into library data: BuildLibrary paints each part's pattern with
 * CPatternPainter on a fresh canvas, lets CPartChecker test the part's pins against that ink, then
 * copies the part, its pins and its names into the library model. Each pattern is stored once per
 * library, and the parts that use it share that copy by pointer. WriteLibraries runs BuildLibrary
 * for each library in description order, checks names across libraries and writes each file before
 * it builds the next. Every step stops at the first problem and leaves a "where: what" message in
 * the caller's error string.
 */
#include "tools/mklibs/librarybuilder.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "libstore/pininfo.h"
#include "platform/fs/files.h"
#include "tools/mklibs/statementreader.h"

namespace {

// Accepts only text that is a number all the way through: "1.5" gives 1.5, but "1.5x" fails
// because from_chars stops before the end.
bool ToDouble(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && p == end;
}

// A rectangle of dots, both corners included.
struct CBox {
    int left, top, right, bottom;
    // Corners count, so boxes that share only an edge or one dot overlap: {0,0,4,4} and {4,4,8,8}
    // meet at (4,4).
    bool Overlaps(const CBox& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

// Replays a pattern's commands onto one canvas and shifts every point by the offset built up along
// the "use" chain; the error string belongs to the caller and is written only by Fail.
class CPatternPainter {
public:
    CPatternPainter(const CDescription& desc, CSymbolCanvas& canvas, std::string& error)
        : m_desc(desc), m_canvas(canvas), m_error(error) {}

    bool Paint(const CPatternDesc& pattern, int dx, int dy, int depth) {
        // Depth counts nested "use" commands. A cycle soon passes the limit, but any chain of more
        // than eight nested uses fails the same way, circular or not.
        if (depth > 8) return Fail(pattern.m_strWhere, "patterns use each other in a circle");
        // Stops at the first failing command; what earlier commands painted stays on the canvas.
        for (const CDrawCommand& c : pattern.m_Commands)
            if (!Command(c, dx, dy, depth)) return false;
        return true;
    }

private:
    bool Fail(const std::string& where, const std::string& what) {
        m_error = where + ": " + what;
        return false;
    }

    // The arguments as integers; `count` exact, or at least `count` and even with `pairs`.
    bool Ints(const CDrawCommand& c, std::size_t count, bool pairs, std::vector<int>& v) {
        const std::size_t n = c.m_Args.size();
        // With pairs, "line" needs 4 or more values and an even count, so 6 values give three
        // points; without pairs the count must match exactly.
        if (pairs ? (n < count || n % 2 != 0) : n != count)
            return Fail(c.m_strWhere, "wrong number of values for " + c.m_strOp);
        v.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            if (!ParseInt(c.m_Args[i], v[i]))
                return Fail(c.m_strWhere, "not a number: " + c.m_Args[i]);
        return true;
    }

    // Points must lie on the canvas: a stroke that leaves it is a mistake in the description.
    bool Inside(const CDrawCommand& c, int x, int y) {
        // BuildLibrary makes the canvas 10 * grid + 1 dots, so the far edge at 10 * grid still
        // counts as inside.
        if (x >= 0 && y >= 0 && x < m_canvas.GetWidth() && y < m_canvas.GetHeight()) return true;
        return Fail(c.m_strWhere, "point (" + std::to_string(x) + ", " + std::to_string(y) +
                                      ") outside the pattern");
    }

    bool Command(const CDrawCommand& c, int dx, int dy, int depth) {
        std::vector<int> v;
        const std::string& op = c.m_strOp;
        if (op == "use") {
            if (c.m_Args.size() != 1 && c.m_Args.size() != 3)
                return Fail(c.m_strWhere, "expected: use NAME [dx dy]");
            int ox = 0, oy = 0;
            // The offset is optional; without it the used pattern is painted at the current
            // offset.
            if (c.m_Args.size() == 3 && (!ParseInt(c.m_Args[1], ox) || !ParseInt(c.m_Args[2], oy)))
                return Fail(c.m_strWhere, "bad offset");
            const CPatternDesc* other = m_desc.FindPattern(c.m_Args[0]);
            if (!other) return Fail(c.m_strWhere, "no pattern " + c.m_Args[0]);
            // Offsets add up along the chain: "use A 5 0" inside a pattern used with 10 0 paints A
            // shifted by 15 0.
            return Paint(*other, dx + ox, dy + oy, depth + 1);
        }
        if (op == "text") {
            if (c.m_Args.size() != 3) return Fail(c.m_strWhere, "expected: text x y TEXT");
            int x = 0, y = 0;
            if (!ParseInt(c.m_Args[0], x) || !ParseInt(c.m_Args[1], y))
                return Fail(c.m_strWhere, "bad text position");
            // Each character takes an 8 by 8 cell, so checking the top-left and bottom-right
            // corners covers the whole text: "AB" at (10, 5) spans (10, 5) to (25, 12).
            const int w = 8 * static_cast<int>(c.m_Args[2].size());
            if (!Inside(c, x + dx, y + dy) || !Inside(c, x + dx + w - 1, y + dy + 7)) return false;
            m_canvas.Text(x + dx, y + dy, c.m_Args[2]);
            return true;
        }
        if (op == "arc") {
            if (c.m_Args.size() != 5) return Fail(c.m_strWhere, "expected: arc cx cy r from to");
            int cx = 0, cy = 0, r = 0;
            double from = 0, to = 0;
            if (!ParseInt(c.m_Args[0], cx) || !ParseInt(c.m_Args[1], cy) ||
                !ParseInt(c.m_Args[2], r) || !ToDouble(c.m_Args[3], from) ||
                !ToDouble(c.m_Args[4], to) || r <= 0)
                return Fail(c.m_strWhere, "bad arc values");
            // The centre may lie outside (a shallow curve); the arc is cut at the pattern's
            // edges.
            m_canvas.Arc(cx + dx, cy + dy, r, from, to);
            return true;
        }
        if (op == "circle" || op == "fillcircle") {
            if (!Ints(c, 3, false, v)) return false;
            // Checks the bounding square, centre minus and plus r, so the whole circle lands on
            // the canvas.
            if (!Inside(c, v[0] + dx - v[2], v[1] + dy - v[2]) ||
                !Inside(c, v[0] + dx + v[2], v[1] + dy + v[2]))
                return false;
            if (op == "circle")
                m_canvas.Circle(v[0] + dx, v[1] + dy, v[2]);
            else
                m_canvas.FillCircle(v[0] + dx, v[1] + dy, v[2]);
            return true;
        }
        if (op == "rect" || op == "fillrect") {
            if (!Ints(c, 4, false, v)) return false;
            // Only the two given corners are checked, and together they bound the rectangle.
            if (!Inside(c, v[0] + dx, v[1] + dy) || !Inside(c, v[2] + dx, v[3] + dy)) return false;
            if (op == "rect")
                m_canvas.Rect(v[0] + dx, v[1] + dy, v[2] + dx, v[3] + dy);
            else
                m_canvas.FillRect(v[0] + dx, v[1] + dy, v[2] + dx, v[3] + dy);
            return true;
        }
        if (op == "line" || op == "poly" || op == "fillpoly") {
            if (!Ints(c, op == "line" ? 4 : 6, true, v)) return false;
            std::vector<std::pair<int, int>> points;
            for (std::size_t i = 0; i < v.size(); i += 2) {
                // Each point is shifted before it is checked, so the check applies to where the
                // stroke lands, not to where it is written.
                if (!Inside(c, v[i] + dx, v[i + 1] + dy)) return false;
                points.emplace_back(v[i] + dx, v[i + 1] + dy);
            }
            if (op == "line") {
                // Consecutive points are joined, so a line of n points draws n - 1 segments.
                for (std::size_t i = 0; i + 1 < points.size(); ++i)
                    m_canvas.Line(points[i].first, points[i].second, points[i + 1].first,
                                  points[i + 1].second);
            } else {
                m_canvas.Polygon(points, op == "fillpoly");
            }
            return true;
        }
        return Fail(c.m_strWhere, "unknown drawing command \"" + op + "\"");
    }

    // References only: the description, the canvas and the error string must outlive the painter.
    const CDescription& m_desc;
    CSymbolCanvas& m_canvas;
    std::string& m_error;
};

// Characters a pin name shows: "\" only overlines the character after it.
int ShownLength(const std::string& name) {
    int n = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Skips the backslash and counts the overlined character once, so "\RST" shows 3
        // characters.
        if (name[i] == '\\') continue;
        ++n;
    }
    return n;
}

// Where the library editor writes a pin's name (inside the body) and its number (outside), in
// the pattern's dots; the glyph cells and the overline row or column included.
CBox NameBox(int side, int ax, int ay, int n) {
    // Sides are 0 left, 1 top, 2 right, 3 bottom, as in CPinDesc; the name starts 5 dots in from
    // the anchor and takes 8 dots per character. Example: "CLK" on the left side at ay = 20 gives
    // {5, 16, 28, 24}.
    switch (side) {
        case 0:
            return {ax + 5, ay - 4, ax + 4 + 8 * n, ay + 4};
        case 1:
            return {ax - 4, ay + 5, ax + 4, ay + 4 + 8 * n};
        case 2:
            return {ax - 4 - 8 * n, ay - 4, ax - 5, ay + 4};
        default:
            return {ax - 4, ay - 4 - 8 * n, ax + 4, ay - 5};
    }
}

// The number sits outside the body and ends d dots from the anchor, so its box may have negative
// coordinates. Example: two digits on the left side, d = 8, ay = 20 give {-23, 10, -8, 18}.
CBox NumberBox(int side, int ax, int ay, int n, int d) {
    switch (side) {
        case 0:
            return {ax - d + 1 - 8 * n, ay - 10, ax - d, ay - 2};
        case 1:
            return {ax - 9, ay - d + 1 - 8 * n, ax - 2, ay - d};
        case 2:
            return {ax + d, ay - 10, ax + d + 8 * n - 1, ay - 2};
        default:
            return {ax - 9, ay + d, ax - 2, ay + d + 8 * n - 1};
    }
}

// Checks one part's pins before the part goes into the library. m_ink is the part's painted
// pattern, or null for a part drawn as a plain box, and then names are checked against the body
// outline only.
class CPartChecker {
public:
    CPartChecker(const CPartDesc& part, const CSymbolCanvas* ink, std::string& error)
        : m_part(part), m_ink(ink), m_error(error) {}

    bool Check() {
        if (m_part.m_strPrefix.empty()) return Fail(m_part.m_strWhere, "empty prefix");
        std::set<std::pair<int, int>> places;
        std::vector<std::set<std::string>> numbers(m_part.m_nBlocks);
        std::vector<std::pair<CBox, std::string>> names, shownNumbers;
        for (const CPinDesc& pin : m_part.m_Pins) {
            // Left and right pins run along the height, top and bottom pins along the width.
            // Positions 0 and the full length are corners, so a 4x3 part takes left pins at 1 and
            // 2 only.
            const int length = pin.m_nSide % 2 == 0 ? m_part.m_nY : m_part.m_nX;
            if (pin.m_nPos < 1 || pin.m_nPos >= length)
                return Fail(pin.m_strWhere, "pin not on its side away from the corners");
            if (!places.insert({pin.m_nSide, pin.m_nPos}).second)
                return Fail(pin.m_strWhere, "two pins at one place");
            if (static_cast<int>(pin.m_Numbers.size()) != m_part.m_nBlocks)
                return Fail(pin.m_strWhere, "one number per block needed");
            // Numbers must be unique within each block separately; the same number may appear in
            // different blocks.
            for (int b = 0; b < m_part.m_nBlocks; ++b)
                if (!numbers[b].insert(pin.m_Numbers[b]).second)
                    return Fail(pin.m_strWhere, "pin number " + pin.m_Numbers[b] + " twice");
            // The anchor, in dots, is where the pin meets the body's edge.
            const int ax =
                pin.m_nSide == 2 ? 10 * m_part.m_nX : (pin.m_nSide == 0 ? 0 : 10 * pin.m_nPos);
            const int ay =
                pin.m_nSide == 3 ? 10 * m_part.m_nY : (pin.m_nSide == 1 ? 0 : 10 * pin.m_nPos);
            if (!pin.m_strName.empty()) {
                const CBox box = NameBox(pin.m_nSide, ax, ay, ShownLength(pin.m_strName));
                // The name must lie strictly inside the outline; the edge dots at 0 and 10 * size
                // are excluded.
                if (box.left < 1 || box.top < 1 || box.right >= 10 * m_part.m_nX ||
                    box.bottom >= 10 * m_part.m_nY)
                    return Fail(pin.m_strWhere, "pin name " + pin.m_strName + " leaves the body");
                // The box lies inside the body, so every dot Inked reads is on the canvas, which
                // is 10 * size + 1 dots wide.
                if (m_ink && Inked(box))
                    return Fail(pin.m_strWhere, "pin name " + pin.m_strName + " over the symbol");
                names.emplace_back(box, pin.m_strName);
            }
            // Hidden numbers take no room, so they are left out of the overlap check.
            if (pin.m_strMarks.find('H') == std::string::npos) {
                // The box uses the widest number of all blocks so it holds any block's number;
                // messages name block 0's number.
                int widest = 0;
                for (const std::string& n : pin.m_Numbers)
                    widest = std::max(widest, static_cast<int>(n.size()));
                // A short pin ('S') puts the number 2 dots from the anchor instead of 8.
                const int d = pin.m_strMarks.find('S') != std::string::npos ? 2 : 8;
                shownNumbers.emplace_back(NumberBox(pin.m_nSide, ax, ay, widest, d),
                                          pin.m_Numbers[0]);
            }
        }
        // Name boxes lie inside the body and number boxes lie outside it on every side, so each
        // list is only checked against itself.
        if (!Apart(names, "pin names") || !Apart(shownNumbers, "pin numbers")) return false;
        return true;
    }

private:
    bool Fail(const std::string& where, const std::string& what) {
        // Messages also carry the part's name, since one place can hold several pins.
        m_error = where + ": " + m_part.m_strName + ": " + what;
        return false;
    }

    bool Inked(const CBox& box) const {
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
                if (m_ink->GetDot(x, y)) return true;
        return false;
    }

    bool Apart(const std::vector<std::pair<CBox, std::string>>& boxes, const std::string& what) {
        // Compares every pair and reports the first overlapping pair in pin order.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].first.Overlaps(boxes[j].first))
                    return Fail(m_part.m_strWhere, what + " " + boxes[i].second + " and " +
                                                       boxes[j].second + " overlap");
        return true;
    }

    const CPartDesc& m_part;
    const CSymbolCanvas* m_ink;
    std::string& m_error;
};

// Only N, C and S become flags; H is carried by the first character of each stored number instead.
int PinFlags(const std::string& marks) {
    int flags = 0;
    if (marks.find('N') != std::string::npos) flags |= CPinInfo::kNegation;
    if (marks.find('C') != std::string::npos) flags |= CPinInfo::kClock;
    if (marks.find('S') != std::string::npos) flags |= CPinInfo::kShort;
    return flags;
}

}  // namespace

bool RenderPattern(const CDescription& desc, const CPatternDesc& pattern, CSymbolCanvas& canvas,
                   std::string& error) {
    CPatternPainter painter(desc, canvas, error);
    // Starts with no offset and at depth 0.
    return painter.Paint(pattern, 0, 0, 0);
}

bool BuildLibrary(const CDescription& desc, const CLibraryDesc& library, CDvoData& lib,
                  std::string& error) {
    // Emptied first, so a reused lib holds only this library; on failure it is left partly filled.
    lib.RemoveAll();
    // The map holds pointers to patterns owned by lib.m_Patterns; moving a unique_ptr leaves its
    // object in place, so these pointers stay valid.
    std::map<std::string, CPtnData*> patterns;
    std::set<std::string> names;
    for (const CPartDesc& d : library.m_Parts) {
        CPtnData* pattern = nullptr;
        std::optional<CSymbolCanvas> canvas;
        if (!d.m_strPattern.empty()) {
            const CPatternDesc* p = desc.FindPattern(d.m_strPattern);
            if (!p) {
                error = d.m_strWhere + ": no pattern " + d.m_strPattern;
                return false;
            }
            // The pattern's grid must match the part's size exactly.
            if (p->m_nGridX != d.m_nX || p->m_nGridY != d.m_nY) {
                error = d.m_strWhere + ": pattern " + d.m_strPattern + " is made for another size";
                return false;
            }
            // The extra dot makes room for both edges, 0 and 10 * grid: a 4x3 pattern gets a
            // canvas 41 by 31 dots.
            canvas.emplace(10 * p->m_nGridX + 1, 10 * p->m_nGridY + 1);
            // The pattern is painted again for every part, even when it is already stored, because
            // the checker needs this part's ink.
            if (!RenderPattern(desc, *p, *canvas, error)) return false;
            auto found = patterns.find(p->m_strName);
            // The first part that uses a pattern stores it; later parts share that copy.
            if (found == patterns.end()) {
                auto ptn = std::make_unique<CPtnData>();
                ptn->m_strName = p->m_strName;
                canvas->ToPattern(*ptn);
                found = patterns.emplace(p->m_strName, ptn.get()).first;
                lib.m_Patterns.push_back(std::move(ptn));
            }
            pattern = found->second;
        }
        CPartChecker checker(d, canvas ? &*canvas : nullptr, error);
        if (!checker.Check()) return false;

        auto part = std::make_unique<CPartInfo>();
        part->m_strPrefix = d.m_strPrefix;
        part->m_nX = d.m_nX;
        part->m_nY = d.m_nY;
        part->m_nBlocks = d.m_nBlocks;
        part->m_pPattern = pattern;
        for (const CPinDesc& p : d.m_Pins) {
            auto pin = std::make_unique<CPinInfo>();
            pin->m_strName = p.m_strName;
            pin->m_nFlags = PinFlags(p.m_strMarks);
            pin->m_nLTRB = p.m_nSide;
            pin->m_nPos = p.m_nPos;
            // Each stored number starts with 'D' or 'H', and the preview reads that first
            // character to tell hidden numbers apart: pin 5 marked H is stored as "H5".
            const char shown = p.m_strMarks.find('H') == std::string::npos ? 'D' : 'H';
            for (const std::string& n : p.m_Numbers) pin->m_Numbers.push_back(shown + n);
            part->m_Pins.push_back(std::move(pin));
        }
        // The part's own name goes first, so the preview, which titles a part with the first name
        // pointing at it, shows this name.
        std::vector<std::string> partNames{d.m_strName};
        partNames.insert(partNames.end(), d.m_Aliases.begin(), d.m_Aliases.end());
        for (const std::string& name : partNames) {
            // Names are unique within this library here; WriteLibraries checks them across
            // libraries.
            if (!names.insert(name).second) {
                error = d.m_strWhere + ": name " + name + " given twice";
                return false;
            }
            auto entry = std::make_unique<CNameEntry>();
            entry->m_strName = name;
            // The pointer is taken before the part moves into lib; the object itself stays where
            // it is.
            entry->m_pPart = part.get();
            lib.m_Names.push_back(std::move(entry));
        }
        lib.m_Parts.push_back(std::move(part));
    }
    return true;
}

bool WriteLibraries(const CDescription& desc, const std::string& outFolder, std::string& error) {
    if (!platform::fs::MakeFolders(outFolder)) {
        error = outFolder + ": cannot be made";
        return false;
    }
    // Records which library first took each name.
    std::map<std::string, std::string> owner;  // part name -> library
    for (const CLibraryDesc& library : desc.m_Libraries) {
        CDvoData lib;
        if (!BuildLibrary(desc, library, lib, error)) return false;
        for (const auto& entry : lib.m_Names) {
            // emplace keeps the first owner, so a second claim on a name is an error that names
            // both libraries.
            auto [it, fresh] = owner.emplace(entry->m_strName, library.m_strFileName);
            if (!fresh) {
                error = library.m_strWhere + ": " + entry->m_strName + " is in " + it->second +
                        " already";
                return false;
            }
        }
        // Each file is written before the next library is built, so earlier files stay on disk
        // when a later library fails.
        const std::string path = outFolder + "/" + library.m_strFileName;
        if (!lib.WriteLb3(path)) {
            error = path + ": " + lib.GetLastError();
            return false;
        }
    }
    return true;
}
