// `Tebrix_Drafter`: the schematic editor. A start on a program folder whose editor is already
// running hands its drawings to that editor and ends.
#include <QApplication>
#include <QFileInfo>
#include <memory>

#include "editor/mainwindow.h"
#include "editor/singleinstance.h"
#include "platform/fs/paths.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    std::unique_ptr<QApplication> app = platform::ui::MakeApplication(argc, argv, "Tebrix_Drafter");
    QStringList files;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) files << QFileInfo(args[i]).absoluteFilePath();

    const QString server = CSingleInstance::ServerName(platform::fs::ProgramFolder());
    if (CSingleInstance::HandOver(server, files)) return 0;

    CMainWindow window;
    CQarnApp editor(window, window);
    window.Attach(editor);
    CSingleInstance instance;
    instance.Listen(server, [&window](const QStringList& paths) { window.OpenFiles(paths); });

    std::vector<std::string> paths;
    for (const QString& file : files) paths.push_back(file.toStdString());
    if (!editor.InitInstance(paths)) return 1;
    return app->exec();
}
