// Times the editing view on a large generated drawing (not a test; run by hand, outside CI):
//
//   build/benchbin/view_bench [-pages N] [-client WxH] [-runs N] [-o drawing.drw]
//
// The drawing is made through the drawing model and saved as a real ".drw" file: 30 pages by
// default, each with 7 columns of 12 rows of cells of 300 x 100 units; a cell has two resistors,
// a GND symbol, a junction, a label, a tag and eight wires (the layout of netbuild_bench).
// 30 pages give 5040 resistors, 2520 power symbols and 20160 wires on a 3000 x 2000 sheet.
// Timed: opening the file; a full repaint of the window at the widest zoom (level 2) and at
// level 0; scrolling one window height in one step and in arrow-click steps. The window is a
// backing image of the client size; what the Qt window adds (copying pixels) is not included.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchfiles.h"
#include "drawing/docservices.h"
#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnjunc.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "drawing/qarnwire.h"
#include "editor/view/qarnview.h"
#include "parts/qarnpart.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"

namespace {

// Library text with two components, R with pins A and B and GND with one pin, written to
// LIB/bench.LB3; MakeDrawing later finds both by these names, so renaming one here makes it fail.
const char* kLibrary =
    "+QARN3_LIB_V.1.0\r\n"
    "+COMP,N:R\r\nX:2,Y:1,B:1\r\nR:R\r\n"
    "+PIN,N:A,L:L1,M:1,-PIN\r\n+PIN,N:B,L:R1,M:2,-PIN\r\n-COMP\r\n"
    "+COMP,N:GND\r\nX:1,Y:1,B:1\r\n+PIN,N:GND,L:B0,M:1,-PIN\r\n-COMP\r\n"
    "-QARN3_LIB_V.1.0\r\n";

// Plays the window and the timers for the view: screen, scroll bar, pointer and cursor calls do
// nothing, so the timings hold only the view's own drawing and scrolling work.
class CBenchHost : public CViewHost, public CTimerService {
public:
    CEditorOptions& Options() override { return options; }
    void RequestFlush() override {}
    void UpdateScreen(const CRect&) override {}
    void SetScrollBars(const CScrollBars&) override {}
    CPoint GetPointerPos() const override { return {-1, -1}; }
    void WarpPointer(CPoint) override {}
    void SetCursorShape(EViewCursor) override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool HasFocus() const override { return true; }
    // Every question is answered Ok at once, so nothing the document or view asks can block a
    // timed run.
    platform::interaction::Answer MessageBox(std::string_view, platform::interaction::Buttons,
                                             platform::interaction::Icon) override {
        return platform::interaction::Answer::Ok;
    }
    void PostCommand(int) override {}
    void Post(std::function<void()>) override {}
    // Passes document changes on to the view; until main sets `view` this does nothing.
    void UpdateAllViews() override {
        if (view) view->OnUpdate();
    }
    void UpdateAllDocuments() override { UpdateAllViews(); }
    void SetStatusPosition(CPoint) override {}
    std::string GetDocumentPath() const override { return {}; }
    std::string GetDocumentTitle() const override { return "draw1"; }
    // Reports success without starting a timer, so no timer call ever reaches the view.
    bool SetTimer(int, int) override { return true; }
    void KillTimer(int) override {}
    CQarnView* view = nullptr;
    CEditorOptions options;
};

// The object's layer is set to its page number; list 0 of the document then holds it, and the
// returned pointer stays valid only while the document keeps the object.
template <class T>
T* Add(CQarnDoc& doc, std::unique_ptr<T> obj, int page) {
    obj->SetLayer(page);
    T* p = obj.get();
    doc.GetDataList(0)->push_back(std::move(obj));
    return p;
}

void Wire(CQarnDoc& doc, int page, int x1, int y1, int x2, int y2) {
    auto w = std::make_unique<CQarnWire>();
    w->SetP1({x1, y1});
    w->SetP2({x2, y2});
    Add(doc, std::move(w), page);
}

// The part takes its shape from the library entry; the value ("10k", or "GND" for the power
// symbol) goes to SetName, the reference to SetRef.
void Part(CQarnDoc& doc, int page, CPartIndex* entry, int x, int y, const std::string& ref,
          const char* name) {
    auto p = std::make_unique<CQarnPart>();
    p->SetGeometryFromEntry(entry, 0, false);
    p->SetName(std::string(name));
    p->SetRef(ref);
    p->SetP1({x, y});
    Add(doc, std::move(p), page);
}

// The generated drawing, saved to `path` through the drawing model.
bool MakeDrawing(CDocServices& services, const std::string& path, int pages, int& parts,
                 int& wires) {
    CPartIndex* resistor = FindPart("R");
    CPartIndex* ground = FindPart("GND");
    if (!resistor || !ground) return false;
    CQarnDoc doc(services);
    doc.OnNewDocument();
    doc.SetSheetSize(4, nullptr);
    int ref = 0;
    for (int page = 0; page < pages; ++page) {
        // 7 columns by 12 rows per page; cell 8 gives cx = 100 + 1 * 300 = 400, cy = 100 + 1 * 100
        // = 200 and y = 250.
        for (int cell = 0; cell < 7 * 12; ++cell) {
            const int cx = 100 + (cell % 7) * 300;
            const int cy = 100 + (cell / 7) * 100;
            const int y = cy + 50;
            Part(doc, page, resistor, cx + 60, y, "R" + std::to_string(++ref), "10k");
            Part(doc, page, resistor, cx + 160, y, "R" + std::to_string(++ref), "10k");
            Part(doc, page, ground, cx + 20, cy + 10, "", "GND");
            Wire(doc, page, cx + 10, y, cx + 20, y);
            Wire(doc, page, cx + 20, y, cx + 30, y);
            Wire(doc, page, cx + 10, cy + 20, cx + 10, y);
            Wire(doc, page, cx + 10, y, cx + 10, cy + 80);
            // The junction sits where the four wire pieces of the lead and the vertical to GND
            // meet, at (cx + 10, y).
            auto junc = std::make_unique<CQarnJunc>();
            junc->SetP1({cx + 10, y});
            Add(doc, std::move(junc), page);
            Wire(doc, page, cx + 70, y, cx + 100, y);
            Wire(doc, page, cx + 100, y, cx + 130, y);
            auto label = std::make_unique<CQarnLabel>();
            label->SetP1({cx + 100, y});
            label->SetText("N" + std::to_string(page) + "_" + std::to_string(cell));
            Add(doc, std::move(label), page);
            Wire(doc, page, cx + 170, y, cx + 210, y);
            Wire(doc, page, cx + 210, y, cx + 250, y);
            // Tag names depend only on the cell, so the same tag names appear on every page.
            auto tag = std::make_unique<CQarnTag>();
            tag->SetP1({cx + 250, y});
            tag->SetText("T" + std::to_string(cell));
            Add(doc, std::move(tag), page);
            parts += 2;
            wires += 8;
        }
    }
    return doc.OnSaveDocument(path);
}

// Milliseconds on the steady clock since `from`.
double Ms(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
        .count();
}

// Median and maximum of `runs` timings of `work`.
template <class F>
void Time(const char* what, int runs, F work) {
    // `runs` is at least 1 at every call, so `ms` is never empty; for an even count the upper of
    // the two middle values is printed as the median.
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t = std::chrono::steady_clock::now();
        work();
        ms.push_back(Ms(t));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-46s median %8.2f ms   max %8.2f ms\n", what, ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    int pages = 30;
    int runs = 20;
    int clientW = 1600;
    int clientH = 1000;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-pages" && i + 1 < argc) {
            pages = std::clamp(std::atoi(argv[++i]), 1, 30);
        } else if (arg == "-runs" && i + 1 < argc) {
            runs = std::clamp(std::atoi(argv[++i]), 1, 1000);
        } else if (arg == "-client" && i + 1 < argc) {
            // Takes the form "1600x1000"; anything that does not give two numbers ends the program
            // with 2 and no usage text.
            if (std::sscanf(argv[++i], "%dx%d", &clientW, &clientH) != 2) return 2;
        } else if (arg == "-o" && i + 1 < argc) {
            keep = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: view_bench [-pages N] [-client WxH] [-runs N] [-o file.drw]\n");
            return 2;
        }
    }

    // mkdtemp fills in the X's, and the new folder becomes the program folder for everything
    // below.
    char pattern[] = "/tmp/view_bench_XXXXXX";
    const std::string folder = std::string(mkdtemp(pattern)) + "/";
    platform::fs::SetProgramFolderForTesting(folder);
    platform::fs::MakeFolders(folder + "LIB");
    bench::WriteOrExit(folder + "LIB/bench.LB3", kLibrary);
    bench::WriteOrExit(std::string(folder) + std::string(kLibDoneMarker), "");
    platform::Profile profile(folder + kEditorSettingsFile);
    // Entry 0 of the editor settings' library list points at the benchmark library; a write that
    // fails ends the benchmark.
    if (!profile.Set(kLibraryList, 0, folder + "LIB/bench.LB3")) {
        std::fprintf(stderr, "cannot write %s\n", profile.Path().c_str());
        return 1;
    }
    CStandardDocServices services(PlacedPartKind());
    // Must come after the library file and the settings are written and before MakeDrawing, whose
    // FindPart calls look in what is loaded here.
    LoadLibraries(nullptr, profile);

    const std::string path = keep.empty() ? folder + "bench.drw" : keep;
    int parts = 0;
    int wires = 0;
    if (!MakeDrawing(services, path, pages, parts, wires)) {
        std::fprintf(stderr, "view_bench: the drawing could not be made\n");
        return 1;
    }
    // One GND symbol per two resistors, hence parts / 2; the size comes from reading the saved
    // file back and is 0 if that read fails.
    std::printf("%d pages, %d parts (+%d power symbols), %d wires, %zu bytes; window %dx%d\n",
                pages, parts, parts / 2, wires,
                platform::fs::ReadFile(path).value_or(std::string()).size(), clientW, clientH);

    // Fewer runs than the repaints: with the default 20 runs, max(3, 20 / 4) = 5. Each run opens
    // into a fresh document that is destroyed when the lambda ends.
    Time("open the drawing", std::max(3, runs / 4), [&] {
        CQarnDoc doc(services);
        doc.OnOpenDocument(path);
    });

    CQarnDoc doc(services);
    doc.OnOpenDocument(path);
    CBenchHost host;
    // Grid and part frames switched on so the repaints draw them too.
    host.options.m_bDisplayGrid = true;
    host.options.m_bDisplayPartFrame = true;
    CQarnView view(doc, host, host);
    host.view = &view;
    // The client size is set first, so the view's backing image is W x H before the initial update
    // and the first flush.
    view.OnSize(clientW, clientH);
    view.OnInitialUpdate();
    view.Flush();

    // Before each level is timed, the zoom is applied, the view is updated, scrolled to the origin
    // and flushed, so every run repaints the same settled window.
    for (int level : {2, 0, -2}) {
        view.SetZoom(level);
        view.OnUpdate();
        view.ScrollToPosition({0, 0});
        view.Flush();
        const std::string what = "full repaint at level " + std::to_string(level);
        Time(what.c_str(), runs, [&] {
            view.Invalidate();
            view.Flush();
        });
    }

    // Both scroll timings start at level 0, after the level -2 loop above.
    view.SetZoom(0);
    view.OnUpdate();
    view.Flush();
    Time("scroll one window height (one step), level 0", runs, [&] {
        // Alternates direction: from the top it moves down one height, otherwise back up, so with
        // clientH 1000 the runs go 0 to 1000, 1000 to 0 and so on.
        const int y = view.GetScrollPosition().y == 0 ? clientH : -clientH;
        view.OnScrollBy({0, y});
        view.Flush();
    });
    Time("scroll one window height (line steps), level 0", std::max(3, runs / 4), [&] {
        // Steps of 50 units, each flushed: with clientH 1000 that is 20 scrolls and flushes per
        // run.
        const int step = view.GetScrollPosition().y == 0 ? 50 : -50;
        for (int moved = 0; moved < clientH; moved += 50) {
            view.OnScrollBy({0, step});
            view.Flush();
        }
    });
    // Frees the libraries that LoadLibraries loaded.
    FreeLibraries();
    return 0;
}
