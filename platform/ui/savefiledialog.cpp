#include "platform/ui/savefiledialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include "platform/fs/paths.h"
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
    if (m_refusal) {
        if (const std::optional<std::string> refused = m_refusal(chosen)) {
            MessageBox(*refused, Buttons::Ok, Icon::Exclamation, 0, this);
            return;
        }
    }
    // Qt's own question in Qt's own words, about the file given back. A link that leads to no
    // file yet is no file there, as for Qt.
    const QFileInfo info(QString::fromStdString(chosen));
    if (m_confirmOverwrite && info.exists()) {
        const QString question =
            QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName());
        if (QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    m_chosen = chosen;
    QDialog::accept();
}

}  // namespace platform::ui
