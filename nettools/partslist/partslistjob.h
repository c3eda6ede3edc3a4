// The parts-list jobs: "tmp.drw" -> the parts file P + "part" -> `riziv`, which writes the
// report P from it and deletes the parts file and "buhind.tmp" (which names P).
//
//   Tebrix_Bom2  at once, P = "OUT/abc.part", the work file is P itself, lines in drawing order;
//   Tebrix_Bom   on Execute, P from the output combo ("OUT/" without a folder, ".part" added
//                unless it ends so in any letter case), work file P with ".f", lines sorted by
//                bytes.
//
// A driver failure (libraries, drawing, work file) ends the job after its message: nothing is
// split, handed over or shown, and a previous report at P stays as it was.
#pragma once

#include "nettools/core/dialogstate.h"
#include "nettools/core/netlistbuilder.h"

namespace nettools {

class CNetToolHost;

enum class EPartsListEnd {
    Stopped,       // no output name, or overwriting declined (Tebrix_Bom)
    Failed,        // the driver showed its message
    Completed,     // `riziv` started
    ViewerFailed,  // `riziv` could not be started: the program ends with exit code 1
};

// The report name for the output combo's text (Tebrix_Bom).
std::string PartsReportName(const std::string& text);

// Tebrix_Bom2's job.
EPartsListEnd RunPartsListAtOnce(const CNetBuildSettings& settings, CNetToolHost& host);
// Tebrix_Bom's Execute, on the dialog's state (its histories are updated).
EPartsListEnd RunPartsListJob(CNetToolDlgState& state, const CNetBuildSettings& settings,
                              CNetToolHost& host);

}  // namespace nettools
