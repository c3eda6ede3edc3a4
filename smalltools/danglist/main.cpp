// `danglist`: shows the antenna-wire list "antena.txt" that the editor writes in the program
// folder, through the text viewer.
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
        smalltools::Wpad(list);
        return 0;
    });
}
