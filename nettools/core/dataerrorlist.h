// The data-error list that the first tracing call writes at the start of the report, from the
// drawing as read (wires neither joined nor divided). Its entries, in this order:
//
//   heading (once, before the first entry of any kind)
//   ●ピン番がありません ...            one line per pin without a number text for its block
//   two empty lines
//   ○部品名が異なるのに参照名が同じものがあります   one part line for each part, an empty line:
//                                       every pair of parts with one reference and two part names
//   ○同一部品名で同一参照名のものがあります         likewise, with the block number: two placements
//                                       with the same part name, reference and block
//   ○バス線に信号名がありません。...    one line per bus, entry and wire reaching the bus through
//                                       the entry without a label on it
//   an empty line
//
// Each pair of parts is reported twice, once with each part first, in the order of a walk of
// every part against every part; the bus lines come in the order of a walk of every bus, every
// entry and every wire. The number of lines is what the drawing gives (a drawing can ask for
// many); the time taken grows with the drawing and the lines, not with their product.
#pragma once

#include "nettools/core/checkreport.h"
#include "platform/fs/textfilewriter.h"

namespace nettools {

// Rewrites the report with the data-error list of `asDrawn`.
void WriteDataErrorList(const CQarnData& asDrawn, const CCheckReport& report, CCheckFlags& flags);
// The list without its closing empty line, written to `out`. With `partsWithoutPins` (the
// drawing check's form) a part that has no pins at all gets the line
//   ●ピン番がありません [部品名] name [参照名] ref
// in the place of its pins' entries.
void WriteDataErrorEntries(const CQarnData& asDrawn, platform::fs::CTextFileWriter& out,
                           CCheckFlags& flags, bool partsWithoutPins);

// The entries of each kind, written to `out`. Each clears the ok flag as the entry asks (not the
// bus entry) and sets the finding flag.
void WritePinsWithoutNumber(const CObList<CQarnPart>& parts, platform::fs::CTextFileWriter& out,
                            CCheckFlags& flags, bool partsWithoutPins = false);
void WriteSameReferenceDifferentNames(const CObList<CQarnPart>& parts,
                                      platform::fs::CTextFileWriter& out, CCheckFlags& flags);
void WriteSamePartTwice(const CObList<CQarnPart>& parts, platform::fs::CTextFileWriter& out,
                        CCheckFlags& flags);
void WriteUnnamedBusWires(const CQarnData& asDrawn, platform::fs::CTextFileWriter& out,
                          CCheckFlags& flags);

}  // namespace nettools
