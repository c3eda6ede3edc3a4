// `pickera` and `pickerb`: the net-output menu for other vendors' netlists.
#include <QApplication>
#include <memory>

#include "platform/ui/application.h"
#include "smalltools/pickers/pickerforms.h"

int main(int argc, char** argv) {
    std::unique_ptr<QApplication> app = platform::ui::MakeApplication(argc, argv, "ネット出力");
    smalltools::CPickerFirstForm form;
    return platform::ui::ShowUntilClosed(form);
}
