// Turns the description of the shipped libraries (partdescription.h) into the library editor's
// model and writes the ".LB3" files through it, checking on the way what makes a symbol
// usable: every pin on the body's edge away from the corners, one number per block, pin names
// inside the body clear of each other and of the symbol's strokes, pin numbers clear of each
// other, part names unique over all libraries (the part search takes the first library that
// has a name).
#pragma once

#include <string>

#include "libstore/dvodata.h"
#include "tools/mklibs/partdescription.h"
#include "tools/mklibs/symbolcanvas.h"

// Draws a pattern of the description. False with a message when a command is wrong.
bool RenderPattern(const CDescription& desc, const CPatternDesc& pattern, CSymbolCanvas& canvas,
                   std::string& error);

// Fills `lib` (emptied first) with the patterns its parts use, in the order first used, its
// parts and their names (each part's name, then its aliases).
bool BuildLibrary(const CDescription& desc, const CLibraryDesc& library, CDvoData& lib,
                  std::string& error);

// Builds every library of the description and writes it into `outFolder` (made when missing)
// under its file name.
bool WriteLibraries(const CDescription& desc, const std::string& outFolder, std::string& error);
