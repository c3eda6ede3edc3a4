// Antenna wires: wires with an end that connects to nothing. The scan deletes them, pass after
// pass, until none is left, and writes one report line per free end for "antena.txt".
//
// A wire end is connected when, on the wire's page, among the objects not deleted:
//  - a pin end of a part or tag lies on it, or a pin end lies strictly inside the wire;
//  - another wire has an end there, or the end lies strictly inside another wire running the
//    same way on the same line (crossing wires do not connect);
//  - a junction lies there;
//  - an entry has one of its ends there: its position p, and p + (10, -10) for styles 0 and 2
//    or p + (-10, -10) for styles 1 and 3.
//
// "antena.txt" (CP932, CR LF): before the first report line "【***アンテナ線を削除しました***】";
// a report line is "  [XY座標] x y [ページ] page"; after the passes an empty line,
// "【***保存先***】" and " " + the saved drawing's path without line end.
#pragma once

#include <string>
#include <string_view>

#include "drawing/geometry.h"

class CQarnDoc;

struct CAntennaScan {
    int m_nDeleted = 0;    // wires flagged deleted
    std::string m_report;  // the report lines, header first when there is one (CP932)
};

// Flags every antenna wire of the generations deleted (status word 0x80000), in passes until a
// pass finds none. No generation is opened: the command saves and reopens the drawing after it.
CAntennaScan DeleteAntennaWires(CQarnDoc& doc);

// The report line of a free end, CR LF included. The y coordinate goes through the band rule of
// the old multi-sheet coordinates: page 1 and y itself on any sheet.
std::string AntennaReportLine(CPoint end);

// The closing lines of the report; `savedPath` is the saved drawing's path as CP932.
std::string AntennaReportClosing(std::string_view savedPath);
