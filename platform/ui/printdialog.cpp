#include "platform/ui/printdialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QChildEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <optional>
#include <string>

#include "platform/fs/filemessages.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/ui/messagebox.h"

namespace platform::ui {

namespace {

// The mark of a print dialog that has been given the check.
constexpr char kChecked[] = "tebrixChecksOutputFile";

// Gives the check to the print dialog of a preview when it is first polished, that is when it is
// about to be shown for the first time: the preview makes it only when its print button is used.
class CPreviewPrintWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildPolished) {
            auto* dialog = qobject_cast<QPrintDialog*>(static_cast<QChildEvent*>(event)->child());
            if (dialog && !dialog->property(kChecked).toBool()) CheckTheFilePrintedInto(*dialog);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

bool MayPrintInto(const std::string& file, QWidget* parent) {
    // Where the print lands: the file itself, or where its links end.
    const fs::CWriteTarget found = fs::FindWriteTarget(file, fs::EWriteName::Given);
    if (found.fault != fs::ETargetFault::None) {
        MessageBox(fs::WriteRefusal(file, fs::EWriteName::Given).value_or(""), Buttons::Ok,
                   Icon::Exclamation, 0, parent);
        return false;
    }
    const std::string& target = found.path;
    // The PDF is written beside the file and renamed into place: its folder must take a new file
    // and a file there must be one a rename may replace, whether or not the file itself could be
    // written. Refused before any question.
    struct stat st;
    const bool there = ::stat(target.c_str(), &st) == 0;
    if (!fs::CanPutInPlace(target) || (there && ::access(target.c_str(), W_OK) != 0)) {
        MessageBox(fs::CannotWriteFileMessage(file, target), Buttons::Ok, Icon::Exclamation, 0,
                   parent);
        return false;
    }
    if (!there) return true;
    return MessageBox(fs::ReplaceFileQuestion(file, target), Buttons::YesNo, Icon::Question, 1,
                      parent) == Answer::Yes;
}

QString FilePrintedInto(const QString& field) {
    // Qt's dialog makes a relative name one of the home folder as it sets up the printer.
    return QDir::isRelativePath(field) ? QDir::homePath() + QLatin1Char('/') + field : field;
}

void CheckTheFilePrintedInto(QPrintDialog& dialog) {
    const QList<QDialogButtonBox*> boxes =
        dialog.findChildren<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (boxes.size() != 1 || !field) return;
    QDialogButtonBox* buttons = boxes.front();
    dialog.setProperty(kChecked, true);
    // Qt checks its fields when its buttons say "accepted"; that check now runs after ours. A
    // dialog without it (another make of Qt) keeps its own handling untouched.
    if (!QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields()))) return;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, field] {
        // The field counts only while the file printer is chosen. Without a name, Qt's check says
        // that nothing can be written.
        if (!field->isEnabled() || field->text().isEmpty()) {
            QMetaObject::invokeMethod(&dialog, "_q_checkFields");
            return;
        }
        const QString file = FilePrintedInto(field->text());
        if (!MayPrintInto(file.toStdString(), &dialog)) return;
        // Qt's check of its other fields, without its look at the file (it opened the name in
        // the current folder, made it when it was not there and removed it again), which ours
        // has taken: it skips a field that is not enabled. Once the dialog is accepted, the
        // printer prints into the file checked.
        const QMetaObject::Connection take =
            QObject::connect(&dialog, &QDialog::accepted, &dialog,
                             [&dialog, file] { dialog.printer()->setOutputFileName(file); });
        field->setEnabled(false);
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
        field->setEnabled(true);
        QObject::disconnect(take);
    });
}

void CheckTheFilePrintedInto(QPrintPreviewDialog& preview) {
    preview.installEventFilter(new CPreviewPrintWatch(&preview));
}

}  // namespace platform::ui
