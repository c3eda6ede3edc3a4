// Helpers of the editing view's tests: a recording host and timer service, a fixture with a
// temporary program folder and a 1000 x 750 drawing, and pixel pictures of the backing image.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/attributedialogs.h"
#include "drawing/editorglobals.h"
#include "drawing/partdata.h"
#include "drawing/partindex.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarnwire.h"
#include "editor/view/editoroptions.h"
#include "editor/view/jumpdlg.h"
#include "editor/view/pttype.h"
#include "editor/view/qarnview.h"
#include "editor/view/setlayer.h"
#include "parts/qarnpart.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/raster/types.h"
#include "tests/common/fakedocservices.h"
#include "tests/common/tempfolder.h"

// The tests' one way to the view's private state: what no event reaches is set up, and what the
// view keeps is looked at, through these.
class CQarnViewTestAccess {
public:
    static auto& Tool(CQarnView& v) { return v.m_tool; }
    static auto& Pointer(CQarnView& v) { return v.m_pointer; }
    static auto& Capture(CQarnView& v) { return v.m_capture; }
    static auto& Overlay(CQarnView& v) { return v.m_overlay; }
    static auto& Zoom(CQarnView& v) { return v.m_zoom; }
    static auto& Print(CQarnView& v) { return v.m_print; }
    static auto& DrawSwitches(CQarnView& v) { return v.m_draw; }
    static auto& Conflict(CQarnView& v) { return v.m_conflict; }
    static std::string& FileName(CQarnView& v) { return v.m_strFileName; }
    static CEditorOptions& Options(CQarnView& v) { return v.m_options; }
};

namespace viewtest {

inline auto& Tool(CQarnView& v) {
    return CQarnViewTestAccess::Tool(v);
}
inline auto& Pointer(CQarnView& v) {
    return CQarnViewTestAccess::Pointer(v);
}
inline auto& Capture(CQarnView& v) {
    return CQarnViewTestAccess::Capture(v);
}
inline auto& Overlay(CQarnView& v) {
    return CQarnViewTestAccess::Overlay(v);
}
inline CEditorOptions& Options(CQarnView& v) {
    return CQarnViewTestAccess::Options(v);
}
inline auto& Zoom(CQarnView& v) {
    return CQarnViewTestAccess::Zoom(v);
}
inline auto& Print(CQarnView& v) {
    return CQarnViewTestAccess::Print(v);
}
inline auto& DrawSwitches(CQarnView& v) {
    return CQarnViewTestAccess::DrawSwitches(v);
}
inline auto& Conflict(CQarnView& v) {
    return CQarnViewTestAccess::Conflict(v);
}
inline std::string& FileName(CQarnView& v) {
    return CQarnViewTestAccess::FileName(v);
}

using platform::raster::ColorRef;
using platform::raster::RGB;

constexpr ColorRef kBlack = RGB(0, 0, 0);
constexpr ColorRef kRed = RGB(255, 0, 0);
constexpr ColorRef kGreen = RGB(0, 255, 0);
constexpr ColorRef kYellow = RGB(255, 255, 0);
constexpr ColorRef kCyan = RGB(0, 255, 255);
constexpr ColorRef kBlue = RGB(0, 0, 255);

// A library of one symbol, SYM: 2 x 2 grid units with the pattern DOT (X.X over .X.) and no
// pins. Placed with P1 at (100, 100), its body runs from (80, 80) to (100, 100) and the
// pattern's dots stand at (80, 80), (82, 80) and (81, 81).
inline constexpr char kSymbolLibrary[] =
    "+QARN3_LIB_V.1.0\r\n"
    "+PTN,N:DOT,X:3,Y:2\r\n+BMP\r\nJ@\r\nD@\r\n-BMP\r\n-PTN\r\n"
    "+COMP,N:SYM,X:2,Y:2,B:1,P:DOT,-COMP\r\n"
    "-QARN3_LIB_V.1.0\r\n";

// The placement dialogs with answers given in advance: each call takes the next answer of its
// kind (no answer left: Cancel) and records what it was preset with.
class CScriptedDialogs : public CAttributeDialogs {
public:
    struct Answer {
        bool ok = true;
        std::string text;
        int frame = 0;
        bool builtInFont = false;
    };
    bool EditLabel(std::string& text) override { return Take(labels, text, nullptr, nullptr); }
    bool EditTag(std::string& text, int& frame) override {
        return Take(tags, text, &frame, nullptr);
    }
    bool EditComment(std::string& text, bool& builtInFont) override {
        return Take(comments, text, nullptr, &builtInFont);
    }

