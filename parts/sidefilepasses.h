// Writing and restoring a drawing's side files through its embedded records.
//
// Writer: the object writer of a drawing file runs three side-file passes before the record
// pass of its first objects (the stream's side pass PTO, then POR, then LIB with the LIBEND
// tag); the first part writes the records of each pass, and its POR pass marks the stream's
// side files written so that they appear once, in front of the first part record:
//   PTO    the drawing's pin-number table, when it has one (after the back-annotation change
//          list of a stream that carries one has been turned into its new contents, which are
//          then carried twice);
//   POR    the drawing's numbering tables, through its ".por" file (not in a print job);
//   LIBEND the library named by g_szEmbeddedLib (may be empty); always the last one.
// Reader: when the stream restores side files (a drawing being opened), the records restore
// the drawing's pin-number table, the ".por" file with the numbering tables, and
// g_szEmbeddedLib.
//
// "tmp.pto99" beside the program is none of these: it is the table of the drawing last handed
// over in "tmp.drw", written only with that hand-over by the editor shell, so that saving,
// backing up or opening another drawing never changes what a net program reads.
//
// The drawing is the one whose part data the stream carries (CQarnFile::GetPartData, set by
// the document that reads or writes it; see NumberingOf).
//
// All side files live in the program folder.
#pragma once

#include <string>
#include <string_view>

#include "parts/embeddedfile.h"

class CPartNumbering;
class CQarnFile;

// Runs the side-file steps of the stream's side pass (nothing in the record pass).
// `drawingFileName` is the file name of the drawing being written (its ".por" name follows it).
// False when the save must stop: a pin table or numbering file larger than the record's payload
// (the user is told which; nothing is cut) or a write that failed. A library that does not fit is
// left out of its record with a warning: nothing reads a library record's payload back.
bool WriteSideFilePass(CQarnFile& file, EmbeddedForm form, std::string_view drawingFileName);

// Handles one side-file record read from `file`, a drawing file of this version code: restores
// its side file when the stream restores side files. Marks the stream's embedded records read
// at "LIBEND".
void RestoreSideFile(CQarnFile& file, const EmbeddedRecord& record, int version,
                     std::string_view drawingFileName);

// The steps of the passes, for callers that build records themselves; `numbering` is the
// drawing's.
// The pin-table payloads of the PTO pass (none, one, or two equal ones when the save carries the
// back-annotation change list `backAnnoFile`; empty: none); a drawing without table gets an
// empty one.
std::vector<std::string> PtoPassPayloads(CPartNumbering& numbering,
                                         const std::string& backAnnoFile);
// Restores the numbering tables from ".por" bytes of the given row size, through the ".por"
// file of the drawing in the program folder; a print job's reload writes the file and keeps
// the tables.
void RestorePorFile(CPartNumbering& numbering, std::string_view payload, std::size_t rowSize,
                    std::string_view drawingFileName, bool printJob);
