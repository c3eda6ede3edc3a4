// The hand-over copy "tmp.drw" of the drawing check: the drawing written with one section per
// page, as the check program reads it.
#pragma once

#include <string>

class CQarnDoc;

// Writes the drawing to `path` in the hand-over form and keeps the document's own path, name
// and modified flag. False when the file could not be written (the save has said so).
[[nodiscard]] bool WriteHandOverCopy(CQarnDoc& doc, const std::string& path);
