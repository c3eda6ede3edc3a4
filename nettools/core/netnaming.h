// Net naming: before tracing, names are attached to wires and pin nodes. A power part names the
// wires and pins at its pins, a tag the wires and pins at its two ends, a label the wire it sits
// on. The tracer then joins everything that carries one name. A name is appended each time a
// rule matches, so a list can hold one name more than once.
#pragma once

#include "nettools/core/qarndata.h"

namespace nettools {

// The power part's part-name text, or its library entry's name when that text is empty.
std::string PowerPartName(const CQarnPart& part);

// A power part names the wires that end at one of its pins and, with `alongWires`, those that
// run over it (the drawing check names only at wire ends).
void NameFromPowerPart(CObList<CQarnWire>& wires, CObList<PinNode>& pinNodes,
                       const CObList<CQarnPart>& powerParts, bool alongWires = true);
void NameFromTag(CObList<CQarnWire>& wires, CObList<PinNode>& pinNodes,
                 const CObList<CQarnTag>& tags);
void NameFromLabel(CObList<CQarnWire>& wires, const CObList<CQarnLabel>& labels);

}  // namespace nettools
