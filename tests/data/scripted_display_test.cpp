// End to end: the programs as a script runs them on a display that is slow, silent or stalls the
// program's own connection. A program that needs no screen waits for its display 2 s and goes on
// without it; an editor for a person waits as a person would, says so once, and no longer than
// its bound. No display, however it stalls, holds a program for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/files.h"
#include "samplefolder.h"
#include "scriptedfolder.h"
#include "tests/common/fakedisplay.h"
#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"

namespace {

using tests::CFakeDisplay;
using tests::Golden;
using tests::kNetlistDone;
using EAnswer = tests::CFakeDisplay::EAnswer;

// What a server of another protocol answers a client that speaks X to it.
const std::string kAnotherProtocol = "HTTP/1.1 400 Bad Request\r\n\r\n";

class ScriptedDisplay : public tests::CScriptedFolder {
protected:
    ScriptedDisplay() : CScriptedFolder("tebrix-scripted-display") {}

    // A run of a program of the folder as a script runs it, from the program folder, on the X
    // display `display` and no other, its standard error in a file of its own (`tag`).
    tests::CProgramRun Script(const std::string& name, const std::vector<std::string>& args,
                              bool unattended, const std::string& display, const std::string& tag) {
        tests::CProgramRun run = ScriptRun(name, args, unattended, "errors-" + tag + ".txt");
        run.set.emplace_back("DISPLAY", display);
        return run;
    }
};

// The line of a program that could not use `display` ("DISPLAY=:N"): `what` it does then.
std::string NoScreen(const std::string& program, const std::string& what,
                     const std::string& display) {
    return "message: " + program + ": 画面に接続できないため、" + what + "（" + display + "）。\n";
}

// An X display that serves the check and then stalls the program's own connection (never answers
// it, or answers as a server of another protocol): the X library under Qt would wait for its
// answer for ever. A program that needs no screen waits no longer than its 2 s: it says which
// display it could not use, goes on offscreen without asking the display again (neither it nor
// the viewer it starts), and writes its output. They used to hang.
TEST_F(ScriptedDisplay, AnXDisplayThatStallsQtsConnectionHoldsNoProgram) {
    Install({"Tebrix_WireA2", "Tebrix_WireB2", "Tebrix_Drafter", "tmpsweep", "netlist", "report",
             "wireshow"});
    tests::InstallSample(m_folder);
    tests::HandOverSample(m_folder);
    const std::string pdf = m_scratch.Path() + "stalled.pdf";
    const std::string goesOn = "画面なしで続けます";
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>(), std::optional<std::string>(kAnotherProtocol)}) {
        SCOPED_TRACE(answer ? "answers another protocol" : "never answers");
        CFakeDisplay x(CFakeDisplay::CLocalX{7800 + ::getpid() % 1000}, EAnswer::XSuccess);
        ASSERT_GE(x.Display(), 0);
        x.StallAnother(answer);
        const std::string display = "DISPLAY=" + x.LocalName();
        const struct {
            const char* program;
            std::vector<std::string> args;
            bool unattended;
            std::string errors;
            std::string output;
            std::string content;
        } runs[] = {
            {"Tebrix_WireA2",
             {},
             false,
             NoScreen("Tebrix_WireA2", goesOn, display) + kNetlistDone,
             m_folder / "OUT/abc.net",
             Golden("sample-mentor.net")},
            {"Tebrix_WireB2",
             {},
             true,
             NoScreen("Tebrix_WireB2", goesOn, display) + kNetlistDone,
             m_folder / "OUT/abc.nxt",
             Golden("sample-native.nxt")},
            {"Tebrix_Drafter",
             {"--print-to", pdf, m_folder / "DRW/sample.drw"},
             false,
             NoScreen("Tebrix_Drafter", goesOn, display),
             pdf,
             "%PDF-"},
        };
        for (const auto& r : runs) {
            SCOPED_TRACE(r.program);
            ::unlink(r.output.c_str());
            const int before = x.Clients();
            const tests::CProgramResult result = tests::RunProgram(
                Script(r.program, r.args, r.unattended, x.LocalName(), "stalled"), 60);
            EXPECT_FALSE(result.timedOut);
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.errors, r.errors);
            EXPECT_EQ(result.leftovers, m_nothing);
            EXPECT_EQ(
                platform::fs::ReadFile(r.output).value_or("<missing>").substr(0, r.content.size()),
                r.content);
            EXPECT_EQ(x.Clients() - before, 2) << "the check and Qt, nothing asked anew";
        }
    }
}

