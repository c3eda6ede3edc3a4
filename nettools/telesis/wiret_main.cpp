// Tebrix_WireT: the Telesis netlist of "tmp.drw", written when the user presses Execute.
#include "nettools/telesis/telesisnetdlg.h"
#include "nettools/ui/nettoolapp.h"

int main(int argc, char** argv) {
    using namespace nettools;
    CNetToolApp app(g_WireT);
    return app.Run(argc, argv, [](const CNetToolProgram& program, platform::Profile& settings) {
        return std::make_unique<CTelesisNetDlg>(program, settings);
    });
}
