// `CTelesisNetDlg`: the dialog of the Telesis netlist programs. `Tebrix_WireT2` runs the job as
// its dialog opens and ends; `Tebrix_WireT` waits for Execute.
#pragma once

#include "nettools/telesis/telesisjob.h"
#include "nettools/ui/nettooldlg.h"

namespace nettools {

// The two programs' differences.
extern const CNetToolProgram g_WireT2;
extern const CNetToolProgram g_WireT;

class CTelesisNetDlg : public CNetToolDlg {
public:
    using CNetToolDlg::CNetToolDlg;

    void OnInitDialog() override;
    void OnOK() override;

private:
    EJobEnd RunJob();
};

}  // namespace nettools
