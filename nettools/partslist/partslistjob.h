// The parts-list jobs: "tmp.drw" -> the parts file P + "part" -> `riziv`, which writes the
// report P from it and deletes the parts file and "buhind.tmp" (which names P).
//
//   Tebrix_Bom2  at once, P = "OUT/abc.part", work file "OUT/abc.f", lines in drawing order;
//   Tebrix_Bom   on Execute, P from the output combo ("OUT/" without a folder, ".part" added
//                unless it ends so in any letter case), work file P with ".f", lines sorted by
//                bytes.
//
// A driver failure (libraries, drawing, work file) or a file that cannot be written (the options
// in the settings file included) ends the job after its message, which names the report P for
// the work, parts and nets files, the one output the user knows: `riziv` is not started, and a
// previous report at P stays as it was; the job itself never makes a file under P. The parts
// file and the nets file are put in place together once both are written whole. A drawing's
// name given as P becomes its parts list's ("x.drw" -> "x.part"), and a P whose files would land
// on a library or an input is refused (outputguard.h).
//
// Run from a script, the job waits for `riziv`, and the report counts as written only when
// `riziv` ends with 0. When it does not, `riziv` has said why and kept its input as the hand-over
// left it; the hand-over then comes back to this job, which removes the parts file and
// "buhind.tmp", so that nothing is left behind. (With a person at the screen `riziv` runs on by
// itself; after a failure its input stays for a second run.)
#pragma once

#include "nettools/core/dialogstate.h"
#include "nettools/core/netlistbuilder.h"

namespace nettools {

class CNetToolHost;

enum class EPartsListEnd {
    Stopped,       // no output name, an output refused, or overwriting declined
    Failed,        // the driver showed its message
    Completed,     // `riziv` started (and, waited for, wrote the report)
    ViewerFailed,  // `riziv` could not be started: the program ends with exit code 1
    ReportFailed,  // `riziv`, waited for, did not write the report
};

// The report name for the output combo's text (Tebrix_Bom): with ".part", by the rule of
// OutputNameWithExtension (nettools/core/jobsteps.h).
std::string PartsReportName(const std::string& text);

// Tebrix_Bom2's job.
EPartsListEnd RunPartsListAtOnce(const CNetBuildSettings& settings, CNetToolHost& host);
// Tebrix_Bom's Execute, on the dialog's state (its histories are updated).
EPartsListEnd RunPartsListJob(CNetToolDlgState& state, const CNetBuildSettings& settings,
                              CNetToolHost& host);

}  // namespace nettools
