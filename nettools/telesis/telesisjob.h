// The job of the Telesis programs: "tmp.drw" -> the netlist named by the output combo, then
// `viewtel` (or `list` after a data error).
//
// While the job runs, the busy marker "watch.wch" stands in the program folder; it is removed
// on every way out, so that an early stop does not block the editor's next net output, and a
// marker that cannot be made stops the job with the open-failure message naming it. The
// output name is the combo's text (a drawing's name becomes its netlist's, and a name that
// would land on a library or an input is refused: outputguard.h), put into "OUT/" when it names
// no folder and given ".net" when it does not end in ".net" in any letter case; the netlist is
// written to that name with its extension in lower case, or to the file there whose extension
// differs from it only in letter case where no file is spelled so; that file is the one the
// overwrite question is about, and "buhind.tmp" names it for `viewtel` as it is spelled. Nothing
// is made under that name before the netlist is complete, which then replaces an earlier one whole;
// a file that cannot be written (the options in the settings file included) ends the job after the
// write-failure message naming it, without the closing message or the viewer.
#pragma once

#include "nettools/core/dialogstate.h"
#include "nettools/core/mentorjob.h"
#include "nettools/core/netlistbuilder.h"

namespace nettools {

class CNetToolHost;

// The netlist file for an output name: everything from the last "." on replaced by ".net", or
// by the file there whose extension differs from ".net" only in letter case where no file is
// spelled so (platform::fs::WithDefaultExtension).
std::string TelesisOutputFile(const std::string& outputName);

// Runs the job on the dialog's state; the histories in `state` are updated as the dialog
// shows them. Stopped: no output name, an output refused, or overwriting declined; BuilderFailed:
// the writer has shown its message, nothing is shown or started after it.
EJobEnd RunTelesisJob(CNetToolDlgState& state, const CNetBuildSettings& settings,
                      CNetToolHost& host);

}  // namespace nettools
