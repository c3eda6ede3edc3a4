// A drawing document's services for tests: messages and questions are recorded, a question
// gets the answer the test sets (No until then), the attribute dialogs are the test's (each
// cancelled until it sets them), the clipboard is one in memory unless the test hands in
// another, and the part kind is the one given (none by default: drawings without placed
// parts; parts tests give PlacedPartKind()).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "drawing/docservices.h"

class CFakeDocServices : public CDocServices, private CDocMessageSink {
public:
    explicit CFakeDocServices(const CPartKindHooks& partKind = kNoPartKind)
        : m_partKind(partKind) {}

    CDocMessageSink& Messages() override { return *this; }
    bool AskSaveWithoutMissingParts(const std::string& utf8Text) override {
        questions.push_back(utf8Text);
        return answer;
    }
    CAttributeDialogs& AttributeDialogs() override { return dialogs ? *dialogs : m_cancelAll; }
    platform::CClipboard& Clipboard() override {
        return otherClipboard ? *otherClipboard : clipboard;
    }
    const CPartKindHooks& PartKind() const override { return m_partKind; }
    void SetPartKind(const CPartKindHooks& partKind) { m_partKind = partKind; }

    std::vector<std::string> messages;   // UTF-8, in order
    std::vector<std::string> questions;  // UTF-8, in order
    bool answer = false;
    CAttributeDialogs* dialogs = nullptr;  // null: every dialog cancelled
    platform::CMemoryClipboard clipboard;  // unless otherClipboard is set
    platform::CClipboard* otherClipboard = nullptr;

private:
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }

    CPartKindHooks m_partKind;
    CAttributeDialogs m_cancelAll;
};