    std::deque<Answer> labels, tags, comments;
    std::vector<std::string> presets;  // the texts the dialogs opened with, in order
    std::vector<int> presetFrames;     // the frame kinds the tag dialog opened with

private:
    bool Take(std::deque<Answer>& answers, std::string& text, int* frame, bool* builtIn) {
        presets.push_back(text);
        if (frame) presetFrames.push_back(*frame);
        if (answers.empty()) return false;
        const Answer a = answers.front();
        answers.pop_front();
        if (!a.ok) return false;
        text = a.text;
        if (frame) *frame = a.frame;
        if (builtIn) *builtIn = a.builtInFont;
        return true;
    }
};

// Records what the view asks of its window; UpdateAllViews runs the view's update as a
// window with this one view does.
class CFakeHost : public CViewHost, public CTimerService {
public:
    CEditorOptions& Options() override { return options; }
    void RequestFlush() override { ++flushRequests; }
    void UpdateScreen(const CRect& r) override { updates.push_back(r); }
    void SetScrollBars(const CScrollBars& b) override { bars = b; }
    CPoint GetPointerPos() const override { return pointer; }
    void WarpPointer(CPoint p) override {
        warps.push_back(p);
        pointer = p;
    }
    bool IsPointerVirtual() const override { return virtualPointer; }
    void SetCursorShape(EViewCursor) override {}
    void BeginWaitCursor() override { ++waitCursor; }
    void EndWaitCursor() override { --waitCursor; }
    bool HasFocus() const override { return focus; }
    bool MouseCaptured() const override { return captured; }
    bool ModalDialogOpen() const override { return modal; }
    platform::interaction::Answer MessageBox(std::string_view text, platform::interaction::Buttons,
                                             platform::interaction::Icon) override {
        messages.emplace_back(text);
        return platform::interaction::Answer::Ok;
    }
    CAttributeDialogs& AttributeDialogs() override { return dialogs; }
    bool SelectPart(CPartChoice& choice) override {
        partPresets.push_back(choice.m_nLib);
        if (partAnswers.empty()) return false;
        choice = partAnswers.front();
        partAnswers.pop_front();
        return true;
    }
    void ShowContextMenu(CPoint p) override { menus.push_back(p); }
    bool AskPasteKind(CPtType& dlg) override {
        EXPECT_TRUE(dlg.ShowsKinds());
        kindPresets.push_back(dlg.m_nType);
        if (kindAnswers.empty()) return false;
        dlg.m_nType = kindAnswers.front();
        kindAnswers.pop_front();
        return true;
    }
    void RunJumpDialog(CJumpDlg& dlg) override {
        if (jumpDialog) jumpDialog(dlg);
    }
    void OpenPageDialog(CSetLayer& dlg) override {
        pageDialog = &dlg;
        ++pageDialogOpens;
        dlg.OnInitDialog();
    }
    void ClosePageDialog() override { pageDialog = nullptr; }
    bool IsPageDialogOpen() const override { return pageDialog != nullptr; }
    bool OpenWithDesktop(const std::string& p) override {
        opened.push_back(p);
        return true;
    }
    CPrintService* PrintService() override { return printService; }
    void PostCommand(int id) override { posted.push_back(id); }
    void Post(std::function<void()> task) override { tasks.push_back(std::move(task)); }
    // Runs the posted tasks (and those they post) in order.
    void RunPosted() {
        while (!tasks.empty()) {
            auto task = std::move(tasks.front());
            tasks.pop_front();
            task();
        }
    }
    void UpdateAllViews() override {
        ++allViews;
        if (view) view->OnUpdate();
    }
    void UpdateAllDocuments() override {
        ++allDocuments;
        if (view) view->OnUpdate();
    }
    void SetStatusPosition(CPoint) override {}
    std::string GetDocumentPath() const override { return path; }
    std::string GetDocumentTitle() const override { return title; }
    bool SetTimer(int id, int ms) override {
        ++timerSets;
        if (ms <= 0) {
            armed.erase(id);
            return false;
        }
        armed[id] = ms;
        return true;
    }
    void KillTimer(int id) override { armed.erase(id); }

