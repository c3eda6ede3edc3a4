// Test support for the editor shell's logic: hosts that record what the logic asks of the
// user and answer from scripts (also for the forms on that logic, tests/editor/ui).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "editor/shell/setlib.h"
#include "editor/shell/shellhost.h"
#include "platform/interaction/commandtarget.h"

namespace shelltest {

// The state of one item before any update rule has run.
inline CCmdUI Ui(int id) {
    CCmdUI ui;
    ui.m_nID = id;
    return ui;
}

// Records the messages of a host interface `Base` (derived from CMessageHost).
template <class Base = CMessageHost>
class CRecordingMessages : public Base {
public:
    std::vector<std::string> messages;
    // Answers of the questions (boxes with more than one button), in order; when none is
    // left the first button answers.
    std::deque<platform::interaction::Answer> answers;

    platform::interaction::Answer Message(std::string_view text,
                                          platform::interaction::Buttons buttons,
                                          platform::interaction::Icon) override {
        messages.emplace_back(text);
        if (buttons == platform::interaction::Buttons::Ok) return platform::interaction::Answer::Ok;
        if (answers.empty()) return platform::interaction::Answer::Yes;
        platform::interaction::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The library settings' host: records its messages and answers each file dialog with the next
// prepared choice (Cancel when none is left).
class CScriptedSetLibHost : public CRecordingMessages<CSetLibHost> {
public:
    std::vector<std::vector<std::string>> choices;  // one per file dialog
    int dialogs = 0;
    std::vector<std::string> ChooseLibraryFiles() override {
        ++dialogs;
        if (choices.empty()) return {};
        std::vector<std::string> next = choices.front();
        choices.erase(choices.begin());
        return next;
    }
};

}  // namespace shelltest
