// Test support for the library editor's logic: a host that answers boxes, file dialogs and the
// name and attribute dialogs from scripts and records what the logic asked, and a fresh program
// folder with the editor's folders.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "drawing/qarnclip.h"
#include "libedit/dvoattb.h"
#include "libedit/dvodlg.h"
#include "libedit/libedithost.h"
#include "libedit/ptndialogs.h"
#include "libedit/ptned.h"
#include "libedit/rename.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "tests/common/tempfolder.h"

namespace libedit::test {

class CScriptHost : public CLibEditHost {
public:
    // --- Scripts ---------------------------------------------------------------------------
    // Answers of the next boxes, in order; without one a box answers its first button.
    std::deque<Answer> answers;
    // Answers of the next file dialogs; without one a dialog is cancelled.
    std::deque<std::optional<SFileChoice>> paths;
    // Names typed into the next name dialogs, one per press of OK (the dialog stays open while
    // OK refuses); a name dialog with no name left is cancelled.
    std::deque<std::string> names;
    int halfPitch = 0;  // the half-pitch box of CRename
    // Fills the attribute dialog's edits before OK; none: the dialog is cancelled.
    std::function<void(CDvoAttb&)> attributes;
    // Works in the pattern dialog (opened, then closed by its close box afterwards).
    std::function<void(CPtnEd&)> patternEditor;
    // Sizes typed into the next size dialogs (X, Y), one per press of OK; none left: cancelled.
    std::deque<std::pair<std::string, std::string>> sizes;
    // Whether `list` starts.
    bool startSucceeds = true;

    // --- Record ----------------------------------------------------------------------------
    std::vector<std::string> messages;  // UTF-8 texts of the boxes shown
    std::vector<SFileDialog> dialogs;
    std::vector<std::string> captions;  // of the name dialogs
    std::vector<std::string> started;   // programs started
    // The names shown by each "which parts use the pattern" dialog, in its sorted order.
    std::vector<std::vector<std::string>> usedPatterns;
    int captures = 0;           // mouse captures taken and not yet released
    std::map<int, int> timers;  // armed one-shot timers: id -> milliseconds
    int closeRequests = 0;
    // The dialog whose windows take the focus (set by the test).
    CDvoDlg* dlg = nullptr;
    // Called while a box is shown (a test looks at the state under it).
    std::function<void()> whileModal;

    Answer Message(std::string_view text, Buttons buttons, Icon, int) override {
        messages.emplace_back(text);
        if (whileModal) whileModal();
        if (!answers.empty()) {
            Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    std::optional<SFileChoice> AskPath(const SFileDialog& dialog) override {
        dialogs.push_back(dialog);
        if (whileModal) whileModal();
        if (paths.empty()) return std::nullopt;
        auto p = paths.front();
        paths.pop_front();
        return p;
    }
    // A name dialog (CRename, CRename1, CRnPtn) typed into from `names`.
    template <class D>
    bool RunName(D& dialog) {
        captions.push_back(dialog.Caption());
        dialog.OnInitDialog();
        while (!names.empty()) {
            dialog.m_strName = names.front();
            names.pop_front();
            if (dialog.OnOK(*this)) return true;
        }
        return false;
    }
    bool RunRename(CRename& dialog) override {
        dialog.m_nHalfPitch = halfPitch;
        return RunName(dialog);
    }
    bool RunRename1(CRename1& dialog) override { return RunName(dialog); }
    bool RunAttributes(CDvoAttb& dialog) override {
        dialog.OnInitDialog();
        if (!attributes) return false;
        attributes(dialog);
        return dialog.OnOK(*this);
    }
    void RunPatternEditor(CPtnEd& dialog) override {
        dialog.OnInitDialog();
        if (patternEditor) patternEditor(dialog);
        // Esc does not close it; the close box does.
        EXPECT_FALSE(dialog.OnCancel());
        dialog.OnClose();
    }
    bool RunPatternName(CRnPtn& dialog) override { return RunName(dialog); }
    bool RunPatternSize(CPtnSize& dialog) override {
        dialog.OnInitDialog();
        while (!sizes.empty()) {
            dialog.m_strEditX = sizes.front().first;
            dialog.m_strEditY = sizes.front().second;
            sizes.pop_front();
            if (dialog.OnOK(*this)) return true;
        }
        return false;
    }
    void ShowUsedPattern(CUsePtn& dialog) override { usedPatterns.push_back(dialog.SortedNames()); }
    bool StartProgram(const std::string& name) override {
        started.push_back(name);
        return startSucceeds;
    }
    void CaptureMouse(EWindow, bool capture) override { captures += capture ? 1 : -1; }
    void RequestClose() override { ++closeRequests; }
    void SetTimer(int id, int ms) override {
        if (ms > 0) {
            timers[id] = ms;
        } else {
            timers.erase(id);
        }
    }
    void KillTimer(int id) override { timers.erase(id); }
    void Invalidate(EWindow) override {}
    void SetFocus(EWindow window) override {
        if (!dlg || window == EWindow::Preview || window == EWindow::PatternEditor) return;
        if (window == EWindow::List) {
            dlg->View().OnKillFocus();
            dlg->List().OnSetFocus();
        } else {
            dlg->List().OnKillFocus();
            dlg->View().OnSetFocus();
        }
    }
};

// A program folder with the library editor's folders; the template "emb.LB3" as shipped.
class CEditorFolder : public CTempProgramFolder {
public:
    CEditorFolder() : CTempProgramFolder("tebrix-libedit") {
        platform::fs::MakeFolders(Path() + "Back/LIB");
        Write("emb.LB3", "+QARN3_LIB_V.1.0\r\n-QARN3_LIB_V.1.0\r\n");
    }
};

// A pattern of `width` x `height` dots, all clear, appended to the library as a reader would.
inline CPtnData& AddPattern(CDvoData& library, const std::string& name, int width = 21,
                            int height = 21) {
    auto p = std::make_unique<CPtnData>();
    p->m_strName = name;
    p->m_nWidth = width;
    p->m_nHeight = height;
    p->Allocate();
    library.m_Patterns.push_back(std::move(p));
    return *library.m_Patterns.back();
}

inline std::string Fixture(const std::string& name) {
    return std::string(TEBRIX_FIXTURES) + "/libedit/" + name;
}

// The main dialog's logic on a scripted host in a fresh program folder, its list and view
// given a size.
class CDlgFixture : public ::testing::Test {
protected:
    CDlgFixture() : dlg(host) {
        // A clipboard of the test's own.
        SetQarnClipboard(&clipboard);
        host.dlg = &dlg;
        dlg.OnInitDialog();
        dlg.List().OnSize(150, 300);
        dlg.View().OnSize(300, 300);
    }
    // Opens a copy of the fixture "small.LB3" in the folder "LIB".
    void OpenSmall() {
        ASSERT_TRUE(platform::fs::CopyFile(Fixture("small.LB3"), folder / "LIB/small.LB3"));
        ASSERT_TRUE(dlg.OpenLibrary(folder / "LIB/small.LB3"));
    }

    ~CDlgFixture() override { SetQarnClipboard(nullptr); }

    CEditorFolder folder;
    platform::CMemoryClipboard clipboard;
    CScriptHost host;
    CDvoDlg dlg;
};

// The names of the list, "=" after a name whose part is the part of the name before it.
inline std::string ListText(CColList& list) {
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (i) out += ' ';
        out += list.GetItemText(i);
        if (i > 0 && list.GetItemData(i) == list.GetItemData(i - 1)) out += '=';
    }
    return out;
}

}  // namespace libedit::test
