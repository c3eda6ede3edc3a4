// A copy of an open drawing for the whole-drawing commands that change the drawing only by way
// of a saved file (antenna-wire deletion, back annotation) and for the data check's hand-over.
//
// The copy holds its own objects: the generations with their deleted ones, the floating data
// and the selected objects it was copied from, with the same ring positions, flags, statuses
// and levels, so that fixing its floating data leaves exactly what fixing the drawing's would.
// It has the drawing's services, sheet, layer word, edit page and version code, and a copy of what
// the drawing's parts keep (numbering tables with their state, pin-number table), which its
// save writes into the side-file records. The drawing itself is not touched: a command that
// fails half way leaves the window as it was.
#pragma once

#include "drawing/qarndoc.h"

class CDrawingCopy : public CQarnDoc {
public:
    explicit CDrawingCopy(CQarnDoc& source);

    // False when an object could not be copied (memory ran out): the copy lacks it and must
    // not be written.
    bool IsComplete() const { return m_bComplete; }

private:
    void CopyList(const CQarnObjList& from, CQarnObjList& to);

    bool m_bComplete = true;
};
