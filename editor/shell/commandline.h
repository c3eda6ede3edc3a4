// The command line of `Tebrix_Drafter`:
//
//   Tebrix_Drafter [--] [drawing ...]                  the editor, with these drawings open
//   Tebrix_Drafter --print [--] drawing ...            print on the printer of the settings
//   Tebrix_Drafter --print-to <printer|file.pdf> [--] drawing ...
//                                 print on that printer; a name ending in ".pdf" (any letter
//                                 case) is a PDF file, relative to the current folder
//   Tebrix_Drafter --help                              the usage, on standard output
//
// An argument that starts with "-" is an option: any other than these (a mistyped "-print-to",
// "--bogus") makes the command line wrong, so that it is never taken for a drawing name and
// never starts an editor nobody asked for. After "--" every argument is a drawing.
#pragma once

#include <string>
#include <vector>

struct CDrafterCommandLine {
    enum class EKind {
        Edit,     // the editor for a person
        Print,    // --print
        PrintTo,  // --print-to <printer>
        Help,     // --help: the usage on standard output, exit code 0
        Wrong,    // the usage on standard error, exit code 2
    } kind = EKind::Edit;
    std::string printer;                // PrintTo
    std::vector<std::string> drawings;  // as given, in order
};

// The arguments after the program's name.
CDrafterCommandLine ParseDrafterCommandLine(const std::vector<std::string>& args);

// The usage line, with its line end.
extern const char kDrafterUsage[];
