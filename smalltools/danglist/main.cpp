// `danglist`: shows the antenna-wire list "antena.txt" that the editor writes in the program
// folder, through the text viewer.
//
// Exit code, as for every program that only shows a file: 0 when the list was shown (the viewer
// started, or, unattended, ran to its end having read it); 1 with a one-line message naming the
// file when the list is missing, or the viewer could not be started or could not read it.
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/ui/messagebox.h"
#include "smalltools/common/hostform.h"
#include "smalltools/postproc/wpad.h"

int main(int argc, char** argv) {
    return smalltools::CHostForm::Run(argc, argv, kDangListProgram, [] {
        const std::string list = platform::fs::InProgramFolder(kAntennaReport);
        if (!platform::fs::Exists(list)) {
            platform::ui::MessageBox("ファイル " + list + " がありません。");
            return 1;
        }
        return smalltools::Wpad(list) ? 0 : 1;
    });
}
