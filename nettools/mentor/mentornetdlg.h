// `CMentorNetDlg`: the dialog of the Mentor-style netlist programs. `Tebrix_WireA2` runs the job
// as its dialog opens and ends; `Tebrix_WireA` waits for Execute.
#pragma once

#include "nettools/core/mentorjob.h"
#include "nettools/ui/nettooldlg.h"

namespace nettools {

// The two programs' differences.
extern const CNetToolProgram g_WireA2;
extern const CNetToolProgram g_WireA;

class CMentorNetDlg : public CNetToolDlg {
public:
    using CNetToolDlg::CNetToolDlg;

    void OnInitDialog() override;
    void OnOK() override;

private:
    EJobEnd RunJob(bool atStart);
};

}  // namespace nettools
