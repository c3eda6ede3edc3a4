// What differs among the nine net-output, check and parts-list programs that share this Qt layer.
// Each program fills one of these; its dialog class supplies what it does at start and on
// Execute.
#pragma once

#include <string>
#include <vector>

#include "nettools/core/netlistbuilder.h"

namespace nettools {

struct CNetToolProgram {
    std::string name;          // program file name, "Tebrix_WireA2"
    std::string caption;       // dialog caption (UTF-8)
    std::string aboutVersion;  // version shown in the about box
    CNetBuildSettings build;   // code generation, library-failure policy, wire division form
    std::string workExtension = ".f";  // of the work-file name derived in edit 1002
    // The output's extension: proposed from "cmpname.txt" at a manual start and given by the
    // output browse to a name without one; the browse's filter.
    std::string outputExtension = ".net";
    std::string outputFilter = "Tebrix_net Files(*.net)";
    // Check box 1004 from "UsePWRSYM" of the settings at a manual start; else always ticked.
    bool pwrSymFromSettings = false;
    // The output combo shows the output history (with `outputExtension`) rather than the name
    // proposed from "cmpname.txt".
    bool outputFromHistory = false;
    // Dialog 102: the label of the output combo 1006 and the caption of its browse button 1007;
    // an empty label hides both.
    std::string outputLabel;
    std::string browseCaption = "ﾌｧｲﾙ名";
    bool showDrawingCheck = true;         // button 1013
    bool showLayerChoice = false;         // radio buttons 1010 and 1011
    std::vector<std::string> shownTexts;  // static texts shown in the dialog
    bool runsAtOnce = false;  // the job runs while the dialog opens; the program then ends
    // The first name on the command line reaches the dialog's combos (and, in a program that
    // runs at once, is its output's name); a program that runs at once with fixed files only
    // takes none.
    bool takesCommandLineName = true;
    // For a program that waits for Execute: its twin that runs at once, named to a script that
    // started this one (empty: there is none).
    std::string atOnceTwin;
};

}  // namespace nettools
