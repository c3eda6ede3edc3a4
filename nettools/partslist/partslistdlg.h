// `CPartsListDlg`: the dialog of the parts-list programs. `Tebrix_Bom2` runs its job as the
// dialog opens and ends; `Tebrix_Bom` proposes an output named after the drawing and waits for
// Execute.
#pragma once

#include "nettools/partslist/partslistjob.h"
#include "nettools/ui/nettooldlg.h"

namespace nettools {

// The two programs' differences.
extern const CNetToolProgram g_Bom2;
extern const CNetToolProgram g_Bom;

// Exit codes, by the rule of all these programs (ExitCodeOf(EJobEnd), nettooldlg.h): 0 the
// report was handed to `riziv` (and, run from a script, written by it), 1 stopped before the work
// or `riziv` not started, 2 the driver failed, a file could not be written, or `riziv` did not
// write the report.
int ExitCodeOf(EPartsListEnd end);

class CPartsListDlg : public CNetToolDlg {
public:
    using CNetToolDlg::CNetToolDlg;

    void OnInitDialog() override;
    void OnOK() override;
};

}  // namespace nettools
