// Writing and restoring a drawing's side files through its embedded records.
//
// Writer: the object writer of a drawing file runs three side-file passes before the record
// pass of its first objects (g_bPtoPass, then g_bPorPass, then g_bLibPass with g_bLibEndTag);
// the first part writes the records of each pass, and its POR pass sets g_bEmbeddedWritten so
// that they appear once, in front of the first part record:
//   PTO    the drawing's pin-number table, when it has one (after a pending back-annotation
//          change list has been turned into its new contents, which are then carried twice);
//          "tmp.pto99" beside the program is written from it;
//   POR    the drawing's numbering tables, through its ".por" file (not while printing);
//   LIBEND the library named by g_szEmbeddedLib (may be empty); always the last one.
// Reader: the load cycle sets the pass flags before a drawing is read; the records restore the
// drawing's pin-number table (and "tmp.pto99"), the ".por" file with the numbering tables,
// and g_szEmbeddedLib.
//
// The drawing is the one whose part data is current (CurrentPartNumbering): the document
// makes its own current while it reads and writes.
//
// All side files live in the program folder.
#pragma once

#include <string>
#include <string_view>

#include "parts/embeddedfile.h"

class CQarnFile;

// Runs the side-file steps of the pass that the pass flags select. `drawingFileName` is the
// file name of the drawing being written (its ".por" name follows it). False when the save
// must stop: a pin table or numbering file larger than the record's payload (the user is told
// which; nothing is cut) or a write that failed. A library that does not fit is left out of
// its record with a warning: nothing reads a library record's payload back.
bool WriteSideFilePass(CQarnFile& file, EmbeddedForm form, std::string_view drawingFileName);

// Handles one side-file record read from a drawing file of this version code. Sets
// g_bEmbeddedRead at "LIBEND".
void RestoreSideFile(const EmbeddedRecord& record, int version, std::string_view drawingFileName);

// The steps of the passes, for callers that build records themselves.
// The pin-table payloads of the PTO pass (none, one, or two equal ones after a back
// annotation); a drawing without table gets an empty one.
std::vector<std::string> PtoPassPayloads();
// Restores the numbering tables from ".por" bytes of the given row size, through the ".por"
// file of the drawing in the program folder.
void RestorePorFile(std::string_view payload, std::size_t rowSize,
                    std::string_view drawingFileName);
