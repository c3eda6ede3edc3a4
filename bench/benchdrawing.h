// The generated drawings of the benchmarks (run by hand, outside CI): each page holds 7 columns
// of cells of 300 x 100 units, `rows` rows (at most 48 fit on a page; pages are at most 30). A
// cell has two resistors, a GND symbol, a junction, a label, a tag and eight wires drawn in
// touching pieces, so the joining, the cuts at junctions and pins, the naming by power parts,
// labels and tags (the tag names repeat on every page: nets across pages) and the tracing all
// get work. 30 pages of 12 rows give 5040 parts, 2520 power parts and 20160 wires.
#pragma once

#include <ctime>
#include <string>

namespace bench {

inline const char* kLibrary =
    "+QARN3_LIB_V.1.0\n"
    "+COMP,N:R\nX:2,Y:1,B:1\nR:R\n"
    "+PIN,N:A,L:L1,M:1,-PIN\n+PIN,N:B,L:R1,M:2,-PIN\n-COMP\n"
    "+COMP,N:GND\nX:1,Y:1,B:1\n+PIN,N:GND,L:B0,M:1,-PIN\n-COMP\n";

// Records of the hand-over drawing: type byte, then the body (little-endian, signed 16-bit
// coordinates).
class CWriter {
public:
    void Page() {
        m_bytes += 'f';
        std::string header(59, '\0');
        header.replace(0, 19, " QX DATA FILE $0001");
        header[19] = '\x1A';
        m_bytes += header;
    }
    void Wire(int x1, int y1, int x2, int y2) {
        Byte(3);
        Word(0);
        Word(x1);
        Word(y1);
        Word(x2);
        Word(y2);
    }
    void Junc(int x, int y) {
        Byte(0);
        Word(0);
        Word(x);
        Word(y);
    }
    void Text(int type, int x, int y, const std::string& text) {
        Byte(type);
        Word(0);
        Word(x);
        Word(y);
        std::string field(32, '\0');
        field[0] = static_cast<char>(text.size());
        field.replace(1, text.size(), text);
        m_bytes += field;
    }
    void Part(int x, int y, const std::string& library, const std::string& ref) {
        Byte(8);
        std::string body(147, '\0');
        body[2] = static_cast<char>(x & 0xFF);
        body[3] = static_cast<char>(x >> 8);
        body[4] = static_cast<char>(y & 0xFF);
        body[5] = static_cast<char>(y >> 8);
        body[20] = 3;
        body.replace(21, 3, "10k");
        body[75] = static_cast<char>(ref.size());
        body.replace(76, ref.size(), ref);
        body.replace(96, library.size(), library);
        m_bytes += body;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    void Byte(int v) { m_bytes += static_cast<char>(v & 0xFF); }
    void Word(int v) {
        Byte(v);
        Byte(v >> 8);
    }
    std::string m_bytes;
};

struct CSize {
    int parts = 0, powerParts = 0, wires = 0;
};

inline std::string Numbered(std::string prefix, int n) {
    return prefix.append(std::to_string(n));
}

inline std::string MakeDrawing(int pages, int rows, CSize& size) {
    CWriter w;
    int ref = 0;
    for (int page = 0; page < 30; ++page) {
        w.Page();
        if (page >= pages) continue;
        for (int cell = 0; cell < 7 * rows; ++cell) {
            const int cx = 100 + (cell % 7) * 300, cy = 100 + (cell / 7) * 100;
            const int y = cy + 50;
            // A at (cx + 60, y): pins (cx + 30, y), (cx + 70, y); B 100 units to the right.
            w.Part(cx + 60, y, "R", Numbered("R", ++ref));
            w.Part(cx + 160, y, "R", Numbered("R", ++ref));
            w.Wire(cx + 10, y, cx + 20, y);  // A's lead to the junction, in two pieces
            w.Wire(cx + 20, y, cx + 30, y);
            w.Wire(cx + 10, cy + 20, cx + 10, y);  // the vertical to GND, in two pieces
            w.Wire(cx + 10, y, cx + 10, cy + 80);
            w.Junc(cx + 10, y);
            w.Part(cx + 20, cy + 10, "GND", "");  // pin at (cx + 10, cy + 20)
            w.Wire(cx + 70, y, cx + 100, y);      // A to B, labelled
            w.Wire(cx + 130, y, cx + 100, y);
            w.Text(5, cx + 100, y, Numbered(Numbered("N", page) + "_", cell));
            w.Wire(cx + 170, y, cx + 210, y);  // B to a tag shared by every page
            w.Wire(cx + 210, y, cx + 250, y);
            w.Text(6, cx + 250, y, Numbered("T", cell));
            size.parts += 2;
            size.powerParts += 1;
            size.wires += 8;
        }
    }
    return w.Bytes();
}

// CPU time of this process in seconds: figures stay comparable on a machine shared with other
// work.
inline double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
