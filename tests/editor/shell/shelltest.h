// Test support for the editor shell's logic: hosts that record what the logic asks of the
// user and answer from scripts.
#pragma once

#include <deque>
#include <string>
#include <vector>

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

}  // namespace shelltest
