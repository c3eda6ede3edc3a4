// What placed parts keep per drawing: the reference-numbering tables and the pin-number table
// belong to one document, so that one drawing's numbers never continue in another and one
// drawing never shows another's pin swaps. The part library (a library above this one) makes
// the object for each document through the part kind hooks; the document owns it and tells it
// about its undo generations. It reaches the parts with the call that needs it: the document
// sets it on every stream it reads or writes (CQarnFile::GetPartData), a painter of the
// document's lists puts it in the draw context (CDrawContext::m_pPartData), and the attribute
// command hands it to the object (CQarnObj::Attribute).
//
// Generations are counted absolutely: the newest one is base + depth (CQarnDoc::GetBase,
// GetDepth); a number is not reused while its generation can still be undone.
#pragma once

class CQarnFile;

class CDocPartData {
public:
    virtual ~CDocPartData() = default;

    // A fix of floating data opened generation `generation` (the newest).
    virtual void GenerationOpened(int generation) = 0;
    // Undo threw generation `generation` away.
    virtual void GenerationUndone(int generation) = 0;
    // The two oldest generations were merged: generations up to `base` can no longer be
    // undone.
    virtual void GenerationsMerged(int base) = 0;
    // The document was emptied: no generation is left (closing, loading, the reload after a
    // save).
    virtual void Emptied() = 0;
    // A drawing file is about to be read into the document from `file`; its form says what of
    // the part data a print job's reload keeps.
    virtual void LoadStarting(const CQarnFile& file) = 0;
};
