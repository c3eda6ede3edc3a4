// Qt's own save dialog (never a desktop's), giving back the name of the file it asked about.
//
// When the dialog is accepted, the name in it is taken once as the file given back:
//   - a name without any extension is the file of that folder whose extension is the type's in
//     any letter case, else gets the type's extension, and a name typed with the type's extension
//     in other letters is the file there that bears it so (platform::fs::WithDefaultExtension):
//     "Analog" is "Analog.lb3" where that library is, for the type ".LB3";
//   - the name is judged before any question (SaveNameRefusal): what is no regular file after its
//     links (a folder, a device, a FIFO, a socket) or a chain of links without end is refused
//     with the suite's message naming it and where its links lead, and the dialog's own check
//     (platform/interaction/namerefusal.h) may refuse it; the message is shown and the dialog
//     stays open for another name;
//   - a file there is asked about as Qt asks (ReplaceQuestion), unless the dialog leaves that to
//     its caller; No keeps the dialog open.
// `Chosen()` is that file. A folder typed is entered, as Qt does. An answered save dialog
// (messagebox.h) takes the same steps, with the same refusals and the same question.
#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>
#include <string>

#include "platform/interaction/namerefusal.h"

namespace platform::ui {

// Why a save dialog refuses to give back `path` (its extension found), before it asks whether a
// file there is to be replaced: a name that is no regular file after its links or a chain of
// links without end (platform::fs::WriteRefusal of a name given), then what `refusal`, the
// dialog's own check, says; none when the name may be given back.
std::optional<std::string> SaveNameRefusal(const std::string& path,
                                           const interaction::NameRefusal& refusal);
// Whether a save dialog asks about `path` before it gives it back: something is there (a link
// that leads to no file yet is nothing there, as for Qt).
bool IsThereToReplace(const std::string& path);
// The question a save dialog asks before the file `path` is replaced, in Qt's own words as its
// dialog shows them, translated as the application's translation has them ("%1 already
// exists.\nDo you want to replace it?" with the file's name).
QString ReplaceQuestion(const std::string& path);

class CSaveFileDialog : public QFileDialog {
public:
    // As Qt's dialog: `start` a folder, or a file whose folder is shown with its name selected.
    CSaveFileDialog(QWidget* parent, const QString& title, const QString& start = QString(),
                    const QString& filter = QString());

    // The extension of the file type (".drw"); it may change while the dialog is open.
    void SetExtension(std::string extension) { m_extension = std::move(extension); }
    // Whether the dialog asks before a file there is replaced (it does unless told otherwise).
    void SetConfirmOverwrite(bool confirm) {
        m_confirmOverwrite = confirm;
        setOption(QFileDialog::DontConfirmOverwrite, !confirm);
    }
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
