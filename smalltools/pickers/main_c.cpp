// `pickerc`: the net-output menu of the one-shot build.
#include <QApplication>
#include <memory>

#include "platform/fs/programnames.h"
#include "platform/ui/application.h"
#include "smalltools/pickers/pickerforms.h"

int main(int argc, char** argv) {
    std::unique_ptr<QApplication> app = platform::ui::MakeApplication(argc, argv, kPickerCProgram);
    smalltools::CPickerCForm form;
    return platform::ui::ShowUntilClosed(form, [&form] { form.Load(); });
}