// An editor for a person waits for its display as a person would: once 2 s have passed without
// it, it says once that it waits for it, naming it; where the display has not answered within its
// bound (a forwarding whose far end has stopped, a local X server that has stopped, beside a
// compositor that is not there too, one that stops halfway through its answer), or has answered
// the check and then stalls Qt's own connection, it says that it cannot use it and ends with 1,
// never before the line of its wait, leaving nothing running. The runs go on side by side: each
// waits its whole bound.
TEST_F(ScriptedDisplay, TheEditorsWaitForTheirDisplayAsAPersonWouldAndNoLonger) {
    Install({"Tebrix_Drafter", "Tebrix_LibEdit", "tmpsweep"});
    tests::InstallSample(m_folder);
    const int base = 7900 + ::getpid() % 1000;
    CFakeDisplay hungForwarding("127.0.0.1", base, EAnswer::Silent);
    ASSERT_GE(hungForwarding.Display(), 0);
    CFakeDisplay hungLocal(CFakeDisplay::CLocalX{base}, EAnswer::Silent);
    ASSERT_GE(hungLocal.Display(), 0);
    CFakeDisplay halfwayLocal(CFakeDisplay::CLocalX{hungLocal.Display() + 1}, EAnswer::XSuccess);
    ASSERT_GE(halfwayLocal.Display(), 0);
    halfwayLocal.SendOnly(1);
    CFakeDisplay stalling(CFakeDisplay::CLocalX{halfwayLocal.Display() + 1}, EAnswer::XSuccess);
    ASSERT_GE(stalling.Display(), 0);
    stalling.StallAnother();
    CFakeDisplay garbling(CFakeDisplay::CLocalX{stalling.Display() + 1}, EAnswer::XSuccess);
    ASSERT_GE(garbling.Display(), 0);
    garbling.StallAnother(kAnotherProtocol);

    const std::string forwarded = "localhost:" + std::to_string(hungForwarding.Display()) + ".0";
    const std::vector<std::string> drawing = {"DRW/sample.drw"};
    const struct {
        const char* what;
        const char* program;
        std::vector<std::string> args;
        std::string display;
        const char* wayland;  // WAYLAND_DISPLAY, nullptr: unset
        std::string named;    // the displays the lines name
        int questions;        // how often a run asks it: the check, and Qt where the check took it
    } cases[] = {
        {"a forwarding whose far end has stopped", "Tebrix_Drafter", drawing, forwarded, nullptr,
         "DISPLAY=" + forwarded, 1},
        {"a forwarding whose far end has stopped",
         "Tebrix_LibEdit",
         {},
         forwarded,
         nullptr,
         "DISPLAY=" + forwarded,
         1},
        {"a local X server that has stopped", "Tebrix_Drafter", drawing, hungLocal.LocalName(),
         nullptr, "DISPLAY=" + hungLocal.LocalName(), 1},
        {"a local X server that has stopped, and no compositor",
         "Tebrix_LibEdit",
         {},
         hungLocal.LocalName(),
         "wayland-none",
         "DISPLAY=" + hungLocal.LocalName() + ", WAYLAND_DISPLAY=wayland-none",
         1},
        {"a local X server that stops after the first byte of its success", "Tebrix_Drafter",
         drawing, halfwayLocal.LocalName(), nullptr, "DISPLAY=" + halfwayLocal.LocalName(), 1},
        {"a local X server that stalls Qt's connection",
         "Tebrix_LibEdit",
         {},
         stalling.LocalName(),
         nullptr,
         "DISPLAY=" + stalling.LocalName(),
         2},
        {"a local X server that answers Qt as another protocol", "Tebrix_Drafter", drawing,
         garbling.LocalName(), nullptr, "DISPLAY=" + garbling.LocalName(), 2},
    };
    const std::size_t count = std::size(cases);
    std::vector<tests::CProgramResult> results(count);
    std::vector<std::thread> running;
    for (std::size_t i = 0; i < count; ++i) {
        tests::CProgramRun run =
            Script(cases[i].program, cases[i].args, false, cases[i].display, std::to_string(i));
        if (cases[i].wayland) run.set.emplace_back("WAYLAND_DISPLAY", cases[i].wayland);
        running.emplace_back([&results, i, run] { results[i] = tests::RunProgram(run, 120); });
    }
    for (std::thread& t : running) t.join();
    int questions = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(std::string(c.what) + ": " + c.program);
        EXPECT_FALSE(results[i].timedOut);
        EXPECT_EQ(results[i].exitCode, 1);
        EXPECT_EQ(results[i].errors, "message: " + std::string(c.program) +
                                         ": 画面の応答を待っています（" + c.named + "）。\n" +
                                         NoScreen(c.program, "起動しません", c.named));
        EXPECT_EQ(results[i].leftovers, m_nothing);
        questions += c.questions;
    }
    // The runs share servers, fresh for this test.
    int asked = 0;
    for (const CFakeDisplay* server :
         {&hungForwarding, &hungLocal, &halfwayLocal, &stalling, &garbling})
        asked += server->Clients();
    EXPECT_EQ(asked, questions);
}

}  // namespace
