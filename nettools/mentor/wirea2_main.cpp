// Tebrix_WireA2: the Mentor-style netlist of "tmp.drw", written at once to "OUT/abc.net".
#include "nettools/mentor/mentornetdlg.h"
#include "nettools/ui/nettoolapp.h"

int main(int argc, char** argv) {
    using namespace nettools;
    CNetToolApp app(g_WireA2);
    return app.Run(argc, argv, [](const CNetToolProgram& program, platform::Profile& settings) {
        return std::make_unique<CMentorNetDlg>(program, settings);
    });
}
