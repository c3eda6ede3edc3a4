#include "platform/ui/savefiledialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/ui/messagebox.h"

namespace platform::ui {

CSaveFileDialog::CSaveFileDialog(QWidget* parent, const QString& title, const QString& start,
                                 const QString& filter)
    : QFileDialog(parent, title, start, filter) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
}

void CSaveFileDialog::accept() {
    // The name as typed or picked (Qt adds no extension: the dialog has no default suffix of
    // Qt's). A folder, "..", or no name at all are Qt's to handle: it enters the folder.
    const QStringList files = selectedFiles();
    auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (files.isEmpty() || (field && field->text() == QStringLiteral("..")) ||
        QFileInfo(files.first()).isDir()) {
        QFileDialog::accept();
        return;
    }
    const std::string chosen = fs::WithDefaultExtension(files.first().toStdString(), m_extension);
    if (const std::optional<std::string> refused = SaveNameRefusal(chosen, m_refusal)) {
        MessageBox(*refused, Buttons::Ok, Icon::Exclamation, 0, this);
        return;
    }
    // Qt's own question in Qt's own words, about the file given back.
    if (m_confirmOverwrite && IsThereToReplace(chosen) &&
        QMessageBox::warning(this, windowTitle(), ReplaceQuestion(chosen),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes)
        return;
    m_chosen = chosen;
    QDialog::accept();
}

std::optional<std::string> SaveNameRefusal(const std::string& path,
                                           const interaction::NameRefusal& refusal) {
    if (std::optional<std::string> refused = fs::WriteRefusal(path, fs::EWriteName::Given))
        return refused;
    return refusal ? refusal(path) : std::nullopt;
}

bool IsThereToReplace(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).exists();
}

QString ReplaceQuestion(const std::string& path) {
    return QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
        .arg(QFileInfo(QString::fromStdString(path)).fileName());
}

}  // namespace platform::ui
