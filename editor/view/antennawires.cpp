/*
 * Flags deleted the wires with an unconnected end, repeating passes over every data list until a
 * pass deletes nothing, and builds the CP932 report of the free ends. Pass asks IsConnected about
 * each end of each live wire, and IsConnected walks the live objects again. A wire flagged in a
 * pass no longer counts as a connection for the wires checked after it.
 */
#include "editor/view/antennawires.h"

#include "drawing/qarndoc.h"
#include "drawing/qarnobj.h"
#include "platform/text/cp932.h"

namespace {

std::string Cp932(std::string_view utf8) {
    // A string that does not convert gives an empty string.
    return platform::text::Utf8ToCp932(utf8).value_or(std::string{});
}

bool Between(int v, int a, int b) {
    // The test is strict on both sides and works in either order: Between(5, 0, 10) and Between(5,
    // 10, 0) are true, while Between(0, 0, 10) is false.
    return (a < v && v < b) || (b < v && v < a);
}

struct CSegment {
    CPoint a, b;
    bool Horizontal() const { return a.y == b.y; }
    bool Vertical() const { return a.x == b.x; }
    // The point lies strictly inside the segment (not on an end).
    bool StrictlyInside(CPoint p) const {
        if (Horizontal() && p.y == a.y && Between(p.x, a.x, b.x)) return true;
        return Vertical() && p.x == a.x && Between(p.y, a.y, b.y);
    }
};

class CScanner {
public:
    explicit CScanner(CQarnDoc& doc) : m_doc(doc) {}

    // One pass; true when it deleted a wire.
    bool Pass(CAntennaScan& scan) {
        bool deleted = false;
        ForEachLive([&](CQarnObj& wire) {
            if (wire.GetType() != QARN_WIRE) return;
            const CSegment w{wire.GetP1(), wire.GetP2()};
            bool found = false;
            for (CPoint end : {w.a, w.b}) {
                if (IsConnected(wire, w, end)) continue;
                found = true;
                // The header is added once, before the first line of the whole scan, because the
                // report carries over between passes.
                if (scan.m_report.empty())
                    scan.m_report = Cp932("【***アンテナ線を削除しました***】\r\n");
                scan.m_report += AntennaReportLine(end);
            }
            // A wire with both ends free adds two report lines but counts once.
            if (found) {
                wire.SetStatus(OBJ_DELETED);
                ++scan.m_nDeleted;
                deleted = true;
            }
        });
        return deleted;
    }

private:
    template <class F>
    void ForEachLive(F f) {
        for (int n = 0; CQarnObjList* list = m_doc.GetDataList(n); ++n)
            for (auto& obj : *list)
                if (!obj->IsDeleted()) f(*obj);
    }

    bool IsConnected(const CQarnObj& self, const CSegment& w, CPoint end) {
        bool connected = false;
        ForEachLive([&](CQarnObj& obj) {
            if (connected || &obj == &self || obj.GetLayer() != self.GetLayer()) return;
            switch (obj.GetType()) {
                case QARN_PART:
                case QARN_TAG:
                    for (int i = 0; i < obj.GetNodeCount(); ++i) {
                        CPoint node;
                        // A pin strictly inside the wire connects whichever end is asked about.
                        if (obj.GetNode(i, node) && (node == end || w.StrictlyInside(node)))
                            connected = true;
                    }
                    break;
                case QARN_WIRE: {
                    const CSegment o{obj.GetP1(), obj.GetP2()};
                    if (end == o.a || end == o.b) connected = true;
                    if ((w.Horizontal() && o.Horizontal()) || (w.Vertical() && o.Vertical()))
                        if (o.StrictlyInside(end)) connected = true;
                    break;
                }
                case QARN_JUNC:
                    connected = end == obj.GetP1();
                    break;
                case QARN_ENTRY: {
                    const CPoint p = obj.GetP1();
                    const int style = obj.GetStyle();
                    // For p (100, 50), style 1 or 3 gives (90, 40); any other style gives (110,
                    // 40).
                    const CPoint other{style == 1 || style == 3 ? p.x - 10 : p.x + 10, p.y - 10};
                    connected = end == p || end == other;
                    break;
                }
                default:
                    break;
            }
        });
        return connected;
    }

    CQarnDoc& m_doc;
};

}  // namespace

CAntennaScan DeleteAntennaWires(CQarnDoc& doc) {
    CAntennaScan scan;
    CScanner scanner(doc);
    // Each pass returning true has flagged at least one wire, so the loop ends. A deletion can
    // free the ends of wires that touched it, and the next pass finds them.
    while (scanner.Pass(scan)) {
    }
    return scan;
}

std::string AntennaReportLine(CPoint end) {
    std::string page = "1";
    int y = end.y;
    // The values of t run from 145000 down to 5000. Each t below the remaining y sets the page to
    // 31 - i and subtracts t. For y 150000: i 1 gives t 145000, page 30 and y 5000, and no later t
    // is below 5000. A y of 5000 or less keeps page 1.
    for (int i = 1; i <= 29; ++i) {
        const int t = 150000 - 5000 * i;
        if (t < y) {
            page = std::to_string(31 - i);
            y -= t;
        }
    }
    return Cp932("  [XY座標] ") + std::to_string(end.x) + " " + std::to_string(y) + " " +
           Cp932("[ページ] ") + page + "\r\n";
}

std::string AntennaReportClosing(std::string_view savedPath) {
    return "\r\n" + Cp932("【***保存先***】") + "\r\n " + std::string(savedPath);
}
