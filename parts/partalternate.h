// Logic inversion: a library may hold two versions of a part that differ only in the logic
// sense of their pins, the second named like the first with a trailing "I" (74LS04, 74LS04I).
// A single floating part is switched between them by binding it to the other entry; position,
// texts, reference, block, direction and mirror stay as they are.
#pragma once

class CQarnDoc;

// True when the floating data is one part, not made by a drag selection, whose entry has an
// alternate of the same pin count, block count and size.
bool CanChangeAlternate(CQarnDoc& doc);
// Binds that part to its alternate; the floating area follows and the document and the
// floating data are marked changed. Nothing changes when there is no alternate.
void ChangeAlternate(CQarnDoc& doc);
