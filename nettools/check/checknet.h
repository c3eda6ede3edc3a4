// The drawing check's run over the hand-over drawing: the net builder without a netlist, with
// the check's own report sections.
//
// CheckDrawing loads the libraries (generation B; a library that fails ends the run), reads the
// drawing, joins the wires (it does not divide them yet), makes the pin nodes and names them
// (a power part names only the wires that end at its pins), then calls CheckNet until no pin node
// is left, and closes the report with "データチェック結果 OK." when nothing was found.
//
// The first CheckNet call rewrites the report:
//
//   <empty line>
//   free pins                    (checksections.h)
//   <empty line>
//   wires through pins
//                                the wires are divided here, at junctions and part and
//                                power-part pins
//   antenna wire ends
//   the data-error list          (dataerrorlist.h) with an empty line before its heading and
//                                a line for every part without any pins
//   <empty line>                 the data-error list's closing line
//
// A drawing without pin nodes gets only the first empty line. Every call then traces one net as
// the net builder does, with two differences: a point is followed into every wire that runs over
// it, and every named net of one pin is reported, power-part names included.
#pragma once

#include <string>

#include "nettools/core/netlistbuilder.h"
#include "nettools/core/nettracer.h"

namespace nettools {

class CNetToolHost;

// The check program's net builder: generation B, stop at a library that fails, cut at
// power-part pins.
inline constexpr CNetBuildSettings kCheckBuild{ECodeGeneration::B, ELibraryFailure::Stop, true};

// One tracing step; false when no pin node was left. `drawing` holds the joined wires (divided by
// the first call) and the pin nodes; `asDrawn` is the drawing as read.
bool CheckNet(CQarnData& drawing, const CQarnData& asDrawn, CNetTracer& tracer, bool firstCall,
              const CCheckReport& report, CCheckFlags& flags);

// Checks the drawing `input` (a file-system path) into the report. False after the message of
// a failure (107 for the libraries, 104, 102 or 106 for the drawing, 105 for a report that could
// not be written); the report is then not touched. `okFlag` receives the tracer's ok flag after
// every call.
bool CheckDrawing(const std::string& input, bool usePwrSym, const std::string& reportPath,
                  int& okFlag, CNetToolHost& host);

}  // namespace nettools
