// Record writers and readers of the drawing stream for the junction, entry and line kinds.
// The byte layouts come with the drawing stream; until then every call reports failure.
#include "drawing/qarnbus.h"
#include "drawing/qarndash.h"
#include "drawing/qarndash2.h"
#include "drawing/qarnentr.h"
#include "drawing/qarnjunc.h"
#include "drawing/qarnwire.h"

bool CQarnJunc::WriteQX2(CQarnFile&, const CPoint*) {
    return false;
}
bool CQarnJunc::ReadQX2(CQarnFile&, int, const CPoint*) {
    return false;
}
bool CQarnEntry::WriteQX2(CQarnFile&, const CPoint*) {
    return false;
}
bool CQarnEntry::ReadQX2(CQarnFile&, int, const CPoint*) {
    return false;
}
bool CQarnWire::WriteQX2(CQarnFile&, const CPoint*) {
    return false;
}
bool CQarnWire::ReadQX2(CQarnFile&, int, const CPoint*) {
    return false;
}
bool CQarnBus::WriteQX2(CQarnFile&, const CPoint*) {
    return false;
}
bool CQarnBus::ReadQX2(CQarnFile&, int, const CPoint*) {
    return false;
}
bool CQarnDash::WriteQX2(CQarnFile&, const CPoint*) {
    return false;
}
bool CQarnDash::ReadQX2(CQarnFile&, int, const CPoint*) {
    return false;
}
bool CQarnDash2::WriteQX2(CQarnFile&, const CPoint*) {
    return false;
}
bool CQarnDash2::ReadQX2(CQarnFile&, int, const CPoint*) {
    return false;
}
