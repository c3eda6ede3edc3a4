// The editor's command line: its three forms and "--help", and what makes it wrong. An argument
// that starts with "-" is never a drawing's name unless it follows "--".
#include "editor/shell/commandline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using EKind = CDrafterCommandLine::EKind;

TEST(DrafterCommandLine, TakesItsFormsAndRefusesAnythingElse) {
    struct Case {
        std::vector<std::string> args;
        EKind kind;
        std::string printer;
        std::vector<std::string> drawings;
    } cases[] = {
        {{}, EKind::Edit, "", {}},
        {{"a.drw", "DRW/b.drw"}, EKind::Edit, "", {"a.drw", "DRW/b.drw"}},
        {{"--print", "a.drw"}, EKind::Print, "", {"a.drw"}},
        {{"--print-to", "x.pdf", "a.drw", "b.drw"}, EKind::PrintTo, "x.pdf", {"a.drw", "b.drw"}},
        {{"--", "-odd.drw"}, EKind::Edit, "", {"-odd.drw"}},
        {{"--print-to", "x.pdf", "--", "-odd.drw", "--"},
         EKind::PrintTo,
         "x.pdf",
         {"-odd.drw", "--"}},
        {{"--help"}, EKind::Help, "", {}},
        // Mistyped options, and print forms without what they print.
        {{"--bogus", "x.pdf"}, EKind::Wrong, "", {}},
        {{"-print-to", "x.pdf", "a.drw"}, EKind::Wrong, "", {}},
        {{"a.drw", "--print"}, EKind::Wrong, "", {}},
        {{"--help", "a.drw"}, EKind::Wrong, "", {}},
        {{"-"}, EKind::Wrong, "", {}},
        {{"--print"}, EKind::Wrong, "", {}},
        {{"--print-to"}, EKind::Wrong, "", {}},
        {{"--print-to", "x.pdf"}, EKind::Wrong, "", {}},
        {{"--print", "--"}, EKind::Wrong, "", {}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += " " + arg;
        SCOPED_TRACE(line);
        const CDrafterCommandLine parsed = ParseDrafterCommandLine(c.args);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.printer, c.printer);
        EXPECT_EQ(parsed.drawings, c.drawings);
    }
}

}  // namespace
