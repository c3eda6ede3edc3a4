/*
 * Keeps one process-wide dialogs pointer, which by default points at an instance that cancels
 * everything.
 */
#include "drawing/attributedialogs.h"

namespace {

CAttributeDialogs g_cancelAll;
CAttributeDialogs* g_pDialogs = &g_cancelAll;

}  // namespace

CAttributeDialogs& GetAttributeDialogs() {
    return *g_pDialogs;
}

void SetAttributeDialogs(CAttributeDialogs* dialogs) {
    // A null argument restores that default, so the getter always has an object to return.
    g_pDialogs = dialogs ? dialogs : &g_cancelAll;
}
