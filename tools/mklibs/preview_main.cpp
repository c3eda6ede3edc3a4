// mklibs_preview LIBRARY.LB3 OUTPUT.png [SCALE [PART ...]]: a sheet of the parts of a text
// library (all, or those named) as
// the library editor's part view shows it (body or pattern in black, pins with their marks,
// names in blue, numbers in blue or, when hidden, red), for looking at the shipped symbols.
// The library is read with the library editor's reader.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "libstore/dvodata.h"
#include "tools/mklibs/previewsheet.h"

namespace {

// The pin marks of the part view: [kind][side], 16 dots wide, each row two bytes; the mark
// bitmaps include the pin line. Kinds: clock, negation, negated clock; sides L T R B.
struct CMark {
    int rows;
    const char* hex;
};
const CMark kMarks[3][4] = {
    {{7, "0030 0028 0024 FFE2 0024 0028 0030"},
     {15, "1000 1000 1000 1000 1000 1000 1000 1000 1000 1000 FE00 8200 4400 2800 1000"},
     {7, "1800 2800 4800 8FFE 4800 2800 1800"},
     {15, "1000 2800 4400 8200 FE00 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000"}},
    {{7, "0380 0440 0820 F820 0820 0440 0380"},
     {15, "1000 1000 1000 1000 3800 4400 8200 8200 8200 4400 3800 0000 0000 0000 0000"},
     {7, "0380 0440 0820 083E 0820 0440 0380"},
     {15, "0000 0000 0000 0000 3800 4400 8200 8200 8200 4400 3800 1000 1000 1000 1000"}},
    {{7, "03B0 0468 0824 F822 0824 0468 03B0"},
     {15, "1000 1000 1000 1000 3800 4400 8200 8200 8200 4400 FE00 8200 4400 2800 1000"},
     {7, "1B80 2C40 4820 883E 4820 2C40 1B80"},
     {15, "1000 2800 4400 8200 FE00 4400 8200 8200 8200 4400 3800 1000 1000 1000 1000"}},
};

std::string Label(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\') {
            if (i + 1 < name.size()) out += static_cast<char>(name[++i] | 0x80);
            continue;
        }
        out += name[i];
    }
    return out;
}

void DrawPart(CPreviewSheet& s, int ox, int oy, const CPartInfo& part, const std::string& title) {
    const QRgb black = qRgb(0, 0, 0), blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0);
    const int X = part.m_nX * 10, Y = part.m_nY * 10;
    s.Text(ox, oy + Y + 30, title, false, true, qRgb(0, 128, 0));
    if (part.m_pPattern) {
        for (int y = 0; y < part.m_pPattern->m_nHeight; ++y)
            for (int x = 0; x < part.m_pPattern->m_nWidth; ++x)
                if (part.m_pPattern->GetDot(x, y)) s.Plot(ox + x, oy + y, black);
    } else {
        s.Line(ox, oy, ox, oy + Y, black);
        s.Line(ox, oy + Y, ox + X, oy + Y, black);
        s.Line(ox + X, oy + Y, ox + X, oy, black);
        s.Line(ox + X, oy, ox, oy, black);
    }
    for (const auto& pin : part.m_Pins) {
        const int p = pin->m_nPos * 10, side = pin->m_nLTRB;
        const int x = ox + (side == 2 ? X : side == 0 ? 0 : p);
        const int y = oy + (side == 3 ? Y : side == 1 ? 0 : p);
        const int shape = pin->m_nFlags & 12;
        if (shape == 0) {
            const int dx[4] = {-10, 0, 10, 0}, dy[4] = {0, -10, 0, 10};
            s.Line(x + dx[side], y + dy[side], x, y, black);
        } else {
            const CMark& m = kMarks[shape / 4 - 1][side];
            const int lx[4] = {x - 10, x - 3, x - 4, x - 3}, ty[4] = {y - 3, y - 10, y - 3, y - 4};
            for (int r = 0; r < m.rows; ++r) {
                const unsigned bits = std::stoul(std::string(m.hex + 5 * r, 4), nullptr, 16);
                for (int k = 0; k < 16; ++k)
                    if (bits & (0x8000u >> k)) s.Plot(lx[side] + k, ty[side] + r, black);
            }
        }
        const std::string name = Label(pin->m_strName);
        if (!name.empty()) {
            if (side == 0) s.Text(x + 5, y + 4, name, false, true, blue);
            if (side == 1) s.Text(x + 4, y + 5, name, true, false, blue);
            if (side == 2) s.Text(x - 5, y + 4, name, false, false, blue);
            if (side == 3) s.Text(x + 4, y - 5, name, true, true, blue);
        }
        const std::string& num = pin->m_Numbers.empty() ? std::string() : pin->m_Numbers[0];
        if (num.size() > 1) {
            const QRgb c = num[0] == 'H' ? red : blue;
            const std::string text = num.substr(1);
            const int d = (pin->m_nFlags & 1) ? 2 : 8;
            if (side == 0) s.Text(x - d, y - 2, text, false, false, c);
            if (side == 1) s.Text(x - 2, y - d, text, true, true, c);
            if (side == 2) s.Text(x + d, y - 2, text, false, true, c);
            if (side == 3) s.Text(x - 2, y + d, text, true, false, c);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mklibs_preview LIBRARY.LB3 OUTPUT.png [SCALE [PART ...]]\n");
        return 2;
    }
    CDvoData lib;
    if (!lib.ReadLb3(argv[1])) {
        std::fprintf(stderr, "mklibs_preview: %s\n", lib.GetLastError().c_str());
        return 1;
    }
    const int scale = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    // One cell per name, laid out in rows.
    int columns = 6;
    int cellW = 0, cellH = 0;
    for (const auto& part : lib.m_Parts) {
        cellW = std::max(cellW, part->m_nX * 10 + 80);
        cellH = std::max(cellH, part->m_nY * 10 + 70);
    }
    // One cell per part, titled with its main name (the first name that points at it).
    std::vector<const CNameEntry*> mains;
    for (const auto& part : lib.m_Parts) {
        for (const auto& entry : lib.m_Names)
            if (entry->m_pPart == part.get()) {
                bool wanted = argc <= 4;
                for (int a = 4; a < argc; ++a) wanted = wanted || entry->m_strName == argv[a];
                if (wanted) mains.push_back(entry.get());
                break;
            }
    }
    const int count = static_cast<int>(mains.size());
    // As many columns as fit a picture 1560 dots wide.
    columns = std::max(1, std::min(1560 / std::max(1, cellW * scale), count));
    const int rows = std::max(1, (count + columns - 1) / columns);
    CPreviewSheet sheet(columns * cellW, rows * cellH);
    for (int i = 0; i < count; ++i) {
        const CNameEntry* entry = mains[i];
        DrawPart(sheet, (i % columns) * cellW + 35, (i / columns) * cellH + 25, *entry->m_pPart,
                 entry->m_strName);
    }
    if (!sheet.Save(argv[2], scale)) {
        std::fprintf(stderr, "mklibs_preview: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
