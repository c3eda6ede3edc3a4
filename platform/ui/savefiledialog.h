// Qt's own save dialog (never a desktop's), giving back the name of the file it asked about.
//
// When the dialog is accepted, the name in it is taken once as the file given back:
//   - a name without any extension is the file of that folder whose extension is the type's in
//     any letter case, else gets the type's extension (platform::fs::WithDefaultExtension):
//     "Analog" is "Analog.lb3" where that library is, for the type ".LB3";
//   - a refusal check (platform/interaction/namerefusal.h) may refuse that name: its message is
//     shown and the dialog stays open for another name;
//   - a file there is asked about as Qt asks ("… already exists. Do you want to replace it?"),
//     unless the dialog leaves that to its caller; No keeps the dialog open.
// `Chosen()` is that file. A folder typed is entered, as Qt does.
#pragma once

#include <QFileDialog>
#include <string>

#include "platform/interaction/namerefusal.h"

namespace platform::ui {

class CSaveFileDialog : public QFileDialog {
public:
    // As Qt's dialog: `start` a folder, or a file whose folder is shown with its name selected.
    CSaveFileDialog(QWidget* parent, const QString& title, const QString& start = QString(),
                    const QString& filter = QString());

    // The extension of the file type (".drw"); it may change while the dialog is open.
    void SetExtension(std::string extension) { m_extension = std::move(extension); }
    // Whether the dialog asks before a file there is replaced (it does unless told otherwise).
    void SetConfirmOverwrite(bool confirm) { m_confirmOverwrite = confirm; }
    void SetRefusal(interaction::NameRefusal refusal) { m_refusal = std::move(refusal); }
    // The file given back once the dialog was accepted (UTF-8); empty before.
    const std::string& Chosen() const { return m_chosen; }

    void accept() override;

private:
    std::string m_extension;
    bool m_confirmOverwrite = true;
    interaction::NameRefusal m_refusal;
    std::string m_chosen;
};

}  // namespace platform::ui
