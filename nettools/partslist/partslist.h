// The parts list: one line per placed part, its part-name text and its reference,
//
//   10K R1
//   74HC04 U1
//   74HC04 U1          a part placed in two blocks gives one line per block
//
// in the order of the drawing. Power parts (power symbols) are not listed, nor two-pin parts
// whose pin 0 is named "VCC" or "GND" (exact letters). The driver writes it into a work file
// as the parts section of an intermediate file ("$PACKAGES" first); the job splits the lines off
// into the parts file that `riziv` turns into the report. Text is CP932, CR LF line ends.
#pragma once

#include <string>

#include "nettools/core/netlistbuilder.h"
#include "nettools/core/qarndata.h"

namespace nettools {

class CNetToolHost;

// Appends the parts lines ("\n" line ends) of `parts` in list order.
void WritePartsList(const CObList<CQarnPart>& parts, std::string& out);

// Loads the libraries, reads the drawing and writes the work file: "$PACKAGES" and the parts
// lines, or nothing at all in CSV mode. True when the work file was written; false after the
// message of the failure (107 libraries, 104/102/106 drawing, 104 work file that cannot be made,
// 105 work file that cannot be written, each naming `named`, the report the job's files become,
// when given, and with the reason where it lies not in the file), with nothing written. Paths
// are file-system paths.
bool BuildPartsList(const std::string& drawing, const std::string& work,
                    const CNetBuildSettings& settings, bool usePwrSym, bool csvMode,
                    CNetToolHost& host, const std::string& named = {});

}  // namespace nettools
