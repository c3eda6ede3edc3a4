// `wireshow`: shows and prints the native netlist named in "buhind.tmp" as net lines.
#include <QApplication>
#include <memory>

#include "platform/fs/programnames.h"
#include "platform/ui/application.h"
#include "smalltools/wireshow/wireshowform.h"

int main(int argc, char** argv) {
    std::unique_ptr<QApplication> app = platform::ui::MakeApplication(argc, argv, kWireShowProgram);
    smalltools::CWireShowForm form;
    return platform::ui::ShowUntilClosed(form, [&form] { form.Load(); });
}
