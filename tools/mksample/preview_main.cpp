// mksample_preview LIBRARY-FOLDER DRAWING.drw OUTPUT-PREFIX [ZOOM]: one PNG picture per page
// of a drawing (OUTPUT-PREFIX-1.png, ...), each object painted by its own drawing in the
// editor's screen colours on the black sheet, enlarged ZOOM times (2 when not given). For
// looking at the sample drawing as the editor shows it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "drawing/qarndoc.h"
#include "platform/raster/devicecontext.h"
#include "platform/raster/qtimage.h"
#include "tools/mksample/sampledrawing.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: mksample_preview LIBRARY-FOLDER DRAWING.drw OUTPUT-PREFIX [ZOOM]\n");
        return 2;
    }
    const int zoom = argc > 4 ? std::clamp(std::atoi(argv[4]), 1, 8) : 2;
    CScratchProgramFolder folder(argv[1]);
    std::string error;
    if (!folder.IsReady(error)) {
        std::fprintf(stderr, "mksample_preview: %s\n", error.c_str());
        return 1;
    }
    CQarnDoc doc(folder.Services());
    if (!doc.OnOpenDocument(argv[2])) {
        std::fprintf(stderr, "mksample_preview: cannot open %s\n", argv[2]);
        return 1;
    }
    CSize sheet;
    doc.GetSheetSize(&sheet);
    std::set<int> pages;
    for (const auto& obj : *doc.GetDataList(0)) pages.insert(obj->GetLayer());
    for (int page : pages) {
        platform::raster::PixelBuffer pixels(sheet.cx * zoom, sheet.cy * zoom);
        platform::raster::DeviceContext dc(pixels);
        for (const auto& obj : *doc.GetDataList(0))
            if (obj->GetLayer() == page)
                obj->Draw(dc, DRAW_SCREEN, zoom, 1, nullptr, CDrawContext{});
        const std::string out = std::string(argv[3]) + "-" + std::to_string(page + 1) + ".png";
        if (!platform::raster::SavePng(pixels, out)) {
            std::fprintf(stderr, "mksample_preview: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    doc.OnCloseDocument();
    return 0;
}
