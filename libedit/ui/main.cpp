// Tebrix_LibEdit: the part-library editor. It reads no command line and no input file; the
// schematic editor starts it without waiting for it. It is for a person: where no display can
// be used and the caller chose no Qt platform, it says so in one line and ends with exit code 1
// (platform/ui/application.h).
#include <QApplication>

#include "libedit/ui/dvodlgform.h"
#include "platform/fs/programnames.h"
#include "platform/ui/application.h"
#include "platform/ui/qtclipboard.h"

int main(int argc, char** argv) {
    auto app =
        platform::ui::MakeApplication(argc, argv, kLibEditProgram, platform::ui::EScreen::Needed);
    if (!app) return 1;
    CQtClipboard clipboard;
    // The part format of the library clipboard, registered for the whole run.
    clipboard.RegisterFormat(kDvoClipboardFormatName);
    CDvoDlgForm form(clipboard);
    form.show();
    form.exec();
    return 0;
}
