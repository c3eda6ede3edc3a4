// mksample_preview LIBRARY-FOLDER DRAWING.drw OUTPUT-PREFIX [SCALE]: one PNG picture per page
// of a drawing (OUTPUT-PREFIX-1.png, ...), for looking at the sample drawing while the editor's
// own part drawing is not there: wires, junctions, tags, labels and parts (symbol, pin lines,
// negation circles, pin names and shown numbers, name and reference texts) placed as the part
// drawing places them, in black and blue on white.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "drawing/partindex.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "libstore/pattern.h"
#include "parts/qarnpart.h"
#include "tools/mklibs/previewsheet.h"
#include "tools/mksample/sampledrawing.h"

namespace {

const QRgb kInk = qRgb(0, 0, 0);
const QRgb kText = qRgb(0, 0, 160);
const QRgb kNet = qRgb(0, 110, 0);

std::string Text(const std::string* text) {
    return text ? *text : std::string();
}

void DrawPart(CPreviewSheet& s, const CQarnPart& part) {
    const CRect body = part.GetBodyRect();
    CPartIndex* entry = part.GetPartIndex();
    const PatternBitmap* ptn = entry->GetPattern();
    int w = 0, h = 0;
    const unsigned char* rows = nullptr;
    if (ptn && CPattern::SplitHeader(
                   std::string_view(reinterpret_cast<const char*>(ptn->data()), ptn->size()), &w,
                   &h, &rows)) {
        CPattern turned;
        turned.Transform(rows, w, h, part.GetDirection(), part.IsMirrored());
        for (int y = 0; y < turned.GetResultHeight(); ++y)
            for (int x = 0; x < turned.GetResultWidth(); ++x)
                if (turned.GetResultDot(x, y)) s.Plot(body.left + x, body.top + y, kInk);
    } else {
        s.Line(body.left, body.top, body.right, body.top, kInk);
        s.Line(body.right, body.top, body.right, body.bottom, kInk);
        s.Line(body.right, body.bottom, body.left, body.bottom, kInk);
        s.Line(body.left, body.bottom, body.left, body.top, kInk);
    }
    const int dx[4] = {10, 0, -10, 0}, dy[4] = {0, 10, 0, -10};
    for (int i = 0; i < entry->GetPinCount(); ++i) {
        const std::uint32_t status = entry->GetPinStatus(i);
        CPoint e;
        int side = 0;
        part.GetPinEnd(status, e, side);
        if (status & 0x80000000u) {
            // Negation circle next to the body, the rest of the lead outside it.
            const int cx = e.x + dx[side] * 6 / 10, cy = e.y + dy[side] * 6 / 10;
            for (int a = 0; a < 360; a += 10)
                s.Plot(cx + static_cast<int>(3.5 * std::cos(a * M_PI / 180)),
                       cy + static_cast<int>(3.5 * std::sin(a * M_PI / 180)), kInk);
            s.Line(e.x, e.y, e.x + dx[side] * 2 / 10, e.y + dy[side] * 2 / 10, kInk);
        } else {
            s.Line(e.x, e.y, e.x + dx[side] * 9 / 10, e.y + dy[side] * 9 / 10, kInk);
        }
        const std::string name = Text(entry->GetPinName(i));
        if (!name.empty()) {
            if (side == 0) s.Text(e.x + 15, e.y + 4, name, false, true, kText);
            if (side == 1) s.Text(e.x + 4, e.y + 15, name, true, false, kText);
            if (side == 2) s.Text(e.x - 15, e.y + 4, name, false, false, kText);
            if (side == 3) s.Text(e.x + 4, e.y - 15, name, true, true, kText);
        }
        const std::string number = Text(entry->GetPinNum(i, part.GetBlock()));
        if (number.size() > 1 && number[0] == '+') {
            const int d = (status & 0x10000000u) ? 8 : 2;
            const std::string n = number.substr(1);
            if (side == 0) s.Text(e.x + d, e.y - 2, n, false, false, kText);
            if (side == 1) s.Text(e.x - 2, e.y + d, n, true, false, kText);
            if (side == 2) s.Text(e.x - d, e.y - 2, n, false, true, kText);
            if (side == 3) s.Text(e.x - 2, e.y - d, n, true, true, kText);
        }
    }
    const CPoint p1 = part.GetP1();
    if (part.GetName())
        s.Text(p1.x + part.GetNameOffset().x, p1.y + part.GetNameOffset().y, *part.GetName(),
               part.GetNameVertical() == 1, true, kText);
    if (part.GetRef())
        s.Text(p1.x + part.GetRefOffset().x, p1.y + part.GetRefOffset().y - 2, *part.GetRef(),
               part.GetRefVertical() == 1, true, kText);
}

void DrawObject(CPreviewSheet& s, CQarnObj& obj) {
    const CPoint p = obj.GetP1();
    switch (obj.GetType()) {
        case QARN_WIRE:
            s.Line(p.x, p.y, obj.GetP2().x, obj.GetP2().y, kNet);
            break;
        case QARN_JUNC:
            for (int y = -2; y <= 2; ++y)
                for (int x = -2; x <= 2; ++x)
                    if (x * x + y * y <= 5) s.Plot(p.x + x, p.y + y, kNet);
            break;
        case QARN_LABEL:
            s.Text(p.x, p.y - 2, Text(static_cast<CQarnLabel&>(obj).GetText()), false, true, kNet);
            break;
        case QARN_TAG: {
            auto& tag = static_cast<CQarnTag&>(obj);
            const std::string text = Text(tag.GetText());
            const int w = CQarnTag::GetWidth(static_cast<int>(text.size()));
            const int left = p.x + ((obj.GetStyle() & 1) ? 5 : 0);
            const int right = p.x + w - ((obj.GetStyle() & 2) ? 5 : 0);
            s.Line(left, p.y - 5, right, p.y - 5, kInk);
            s.Line(left, p.y + 5, right, p.y + 5, kInk);
            s.Line(left, p.y - 5, p.x, p.y, kInk);
            s.Line(p.x, p.y, left, p.y + 5, kInk);
            s.Line(right, p.y - 5, p.x + w, p.y, kInk);
            s.Line(p.x + w, p.y, right, p.y + 5, kInk);
            s.Text(p.x + (w - 8 * static_cast<int>(text.size())) / 2, p.y + 4, text, false, true,
                   kText);
            break;
        }
        case QARN_PART:
            DrawPart(s, static_cast<CQarnPart&>(obj));
            break;
        default:
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: mksample_preview LIBRARY-FOLDER DRAWING.drw OUTPUT-PREFIX [SCALE]\n");
        return 2;
    }
    const int scale = argc > 4 ? std::max(1, std::atoi(argv[4])) : 2;
    CScratchProgramFolder folder(argv[1]);
    std::string error;
    if (!folder.IsReady(error)) {
        std::fprintf(stderr, "mksample_preview: %s\n", error.c_str());
        return 1;
    }
    CQarnDoc doc;
    if (!doc.OnOpenDocument(argv[2])) {
        std::fprintf(stderr, "mksample_preview: cannot open %s\n", argv[2]);
        return 1;
    }
    CSize sheet;
    doc.GetSheetSize(&sheet);
    std::set<int> pages;
    for (const auto& obj : *doc.GetDataList(0)) pages.insert(obj->GetLayer());
    for (int page : pages) {
        CPreviewSheet s(sheet.cx, sheet.cy);
        for (const auto& obj : *doc.GetDataList(0))
            if (obj->GetLayer() == page) DrawObject(s, *obj);
        const std::string out = std::string(argv[3]) + "-" + std::to_string(page + 1) + ".png";
        if (!s.Save(out, scale)) {
            std::fprintf(stderr, "mksample_preview: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    doc.OnCloseDocument();
    return 0;
}
