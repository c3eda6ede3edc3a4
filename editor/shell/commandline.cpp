/*
 * Turns the arguments after the program name into a CDrafterCommandLine: "--help" alone, or a
 * leading "--print" or "--print-to <printer>", then drawing names. Any other argument starting
 * with "-" before "--", or a print form without drawings, gives Wrong with no printer and no
 * drawings.
 */
#include "editor/shell/commandline.h"

const char kDrafterUsage[] =
    "usage: Tebrix_Drafter [--print | --print-to <printer|file.pdf>] [--] [drawing ...]\n";

CDrafterCommandLine ParseDrafterCommandLine(const std::vector<std::string>& args) {
    using EKind = CDrafterCommandLine::EKind;
    CDrafterCommandLine line;
    std::size_t next = 0;
    if (!args.empty() && args[0] == "--help") {
        // Anything after "--help" makes it Wrong: {"--help", "a.drw"} is rejected.
        line.kind = args.size() == 1 ? EKind::Help : EKind::Wrong;
        return line;
    }
    if (!args.empty() && args[0] == "--print") {
        line.kind = EKind::Print;
        next = 1;
    } else if (!args.empty() && args[0] == "--print-to") {
        if (args.size() < 2) return {EKind::Wrong, {}, {}};
        line.kind = EKind::PrintTo;
        line.printer = args[1];
        next = 2;
    }
    bool options = true;
    for (; next < args.size(); ++next) {
        const std::string& arg = args[next];
        // Only the first "--" ends the options: {"--print", "--", "-x.drw", "--"} prints "-x.drw"
        // and a drawing named "--".
        if (options && arg == "--") {
            options = false;
        } else if (options && !arg.empty() && arg[0] == '-') {
            return {EKind::Wrong, {}, {}};
        } else {
            line.drawings.push_back(arg);
        }
    }
    // A print form prints drawings: without one the command line is wrong.
    if (line.kind != EKind::Edit && line.drawings.empty()) return {EKind::Wrong, {}, {}};
    return line;
}
