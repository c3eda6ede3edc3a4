#include "editor/shell/handovercopy.h"

#include "drawing/qarndoc.h"

bool WriteHandOverCopy(CQarnDoc& doc, const std::string& path) {
    // A copy of the last committed state, one section per page: the document itself (its
    // path, name, undo history and changed flag) is not touched.
    return doc.WriteCopy(path, CQarnDoc::ECopyForm::HandOverPages);
}
