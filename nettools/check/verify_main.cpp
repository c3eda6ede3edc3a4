// Tebrix_Verify: the drawing check of "tmp.drw" when the user presses Execute; the report
// "work/list.txt" is then shown by `list`.
#include "nettools/check/datacheckdlg.h"
#include "nettools/ui/nettoolapp.h"

int main(int argc, char** argv) {
    using namespace nettools;
    CNetToolApp app(g_Verify);
    return app.Run(argc, argv, [](const CNetToolProgram& program, platform::Profile& settings) {
        return std::make_unique<CDataCheckDlg>(program, settings);
    });
}
