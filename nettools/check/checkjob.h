// The drawing check's job on Execute: the check of "tmp.drw" into "work/list.txt", then `list`
// shows the report. While it runs the busy marker "watch.wch" stands in the program folder; it
// is removed on every way out, and a marker that cannot be made stops the job with the
// open-failure message naming it.
//
// A check that cannot run (libraries or drawing unreadable, a report that cannot be written, or
// options that cannot be saved in the settings file, which stops it before it checks)
// ends after the failure's message with no report at all: the previous run's report is removed,
// so that nothing shows an old report as if it were this drawing's, and `list` is not started.
#pragma once

#include "nettools/core/dialogstate.h"
#include "nettools/core/jobsteps.h"

namespace nettools {

class CNetToolHost;

// Runs the job on the dialog's state (options and histories, updated as the dialog shows
// them). Completed, or BuilderFailed after the failure's message; Stopped when the report would
// land on a library or an input (outputguard.h).
EJobEnd RunCheckJob(CNetToolDlgState& state, CNetToolHost& host);

}  // namespace nettools
