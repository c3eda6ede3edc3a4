// `wireshow`: shows and prints the native netlist named in "buhind.tmp" as net lines.
//
// Exit code, as for every program that only shows a file: 0 when the netlist was read (and,
// with a person at the screen, the window then closed); 1 with a one-line message naming the
// file when "buhind.tmp" or the netlist it names could not be read (with a person at the screen
// the empty window stays until it is closed).
#include <QApplication>
#include <memory>

#include "platform/fs/programnames.h"
#include "platform/ui/application.h"
#include "smalltools/wireshow/wireshowform.h"

int main(int argc, char** argv) {
    std::unique_ptr<QApplication> app = platform::ui::MakeApplication(argc, argv, kWireShowProgram);
    smalltools::CWireShowForm form;
    bool loaded = false;
    const int closed = platform::ui::ShowUntilClosed(form, [&] { loaded = form.Load(); });
    return loaded ? closed : 1;
}
