// The parts-list jobs: "tmp.drw" -> the parts file P + "part" -> `riziv`, which writes the
// report P from it and deletes the parts file and "buhind.tmp" (which names P).
//
//   Tebrix_Bom2  at once, P = "OUT/abc.part", work file "OUT/abc.f", lines in drawing order;
//   Tebrix_Bom   on Execute, P from the output combo ("OUT/" without a folder, ".part" added
//                unless it ends so in any letter case), work file P with ".f", lines sorted by
//                bytes.
//
// A driver failure (libraries, drawing, work file) or a file that cannot be written (the options
// in the settings file included) ends the job after its message: `riziv` is not started, and a
// previous report at P stays as it was; the job itself never makes a file under P. The parts
// file and the nets file are put in place together once both are written whole.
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
