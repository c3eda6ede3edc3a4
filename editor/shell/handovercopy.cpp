#include "editor/shell/handovercopy.h"

#include "drawing/editorglobals.h"
#include "drawing/qarndoc.h"

bool WriteHandOverCopy(CQarnDoc& doc, const std::string& path) {
    // The save of the hand-over form: it writes the file and reads it back into the document
    // (the floating data is fixed by then). The drawing stays the user's: its path, name and
    // changed flag are kept.
    const std::string drawingPath = g_strDrawingPath;
    const std::string drawingName = g_strDrawingName;
    const bool modified = doc.IsModified();
    g_bClipStream = true;
    g_bLayerSections = true;
    const bool saved = doc.OnSaveDocument(path);
    g_bClipStream = false;
    g_bLayerSections = false;
    g_strDrawingPath = drawingPath;
    g_strDrawingName = drawingName;
    doc.SetModifiedFlag(modified);
    return saved;
}
