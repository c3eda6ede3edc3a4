// The drawing-mode word that the view, printing and the part drawing pass to every object's
// Draw. The colour bits are tested by the objects in the order DRAW_OTHER_LAYER, DRAW_SCREEN,
// DRAW_BLACK, DRAW_XOR; the first one set decides the colour and raster operation.
#pragma once

#include <cstdint>

using DrawMode = std::uint32_t;

// Normal on-screen colours, copy raster operation.
constexpr DrawMode DRAW_SCREEN = 0x1;
// Everything black, copy: printing, bitmap export, the view's cached image of the floating
// objects, and erasing floating objects from the black screen.
constexpr DrawMode DRAW_BLACK = 0x2;
// Red with exclusive-or: floating objects; drawing the same call twice restores the screen.
constexpr DrawMode DRAW_XOR = 0x4;
// Objects leave out their texts (tag frame only, part without pin and part texts).
constexpr DrawMode DRAW_NO_TEXT = 0x8;
// Blue with copy: objects of visible layers other than the edit layer, edit layer highlighted.
constexpr DrawMode DRAW_OTHER_LAYER = 0x100;
// Area bits: the view ORs the object's HitTestRect result against its clip box into the
// word; only the part reads them (body and pins, name text, reference text).
constexpr DrawMode DRAW_AREA_BODY = 0x1000000;
constexpr DrawMode DRAW_AREA_NAME = 0x2000000;
constexpr DrawMode DRAW_AREA_REF = 0x4000000;
