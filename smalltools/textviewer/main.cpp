// `report`: the text viewer that every program of the suite starts with one file path.
//
// Exit code, as for every program that only shows a file: 0 when the file was read (and, with a
// person at the screen, the window then closed); 1 with a one-line message naming the file when
// it could not be read, or when no file was given.
#include <QApplication>
#include <memory>

#include "platform/fs/programnames.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "smalltools/textviewer/reportview.h"

int main(int argc, char** argv) {
    std::unique_ptr<QApplication> app = platform::ui::MakeApplication(argc, argv, kReportProgram);
    if (argc < 2) {
        platform::ui::MessageBox("表示するファイルが指定されていません。");
        return 1;
    }
    smalltools::CReportDoc doc;
    if (!doc.Load(argv[1])) {
        platform::ui::MessageBox(std::string("ファイル ") + argv[1] + " を開けません。");
        return 1;
    }
    smalltools::CReportView view(std::move(doc));
    return platform::ui::ShowUntilClosed(view);
}
