// Tebrix_WireA: the Mentor-style netlist of "tmp.drw", written when the user presses Execute.
#include "nettools/mentor/mentornetdlg.h"
#include "nettools/ui/nettoolapp.h"

int main(int argc, char** argv) {
    using namespace nettools;
    CNetToolApp app(g_WireA);
    return app.Run(argc, argv, [](const CNetToolProgram& program, platform::Profile& settings) {
        return std::make_unique<CMentorNetDlg>(program, settings);
    });
}
