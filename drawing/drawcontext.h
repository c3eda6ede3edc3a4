// What a drawing is for beyond its mode word: the switches that the painter (the editing view,
// printing and export through the view, the part selection dialog's preview) hands to every
// object's Draw. The view builds its context from its own state in one place
// (CQarnView::DrawContext); a painter without a view takes the start values below.
#pragma once

class CDocPartData;

struct CDrawContext {
    // The bodies come from the view's cached image of the floating objects: the objects leave
    // out their bodies (frames, symbols, lines, pin lines) and draw only their texts.
    bool m_bSuppressBody = false;
    // The drag tool: wires stroke their stretched lines even under m_bSuppressBody.
    bool m_bDragDraw = false;
    // Output to a printer or a bitmap is running.
    bool m_bPrintingMode = false;
    // Part references and part names are drawn: on the screen always, while printing as the
    // print options say.
    bool m_bPrintPartNumFlag = true;
    bool m_bPrintPartNameFlag = true;
    // Part frames are drawn around symbol bitmaps too (the editor's part-frame option,
    // CEditorOptions::m_bDisplayPartFrame; off while printing).
    bool m_bDisplayPartFrame = false;
    // Where the part drawing notes that it drew an arc of a footprint (elements 5, 6 and 7);
    // null: nowhere. The view's rotate and mirror commands leave a part unturned whose erasing
    // drew one.
    bool* m_pFootprintArcsDrawn = nullptr;
    // The part data of the drawing whose lists are painted: the parts show the pin-number swaps
    // of its table. Null: the library's pin numbers (a painter without a drawing, such as the
    // part selection dialog's preview).
    CDocPartData* m_pPartData = nullptr;
};