    CQarnView* view = nullptr;
    CEditorOptions options;
    bool focus = true;
    bool captured = false;
    bool modal = false;
    int flushRequests = 0;
    std::vector<CRect> updates;
    CScrollBars bars;
    CPoint pointer{-1, -1};
    std::vector<CPoint> warps;
    bool virtualPointer = false;
    int waitCursor = 0;
    std::vector<std::string> messages;
    std::vector<int> posted;
    int allViews = 0;
    int allDocuments = 0;
    std::string path;
    std::string title = "draw1";
    int timerSets = 0;
    std::map<int, int> armed;  // id -> interval
    CScriptedDialogs dialogs;
    std::deque<CPartChoice> partAnswers;  // empty: Cancel
    std::vector<int> partPresets;         // the library each part dialog opened with
    std::vector<CPoint> menus;
    std::deque<std::function<void()>> tasks;
    std::deque<int> kindAnswers;  // paste kinds chosen; empty: Cancel
    std::vector<int> kindPresets;
    std::function<void(CJumpDlg&)> jumpDialog;  // what the user does in the jump dialog
    CSetLayer* pageDialog = nullptr;            // the open page dialog
    int pageDialogOpens = 0;
    std::vector<std::string> opened;        // files handed to the desktop
    CPrintService* printService = nullptr;  // none: the print commands do nothing
};

// Parts of one library entry made for the tests: a body of 3 x 2 grid units (31 x 21 units)
// with one pin on the left at position 1. A part whose pin end is at `pin` has its
// bottom-right corner at pin + (40, 10) and its area from pin - (0, 10) to pin + (40, 10).
class CPinParts {
public:
    CPinParts() {
        m_data.m_nX = 3;
        m_data.m_nY = 2;
        m_data.m_nPinSides = kSideLeft;
        CPartPin pin;
        pin.SetBlock(1);
        pin.SetStatus(1);  // left side, position 1
        m_data.m_Pins.push_back(pin);
    }
    std::unique_ptr<CQarnPart> Make(CPoint pin) {
        auto part = std::make_unique<CQarnPart>();
        part->SetGeometryFromEntry(&m_index, 0, false);
        part->SetP1({pin.x + 40, pin.y + 10});
        return part;
    }

private:
    CPartData m_data;
    CPartIndex m_index{"R", &m_data};
};

// Start values of the drawing model's switches that the view's tests depend on.
inline void ResetDrawingGlobals() {
    g_bUseRememberedPage = false;
    g_nFrameTarget = 0;
    g_strLastOpenedName.clear();
}

// The same, and the editor's options as the tests start them (the grid on).
inline void ResetViewState(CEditorOptions& options) {
    ResetDrawingGlobals();
    options = {};
    options.m_bDisplayGrid = true;
}

// The objects of the drawing of one kind, not deleted, in generation and list order.
inline std::vector<CQarnObj*> LiveObjects(CQarnDoc& doc, int type) {
    std::vector<CQarnObj*> found;
    for (int n = 0; CQarnObjList* list = doc.GetDataList(n); ++n)
        for (auto& obj : *list)
            if (!obj->IsDeleted() && obj->GetType() == type) found.push_back(obj.get());
    return found;
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::fs::SetProgramFolderForTesting(m_temp.Path());
        ResetViewState(m_host.options);
        m_doc.OnNewDocument();
        m_doc.SetSheetSize(1, nullptr);  // 1000 x 750
    }
    void TearDown() override {
        m_view.reset();
        ResetViewState(m_host.options);
        platform::fs::SetProgramFolderForTesting("");
    }

    // A view of `cx` x `cy` client pixels at the zoom level, scrolled to the top left, painted
    // once. The display options are the tests' (grid on, part frames and cross cursor off).
    CQarnView& MakeView(int cx, int cy, int level = 0) {
        m_view = std::make_unique<CQarnView>(m_doc, m_host, m_host);
        m_host.view = m_view.get();
        m_view->OnSize(cx, cy);
        m_view->OnInitialUpdate();
        ResetViewState(m_host.options);
        SetLevel(level);
        return *m_view;
    }
    void SetLevel(int level) {
        m_view->SetZoom(level);
        m_view->OnUpdate();
        m_view->Flush();
    }
    void Repaint() {
        m_view->Invalidate();
        m_view->Flush();
    }

    template <class T>
    T* Add(std::unique_ptr<T> obj, int layer = 0) {
        obj->SetLayer(layer);
        T* p = obj.get();
        m_doc.GetDataList(0)->push_back(std::move(obj));
        return p;
    }
    CQarnWire* AddWire(CPoint a, CPoint b, int layer = 0) {
        auto w = std::make_unique<CQarnWire>();
        w->SetP1(a);
        w->SetP2(b);
        return Add(std::move(w), layer);
    }

    // An empty drawing of 1000 x 750 units.
    void NewDrawing() {
        m_doc.OnNewDocument();
        m_doc.SetSheetSize(1, nullptr);
    }
    CQarnPart* AddPart(CPoint pin, int layer = 0) { return Add(m_parts.Make(pin), layer); }
    std::vector<CQarnObj*> Live(int type) { return LiveObjects(m_doc, type); }

    ColorRef Px(int x, int y) const { return m_view->Screen().Pixels().Pixel(x, y); }
    std::string File(const std::string& name) const {
        return platform::fs::ReadFile(m_temp.Path() + name).value_or("<missing>");
    }

    CTempFolder m_temp{"tebrix-view"};
    CPinParts m_parts;            // outlives the parts of the drawing
    CFakeDocServices m_services;  // without the placed part unless a test gives it
    CQarnDoc m_doc{m_services};
    CFakeHost m_host;
    std::unique_ptr<CQarnView> m_view;
};

// The state of a command's menu item before its update rule runs.
inline CCmdUI Ui(int id) {
    CCmdUI ui;
    ui.m_nID = id;
    return ui;
}

// One character per pixel of the rectangle (right and bottom inclusive): the letter named for
// the colour, '.' for black, '?' for any other.
inline std::vector<std::string> Picture(const platform::raster::PixelBuffer& b, int left, int top,
                                        int right, int bottom) {
    std::vector<std::string> rows;
    for (int y = top; y <= bottom; ++y) {
        std::string row;
        for (int x = left; x <= right; ++x) {
            switch (b.Pixel(x, y)) {
                case kBlack:
                    row += '.';
                    break;
                case kRed:
                    row += 'R';
                    break;
                case kGreen:
                    row += 'G';
                    break;
                case kYellow:
                    row += 'Y';
                    break;
                case kCyan:
                    row += 'C';
                    break;
                case kBlue:
                    row += 'B';
                    break;
                default:
                    row += '?';
                    break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace viewtest
