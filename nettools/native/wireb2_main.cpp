// Tebrix_WireB2: the native netlist of "tmp.drw", written at once to "OUT/abc.net" with its text
// companion "OUT/abc.nxt", then shown by `wireshow`.
#include "nettools/native/binarynetdlg.h"
#include "nettools/ui/nettoolapp.h"

int main(int argc, char** argv) {
    using namespace nettools;
    CNetToolApp app(g_WireB2);
    return app.Run(argc, argv, [](const CNetToolProgram& program, platform::Profile& settings) {
        return std::make_unique<CBinaryNetDlg>(program, settings);
    });
}
