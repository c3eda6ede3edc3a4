// `CBinaryNetDlg`: the dialog of the native netlist programs. `Tebrix_WireB2` runs the job as its
// dialog opens and ends, without filling the dialog or touching the settings; `Tebrix_WireB`
// waits for Execute, with the two-layer / multilayer choice.
#pragma once

#include "nettools/native/nativejob.h"
#include "nettools/ui/nettooldlg.h"

namespace nettools {

// The two programs' differences.
extern const CNetToolProgram g_WireB2;
extern const CNetToolProgram g_WireB;

class CBinaryNetDlg : public CNetToolDlg {
public:
    using CNetToolDlg::CNetToolDlg;

    void OnInitDialog() override;
    void OnOK() override;
};

}  // namespace nettools
