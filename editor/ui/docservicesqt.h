// The editor's services for its drawings: the drawing model's messages and its question as
// message boxes, the attribute dialogs and the desktop's clipboard, and the placed part as the
// part kind. The main window makes one and hands it to every drawing it opens.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "drawing/docservices.h"
#include "editor/ui/attributedialogsqt.h"
#include "platform/ui/qtclipboard.h"

class QWidget;

class CQtDocServices : public CDocServices {
public:
    // `parent` is the window the boxes and dialogs are modal to.
    explicit CQtDocServices(QWidget* parent);
    ~CQtDocServices() override;

    // Commands that dialog buttons send to the main frame (the comment dialog's "ﾌｫﾝﾄ").
    void SetCommandHandler(std::function<void(int)> handler) {
        m_dialogs.SetCommandHandler(std::move(handler));
    }

    CDocMessageSink& Messages() override { return *m_pMessages; }
    bool AskSaveWithoutMissingParts(const std::string& utf8Text) override;
    CAttributeDialogs& AttributeDialogs() override { return m_dialogs; }
    platform::CClipboard& Clipboard() override { return m_clipboard; }
    const CPartKindHooks& PartKind() const override;
    // Under the unattended switch the viewer is run to its end: nothing of a scripted run (a
    // hand-over, a print run) goes on after the program has ended.
    void ShowMissingPartList(const std::string& path) override;

private:
    QWidget* m_pParent;
    std::unique_ptr<CDocMessageSink> m_pMessages;
    CQtAttributeDialogs m_dialogs;
    CQtClipboard m_clipboard;
};
