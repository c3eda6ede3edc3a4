// A drawing viewer for developers: opens a ".drw" file in the editing view's window, with the
// libraries of the editor's settings file (current folder first, else this program's folder).
// Not part of the program folder.
//
//   drwview [--size WxH] [--page N] [--centre X,Y] [--png PREFIX] drawing.drw
//
// PageUp and PageDown zoom about the pointer, Escape closes. With --png the window is not
// opened: it is rendered offscreen at each zoom level and saved as PREFIX<level>.png (levels
// -2 to 2), centred on the middle of the sheet or on the point given (drawing units).
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QShortcut>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "drawing/docservices.h"
#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "editor/ui/qarnviewwidget.h"
#include "parts/qarnpart.h"
#include "platform/ui/application.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: drwview [--size WxH] [--page N] [--centre X,Y] [--png PREFIX] "
                 "drawing.drw\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    std::string pngPrefix;
    int width = 1200;
    int height = 800;
    int page = -1;
    int centreX = -1;
    int centreY = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--png" && i + 1 < argc) {
            pngPrefix = argv[++i];
        } else if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return Usage();
        } else if (arg == "--centre" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%d,%d", &centreX, &centreY) != 2) return Usage();
        } else if (arg == "--page" && i + 1 < argc) {
            page = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
            path = arg;
        } else {
            return Usage();
        }
    }
    if (path.empty()) return Usage();
    if (!pngPrefix.empty()) qputenv("QT_QPA_PLATFORM", "offscreen");

    auto app = platform::ui::MakeApplication(argc, argv, "drwview", platform::ui::EScreen::Needed);
    if (!app) return 1;
    CStandardDocServices services(PlacedPartKind());
    LoadLibraries(nullptr);
    CQarnDoc doc(services);
    if (!doc.OnOpenDocument(path)) return 1;
    if (page >= 0) doc.m_nEditLayer = page;

    CQarnViewWidget widget(&doc);
    widget.SetDocumentPath(path);
    widget.setWindowTitle(QString::fromStdString("drwview - " + path));
    widget.resize(width, height);
    CQarnView& view = widget.View();

    if (pngPrefix.empty()) {
        auto zoom = [&view](bool in) { view.ChangeZoom(in, true); };
        QShortcut in(QKeySequence(Qt::Key_PageUp), &widget);
        QShortcut out(QKeySequence(Qt::Key_PageDown), &widget);
        QShortcut close(QKeySequence(Qt::Key_Escape), &widget);
        QObject::connect(&in, &QShortcut::activated, [&] { zoom(true); });
        QObject::connect(&out, &QShortcut::activated, [&] { zoom(false); });
        QObject::connect(&close, &QShortcut::activated, &widget, &QWidget::close);
        widget.show();
        return app->exec();
    }

    widget.show();
    CSize sheet;
    doc.GetSheetSize(&sheet);
    for (int level = -2; level <= 2; ++level) {
        view.SetZoom(level);
        view.UpdateCentredOn(centreX >= 0 ? CPoint{centreX, centreY}
                                          : CPoint{sheet.cx / 2, sheet.cy / 2});
        widget.FlushNow();
        const std::string file = pngPrefix + std::to_string(level) + ".png";
        if (!widget.grab().save(QString::fromStdString(file))) {
            std::fprintf(stderr, "drwview: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s\n", file.c_str());
    }
    FreeLibraries();
    return 0;
}
