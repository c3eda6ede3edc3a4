// Fields of the drawing stream's records: little-endian (libstore/byteview.h), positions
// relative to the stream's origin.
#pragma once

#include "drawing/geometry.h"
#include "libstore/byteview.h"

// A position as a clipboard stream holds it (relative to the origin), or as it stands in a
// drawing file (no origin).
inline CPoint ToStream(CPoint p, const CPoint* origin) {
    return origin ? p - *origin : p;
}

// A position read from a clipboard stream (relative to the origin), or from a drawing file.
inline CPoint FromStream(CPoint p, const CPoint* origin) {
    return origin ? p + *origin : p;
}
