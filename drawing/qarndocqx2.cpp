// The document's drawing-stream writer and reader. The format comes with the drawing stream;
// until then every call reports failure and changes nothing.
#include "drawing/qarndoc.h"

bool CQarnDoc::WriteQX2(CQarnFile&, const CRect*, const CPoint*) {
    return false;
}

bool CQarnDoc::WriteObjects(CQarnObjList&, CQarnFile&, const CPoint*) {
    return false;
}

bool CQarnDoc::ReadQX2(CQarnFile&, const CPoint*) {
    return false;
}
