#include "platform/ui/messagebox.h"

#include <errno.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <vector>

#include "platform/trace/trace.h"

namespace platform::ui {

namespace {

std::string& Caption() {
    static std::string caption = program_invocation_short_name;
    return caption;
}

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The buttons of a set in their order on the box; the default-button index counts in it.
std::vector<Answer> Order(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return {Answer::Ok};
        case Buttons::OkCancel:
            return {Answer::Ok, Answer::Cancel};
        case Buttons::YesNo:
            return {Answer::Yes, Answer::No};
        case Buttons::YesNoCancel:
            return {Answer::Yes, Answer::No, Answer::Cancel};
    }
    return {Answer::Ok};
}

QMessageBox::StandardButton ToStandard(Answer a) {
    switch (a) {
        case Answer::Ok:
            return QMessageBox::Ok;
        case Answer::Cancel:
            return QMessageBox::Cancel;
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQtIcon(Icon icon) {
    switch (icon) {
        case Icon::None:
            return QMessageBox::NoIcon;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Stop:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Without a QApplication (a program that shows no window) a box cannot be shown: it is
// treated as unattended.
bool CannotShow() {
    return IsUnattended() || QApplication::instance() == nullptr;
}

}  // namespace

bool IsUnattended() {
    const char* v = std::getenv("TEBRIX_UNATTENDED");
    return v != nullptr && std::string_view(v) == "1";
}

void SetCaption(std::string_view caption) {
    Caption() = std::string(caption);
}

Answer MessageBox(std::string_view text, Buttons buttons, Icon icon, int defaultButton,
                  QWidget* parent) {
    std::vector<Answer> order = Order(buttons);
    std::size_t index = defaultButton >= 0 && static_cast<std::size_t>(defaultButton) < order.size()
                            ? static_cast<std::size_t>(defaultButton)
                            : 0;
    Answer fallback = order[index];
    if (CannotShow()) {
        platform::trace::WriteMessageLine(text);
        return fallback;
    }
    QMessageBox::StandardButtons set;
    for (Answer a : order) set |= ToStandard(a);
    QMessageBox box(ToQtIcon(icon), Q(Caption()), Q(text), set, parent);
    box.setDefaultButton(ToStandard(fallback));
    // Escape and the close box answer Cancel where the set has it; a Yes/No box answers No and
    // an OK box OK, as Windows does for boxes without Cancel.
    box.setEscapeButton(ToStandard(order.size() == 1           ? Answer::Ok
                                   : buttons == Buttons::YesNo ? Answer::No
                                                               : Answer::Cancel));
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return fallback;
    }
}

std::optional<std::string> OpenFileDialog(std::string_view title, std::string_view folder,
                                          std::string_view filter, QWidget* parent) {
    if (CannotShow()) return std::nullopt;
    QString chosen = QFileDialog::getOpenFileName(parent, Q(title), Q(folder), Q(filter));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

std::optional<std::string> SaveFileDialog(std::string_view title, std::string_view initialPath,
                                          std::string_view filter, QWidget* parent) {
    if (CannotShow()) return std::nullopt;
    QString chosen = QFileDialog::getSaveFileName(parent, Q(title), Q(initialPath), Q(filter));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

}  // namespace platform::ui
