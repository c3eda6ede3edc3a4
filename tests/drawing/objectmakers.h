// Drawing objects made in one line for tests and fuzzing seeds.
#pragma once

#include <memory>

#include "drawing/geometry.h"

namespace drawtest {

// A line kind (wire, bus, dashed line) from a to b on the layer.
template <class T>
std::unique_ptr<T> Line(CPoint a, CPoint b, int layer) {
    auto line = std::make_unique<T>();
    line->SetP1(a);
    line->SetP2(b);
    line->SetLayer(layer);
    return line;
}

// A point kind (junction, entry, text, part) at p on the layer with the style.
template <class T>
std::unique_ptr<T> At(CPoint p, int layer, int style = 0) {
    auto obj = std::make_unique<T>();
    obj->SetP1(p);
    obj->SetLayer(layer);
    obj->SetStyle(style);
    return obj;
}

}  // namespace drawtest
