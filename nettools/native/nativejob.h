// The job of the native netlist programs: the net builder writes the intermediate netlist (the
// output's name with ".f"), whose parts section goes to the parts file (the output's name +
// "part", removed at the end) and whose nets section becomes the text companion (the output's
// name with ".nxt"; one "NET REF PIN" line per pin, CR LF) and, record by record, the binary
// netlist (netrecord.h). The companion's path goes to "buhind.tmp" for the viewer `wireshow`.
//
// `Tebrix_WireB2` runs at once on "OUT/abc.net", with the power-symbol option on and the board
// kind of "netoption.txt"; `Tebrix_WireB` runs on Execute on the dialog's output name, options
// and board kind, with the busy marker "watch.wch" in the program folder while it runs (removed
// on every way out). A drawing's name given as the output becomes its netlist's, and none of the
// four files may land on a library or an input (outputguard.h).
//
// Every way that does not complete shows one message of its own and starts no viewer: a builder
// failure (its message), a data error ("データエラーです。..." and `list`), a netlist the format
// cannot hold (what does not fit), a file that cannot be written (the write-failure message
// naming it; the options in the settings file included, which stops the job before it builds).
// None of them leaves a new output behind, and nothing is made under the output's name before
// the netlist is complete: the netlist and its companion are put in place together once both
// are written whole, the earlier companion removed before the new netlist goes in and the new
// companion put in after it (outputfiles.h). So a failure or a stop leaves the earlier pair,
// the new pair, or a netlist without companion (which `wireshow` reports it cannot read), never
// a companion beside a netlist it does not belong to. A data error removes the earlier pair the
// same way: the companion first, then the netlist.
#pragma once

#include "nettools/core/dialogstate.h"
#include "nettools/core/jobsteps.h"
#include "nettools/core/netlistbuilder.h"
#include "nettools/native/powernetclass.h"

namespace nettools {

class CNetToolHost;

enum class EBoardKind { TwoLayer, Multilayer };

// "netoption.txt" in the program folder: a first character "1" selects two-layer codes, any
// other content, an empty or a missing file multilayer codes. A missing file is created empty.
EBoardKind BoardKindFromOptionFile();

// `Tebrix_WireB2`.
EJobEnd RunNativeJobAtOnce(const CNetBuildSettings& settings, CNetToolHost& host);
// `Tebrix_WireB`'s Execute; the histories in `state` are updated as the dialog shows them.
// Stopped: no output name, an output refused, or overwriting declined.
EJobEnd RunNativeJob(CNetToolDlgState& state, const CNetBuildSettings& settings,
                     CNetToolHost& host);

}  // namespace nettools
