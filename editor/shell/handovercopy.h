// The hand-over copy "tmp.drw" of the drawing check: the drawing written with one section per
// page, as the check program reads it.
#pragma once

#include <string>

class CQarnDoc;

// Writes the drawing to `path` in the hand-over form without reloading it: the document's
// path, name, undo history and modified flag stay. False, without a message, when the file
// could not be written.
[[nodiscard]] bool WriteHandOverCopy(CQarnDoc& doc, const std::string& path);
