// Tebrix_WireT2: the Telesis netlist of "tmp.drw", written at once under the drawing's name in
// "OUT" (from "cmpname.txt").
#include "nettools/telesis/telesisnetdlg.h"
#include "nettools/ui/nettoolapp.h"

int main(int argc, char** argv) {
    using namespace nettools;
    CNetToolApp app(g_WireT2);
    return app.Run(argc, argv, [](const CNetToolProgram& program, platform::Profile& settings) {
        return std::make_unique<CTelesisNetDlg>(program, settings);
    });
}
