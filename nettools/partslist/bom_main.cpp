// Tebrix_Bom: the sorted parts list of "tmp.drw" under a name of the user's choice, written when
// the user presses Execute and handed to `riziv`.
#include "nettools/partslist/partslistdlg.h"
#include "nettools/ui/nettoolapp.h"

int main(int argc, char** argv) {
    using namespace nettools;
    CNetToolApp app(g_Bom);
    return app.Run(argc, argv, [](const CNetToolProgram& program, platform::Profile& settings) {
        return std::make_unique<CPartsListDlg>(program, settings);
    });
}
