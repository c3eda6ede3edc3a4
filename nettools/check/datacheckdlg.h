// `CDataCheckDlg`: the dialog of the drawing check `Tebrix_Verify`. It waits for Execute (Enter
// presses it too); one check then ends the program, after saving the histories as Quit does.
#pragma once

#include "nettools/check/checkjob.h"
#include "nettools/ui/nettooldlg.h"

namespace nettools {

extern const CNetToolProgram g_Verify;

class CDataCheckDlg : public CNetToolDlg {
public:
    using CNetToolDlg::CNetToolDlg;

    void OnOK() override;
};

}  // namespace nettools
