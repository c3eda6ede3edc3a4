// Tebrix_Bom2: the parts list of "tmp.drw", written at once and handed to `riziv` as the report
// "OUT/abc.part".
#include "nettools/partslist/partslistdlg.h"
#include "nettools/ui/nettoolapp.h"

int main(int argc, char** argv) {
    using namespace nettools;
    CNetToolApp app(g_Bom2);
    return app.Run(argc, argv, [](const CNetToolProgram& program, platform::Profile& settings) {
        return std::make_unique<CPartsListDlg>(program, settings);
    });
}
