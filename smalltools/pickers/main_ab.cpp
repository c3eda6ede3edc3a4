// `pickera` and `pickerb`: the net-output menu for other vendors' netlists, one source built twice;
// the build names each (TEBRIX_PICKER_PROGRAM), so that its lines and boxes say which one spoke.
#include <QApplication>
#include <memory>

#include "platform/fs/programnames.h"
#include "platform/ui/application.h"
#include "smalltools/pickers/pickerforms.h"

int main(int argc, char** argv) {
    std::unique_ptr<QApplication> app =
        platform::ui::MakeApplication(argc, argv, TEBRIX_PICKER_PROGRAM);
    smalltools::CPickerFirstForm form;
    return platform::ui::ShowUntilClosed(form);
}
