// Test support for the drawing window's commands: a host that records what the file and
// hand-over commands ask of the window, answers dialogs from scripts and holds one drawing in a
// temporary program folder.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "drawing/qarnwire.h"
#include "editor/shell/doctemplate.h"
#include "editor/shell/editordoc.h"
#include "editor/shell/filecommands.h"
#include "editor/shell/handovercommands.h"
#include "editor/shell/partmethod.h"
#include "editor/shell/timeset.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "shelltest.h"
#include "tests/common/fakedocservices.h"
#include "tests/common/tempfolder.h"

namespace shelltest {

class CWindowHost : public CRecordingMessages<CFileCommandHost>,
                    public CHandOverHost,
                    public CFrameHost {
public:
    // CHandOverHost's message box is the same recorder.
    platform::interaction::Answer Message(std::string_view text,
                                          platform::interaction::Buttons buttons,
                                          platform::interaction::Icon icon) override {
        return CRecordingMessages<CFileCommandHost>::Message(text, buttons, icon);
    }

    // --- The window ---
    bool RefuseWhilePlacementConflict() override {
        events.push_back("guard");
        return conflict;
    }
    void CommitFloating() override { events.push_back("commit floating"); }
    CEditorDoc& Document() override { return *doc; }
    CEditorOptions& Options() override { return options; }

    // --- File commands ---
    std::optional<std::string> OpenFileDialog(std::string_view title, const std::string& folder,
                                              std::string_view) override {
        events.push_back("open dialog \"" + std::string(title) + "\" in " + folder);
        return Answer();
    }
    // A save dialog gives the answer as typed, with its extension found or added to a name
    // typed without one, as the dialog does before it asks about the file; a name its refusal
    // refuses is said in a box and the next answer is the next name typed.
    std::optional<std::string> SaveFileDialog(
        std::string_view title, const std::string& initial, std::string_view,
        std::string_view extension, const platform::interaction::NameRefusal& refusal) override {
        events.push_back("save dialog \"" + std::string(title) + "\" " + initial + " " +
                         std::string(extension));
        for (;;) {
            const std::optional<std::string> typed = Answer();
            if (!typed) return std::nullopt;
            const std::string given = platform::fs::WithDefaultExtension(*typed, extension);
            const std::optional<std::string> refused = refusal ? refusal(given) : std::nullopt;
            if (!refused) return given;
            Message(*refused, platform::interaction::Buttons::Ok,
                    platform::interaction::Icon::Exclamation);
        }
    }
    CEditorDoc* OpenDocumentFile(const std::string& path) override {
        events.push_back("open " + path);
        return opened;
    }
    int RunProgram(const std::string& name) override {
        events.push_back("run " + name);
        auto it = programs.find(name);
        return it == programs.end() ? -1 : it->second();
    }
    void SetBackupName(const std::string& name) override { backupName = name; }

    // --- Hand-over commands ---
    bool StartProgram(const std::string& name) override {
        events.push_back("start " + name);
        return std::find(installed.begin(), installed.end(), name) != installed.end();
    }
    void Pause(int ms) override { events.push_back("pause " + std::to_string(ms)); }
    void SetStatusText(const std::string& text) override { status = text; }
    void RunPartMethodDialog(CPartMethod& dialog) override {
        events.push_back("method dialog");
        if (onMethodDialog) onMethodDialog(dialog);
    }
    bool RunTimeSetDialog(CTimeSet& dialog) override {
        events.push_back("interval dialog showing \"" + dialog.m_strMinutes + "\"");
        if (!minutes) return false;
        dialog.m_strMinutes = *minutes;
        return true;
    }
    void PostCommand(int id) override { events.push_back("post " + std::to_string(id)); }
    void ArmBackupTimer(int ms) override { armed = ms; }
    void SendCommand(int id) override {
        events.push_back("send " + std::to_string(id));
        if (onSend) onSend(id);
    }

    // --- Frames of the template (titles and the recent-file list) ---
    bool CreateFrame(CEditorDoc&) override { return true; }
    void InitialUpdateFrame(CEditorDoc&) override {}
    void DestroyFrame(std::unique_ptr<CEditorDoc>) override {}
    void ActivateFrame(CEditorDoc&) override {}
    void TitleChanged(CEditorDoc&) override {}

    CEditorDoc* doc = nullptr;
    CEditorOptions options;
    CEditorDoc* opened = nullptr;
    bool conflict = false;
    std::vector<std::string> events;
    std::deque<std::optional<std::string>> fileAnswers;
    std::map<std::string, std::function<int()>> programs;
    std::vector<std::string> installed;
    std::string backupName = "<unset>";
    std::string status;
    std::optional<std::string> minutes;
    std::optional<int> armed;
    std::function<void(CPartMethod&)> onMethodDialog;
    std::function<void(int)> onSend;

private:
    std::optional<std::string> Answer() {
        if (fileAnswers.empty()) return std::nullopt;
        auto a = fileAnswers.front();
        fileAnswers.pop_front();
        return a;
    }
};

// A drawing window's commands on a temporary program folder, with one untitled drawing that
// holds a wire and has been changed.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_prog = m_temp.Path();
        for (const char* sub : {"DRW", "CMP", "POST", "図面枠"})
            platform::fs::MakeFolders(m_prog + sub);
        platform::fs::SetProgramFolderForTesting(m_prog);
        m_template.SetRecentFileSink([this](const std::string& path) { m_recent.push_back(path); });
        m_doc.MakeUntitled("draw1");
        auto wire = std::make_unique<CQarnWire>();
        wire->SetP1({100, 100});
        wire->SetP2({300, 100});
        m_doc.GetDataList(0)->push_back(std::move(wire));
        m_doc.SetModifiedFlag(true);
        m_host.doc = &m_doc;
    }
    void TearDown() override { platform::fs::SetProgramFolderForTesting(""); }

    bool Has(const std::string& name) const { return platform::fs::Exists(m_prog + name); }
    std::string Read(const std::string& name) const {
        return platform::fs::ReadFile(m_prog + name).value_or("<missing>");
    }

    CTempFolder m_temp{"tebrix-window"};
    std::string m_prog;
    CWindowHost m_host;
    CFakeDocServices m_services;
    CDrawingTemplate m_template{m_host, m_services};
    std::vector<std::string> m_recent;
    CEditorDoc m_doc{m_services, &m_template};
};

}  // namespace shelltest
