// Preparing the container for tracing: joining wires that lie on one line and overlap or touch,
// cutting wires at junctions and part pins so that every connection point is a wire end, and
// one pin node per part pin. Tracing connects wires only through shared ends and names, so the
// cuts made here decide which crossings are connections: a crossing without a junction or a
// pin stays unconnected.
#pragma once

#include "nettools/core/qarndata.h"

namespace nettools {

// Merges collinear wires whose spans overlap or touch, pass after pass until nothing changes.
void s_JointWire(CObList<CQarnWire>& wires);
// When the closed intervals (a1, a2) and (b1, b2) overlap or touch, (a1, a2) becomes the
// union, ordered, and the result is true.
bool JoinSpan(int& a1, int& a2, int b1, int b2);
// Cuts the wires at every junction and at every pin of the parts and, unless
// `atPowerPins` is false, of the power parts of `drawing` (taken as read, in list order).
void DivideWires(CObList<CQarnWire>& wires, const CQarnData& drawing, bool atPowerPins);
// Cuts every wire at q, walking on into wires appended by the walk itself.
void DivideAllAt(CObList<CQarnWire>& wires, CPoint q);
// One pin node per pin of every part (power parts get none), in list order.
void MakePinNodes(const CObList<CQarnPart>& parts, CObList<PinNode>& pinNodes);

}  // namespace nettools
