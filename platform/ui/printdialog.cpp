#include "platform/ui/printdialog.h"

#include <QChildEvent>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <optional>
#include <string>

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
            if (dialog && !dialog->property(kChecked).toBool())
                RefuseWhatCannotBePrintedInto(*dialog);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void RefuseWhatCannotBePrintedInto(QPrintDialog& dialog) {
    const QList<QDialogButtonBox*> boxes =
        dialog.findChildren<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (boxes.size() != 1 || !field) return;
    QDialogButtonBox* buttons = boxes.front();
    dialog.setProperty(kChecked, true);
    // Qt checks the output file when its buttons say "accepted"; that check now runs after ours.
    // A dialog without it (another make of Qt) keeps its own handling untouched.
    if (!QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields()))) return;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, field] {
        // The field counts only while the file printer is chosen; Qt opens the name as it
        // stands, relative to the current folder.
        const QString name = field->text();
        const std::string path = name.toStdString();
        if (!field->isEnabled() || path.empty()) {
            QMetaObject::invokeMethod(&dialog, "_q_checkFields");
            return;
        }
        if (const auto refusal = fs::WriteRefusal(path, fs::EWriteName::Given)) {
            MessageBox(*refusal, Buttons::Ok, Icon::Exclamation, 0, &dialog);
            return;
        }
        // Qt's check opens the name to see that it can be written and, when the name was not
        // there, removes it again: a link to a file not there yet would make an empty file where
        // it leads and lose the link itself. So Qt checks the file the links lead to, and the
        // printer gets the name back once the dialog has taken it: the PDF is written where the
        // link leads, as from the command line, and the link stays.
        const std::optional<std::string> target = fs::WriteTarget(path);
        if (!target || *target == path) {
            QMetaObject::invokeMethod(&dialog, "_q_checkFields");
            return;
        }
        const QMetaObject::Connection giveBack =
            QObject::connect(&dialog, &QDialog::accepted, &dialog, [&dialog, field, name] {
                field->setText(name);
                dialog.printer()->setOutputFileName(name);
            });
        field->setText(QString::fromStdString(*target));
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
        QObject::disconnect(giveBack);
        // Not accepted: the dialog stays open with the name the user gave.
        field->setText(name);
    });
}

void RefuseWhatCannotBePrintedInto(QPrintPreviewDialog& preview) {
    preview.installEventFilter(new CPreviewPrintWatch(&preview));
}

}  // namespace platform::ui
