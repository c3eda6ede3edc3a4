// The Telesis-style netlist, written straight from the net builder (no intermediate file).
//
// Telesis form (text, CP932, every line ended by CR LF):
//
//   $NETS
//   GND;   R1.1 R2.1 C1.2 C3.2 ,
//        U1.7
//   N00001;   R1.2 U1.3
//   $END
//
// One entry per net of two or more pins, in the order traced; at most four pins a line (see
// AppendTelesisNet). Pin numbers go through the pin-number changes of "tmp.pto99".
//
// CSV form (the CSV option): no "$NETS" and "$END"; one line per pin,
//
//   "GND","R1","1"
//
// with the pin number as the drawing gives it: the pin-number changes do not apply here.
#pragma once

#include <string>

#include "nettools/core/netlistbuilder.h"

namespace nettools {

class CNetToolHost;

// Writes the netlist of the drawing `input` into `output` (file-system paths). True when the
// run got through; false after a message for the libraries (107), the drawing (104, 102, 106),
// the output that cannot be created (104) or written (105). `okFlag` receives the tracer's ok
// flag after every tracing call (0: a data error forbids the netlist) and is left unchanged by
// the failures. `reportPath` is the data-check report.
bool BuildTelesisNet(const std::string& input, const std::string& output,
                     const CNetBuildSettings& settings, bool usePwrSym, bool csvMode,
                     const std::string& reportPath, int& okFlag, CNetToolHost& host);

}  // namespace nettools
