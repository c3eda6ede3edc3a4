/*
 * Offers and applies a switch of the single floating part to its library alternate. FindAlternate
 * does the checks and lookup for both entry points, so the menu test and the command always agree
 * on when a switch is possible.
 */
#include "parts/partalternate.h"

#include "drawing/partindex.h"
#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "parts/qarnpart.h"

namespace {

// The single floating part and its alternate entry, or nulls.
CPartIndex* FindAlternate(CQarnDoc& doc, CQarnPart*& part) {
    part = nullptr;
    CQarnObj* obj = doc.GetTmpObj();
    // Nothing floating, floating data that is not a part, or data made by a drag selection all
    // give no alternate.
    if (!obj || obj->GetType() != QARN_PART || (doc.GetTmpFlags() & TMP_DRAG)) return nullptr;
    part = dynamic_cast<CQarnPart*>(obj);
    if (!part || !part->GetPartIndex()) return nullptr;
    return FindAlternatePart(part->GetPartIndex()->GetName());
}

}  // namespace

bool CanChangeAlternate(CQarnDoc& doc) {
    CQarnPart* part = nullptr;
    return FindAlternate(doc, part) != nullptr;
}

void ChangeAlternate(CQarnDoc& doc) {
    CQarnPart* part = nullptr;
    CPartIndex* alternate = FindAlternate(doc, part);
    if (!alternate) return;
    part->SetPartIndex(alternate);
    // The floating area is taken again from the part after it is rebound, so it matches the new
    // entry.
    doc.SetTmpArea(part->GetArea());
    doc.SetTmpModified();
}
