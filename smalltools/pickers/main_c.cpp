// `pickerc`: the net-output menu of the one-shot build.
//
// Exit code: 0 when "cmpname.txt" was read and rewritten as the output path (and, with a person
// at the screen, the menu then closed); 1, after a one-line message naming the file, when it
// could not be read or rewritten (with a person at the screen the menu stays until closed).
#include <QApplication>
#include <memory>

#include "platform/fs/programnames.h"
#include "platform/ui/application.h"
#include "smalltools/pickers/pickerforms.h"

int main(int argc, char** argv) {
    std::unique_ptr<QApplication> app = platform::ui::MakeApplication(argc, argv, kPickerCProgram);
    smalltools::CPickerCForm form;
    bool loaded = false;
    const int closed = platform::ui::ShowUntilClosed(form, [&] { loaded = form.Load(); });
    return loaded ? closed : 1;
}
