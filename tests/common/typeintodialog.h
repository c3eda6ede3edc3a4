// Typing a name into the next file or print dialog a command shows, as a user does: for as long
// as the object lives, the first file dialog (QFileDialog) or print dialog (its PDF printer
// chosen) that shows gets `name` in its file field and its button pressed; every box that follows
// is noted and answered No (or Yes, when the object was told to replace; a box with only OK is
// closed with it), and a dialog still open afterwards is cancelled, so that a test never waits for
// a click. An empty `name` takes what the dialog proposes as it stands (Enter). With
// TEBRIX_GRAB_DIR set, the dialog and the question are saved there as "<grab>-dialog.png" and
// "<grab>-question.png".
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <utility>

namespace tests {

class CTypeIntoDialog {
public:
    explicit CTypeIntoDialog(QString name, std::string grab = "typed", bool replace = false)
        : m_name(std::move(name)), m_grab(std::move(grab)), m_replace(replace) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    // The texts of the questions shown after the name was given.
    const QStringList& Questions() const { return m_questions; }
    // Whether a dialog took the name.
    bool Typed() const { return m_typed; }

private:
    void Grab(QWidget* w, const char* what) const {
        if (const char* dir = std::getenv("TEBRIX_GRAB_DIR"))
            w->grab().save(QString::fromUtf8(dir) + "/" + QString::fromStdString(m_grab) + "-" +
                           what + ".png");
    }

    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_questions << box->text();
            Grab(box, "question");
            if (QAbstractButton* answer =
                    box->button(m_replace ? QMessageBox::Yes : QMessageBox::No)) {
                answer->click();
            } else {
                box->accept();
            }
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog) return;
        if (m_typed) {
            dialog->reject();  // still open after a refusal or a No
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            auto* field = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!field) return;
            m_typed = true;
            // Into the field that has the keyboard, so that the file the dialog proposed is no
            // longer the one chosen.
            QApplication::setActiveWindow(files);
            field->setFocus(Qt::OtherFocusReason);
            if (!m_name.isEmpty()) field->setText(m_name);
            Grab(files, "dialog");
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);  // "Save"
        } else if (auto* print = qobject_cast<QPrintDialog*>(dialog)) {
            auto* printers = print->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* field = print->findChild<QLineEdit*>(QStringLiteral("filename"));
            auto* buttons = print->findChild<QDialogButtonBox*>();
            if (!printers || !field || !buttons || !buttons->button(QDialogButtonBox::Ok)) return;
            m_typed = true;
            printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)"
            field->setText(m_name);
            Grab(print, "dialog");
            QMetaObject::invokeMethod(buttons->button(QDialogButtonBox::Ok), "click",
                                      Qt::QueuedConnection);  // "Print"
        }
    }

    QString m_name;
    std::string m_grab;
    bool m_replace;
    QTimer m_timer;
    QStringList m_questions;
    bool m_typed = false;
};

}  // namespace tests
