/*
 * Shows the drawing model's messages and its save question as message boxes modal to the parent
 * window. It holds the message sink, the attribute dialogs and the clipboard for its own lifetime.
 * Under the unattended switch it runs the missing-part report program instead of the base class's
 * display.
 */
#include "editor/ui/docservicesqt.h"

#include "parts/qarnpart.h"
#include "platform/fs/programnames.h"
#include "platform/process/process.h"
#include "platform/ui/messagebox.h"

namespace ui = platform::ui;

namespace {

// Each message becomes an exclamation box with a single Ok button.
class CMessageBoxSink : public CDocMessageSink {
public:
    explicit CMessageBoxSink(QWidget* parent) : m_pParent(parent) {}
    void ShowMessage(std::string_view text) override {
        ui::MessageBox(text, ui::Buttons::Ok, ui::Icon::Exclamation, 0, m_pParent);
    }

private:
    QWidget* m_pParent;
};

}  // namespace

CQtDocServices::CQtDocServices(QWidget* parent)
    : m_pParent(parent),
      m_pMessages(std::make_unique<CMessageBoxSink>(parent)),
      m_dialogs(parent) {}

CQtDocServices::~CQtDocServices() = default;

bool CQtDocServices::AskSaveWithoutMissingParts(const std::string& utf8Text) {
    // Only a Yes answer gives consent; any other answer gives false.
    return ui::MessageBox(utf8Text, ui::Buttons::YesNo, ui::Icon::Exclamation, 1, m_pParent) ==
           ui::Answer::Yes;
}

void CQtDocServices::ShowMissingPartList(const std::string& path) {
    // Under the unattended switch the report program is given the path and its result is dropped.
    if (!ui::IsUnattended()) return CDocServices::ShowMissingPartList(path);
    (void)platform::process::RunInProgramFolder(kReportProgram, {path});
}

const CPartKindHooks& CQtDocServices::PartKind() const {
    return PlacedPartKind();
}
