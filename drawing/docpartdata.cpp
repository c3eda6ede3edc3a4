/*
 * Keeps the current document's part data in a global pointer that scopes set and restore.
 */
#include "drawing/docpartdata.h"

#include "drawing/qarndoc.h"

namespace {

CDocPartData* g_pCurrent = nullptr;

}  // namespace

CDocPartData* CurrentDocPartData() {
    return g_pCurrent;
}

// Saving the previous pointer first lets the destructor restore it, so nested scopes unwind in
// stack order.
CDocPartDataScope::CDocPartDataScope(CDocPartData* data) : m_pPrevious(g_pCurrent) {
    g_pCurrent = data;
}

CDocPartDataScope::CDocPartDataScope(CQarnDoc& doc) : CDocPartDataScope(doc.GetPartData()) {}

CDocPartDataScope::~CDocPartDataScope() {
    g_pCurrent = m_pPrevious;
}
