// Tebrix_WireB: the native netlist of "tmp.drw", written when the user presses Execute.
#include "nettools/native/binarynetdlg.h"
#include "nettools/ui/nettoolapp.h"

int main(int argc, char** argv) {
    using namespace nettools;
    CNetToolApp app(g_WireB);
    return app.Run(argc, argv, [](const CNetToolProgram& program, platform::Profile& settings) {
        return std::make_unique<CBinaryNetDlg>(program, settings);
    });
}
