#include "platform/ui/messagebox.h"

#include <errno.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <vector>

#include "platform/fs/paths.h"
#include "platform/trace/trace.h"
#include "platform/ui/dialoganswers.h"
#include "platform/ui/programwait.h"
#include "platform/ui/savefiledialog.h"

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

// The answer line of a question as a button of the set; the default when it names none.
Answer AnswerOfLine(const std::string& line, const std::vector<Answer>& order, Answer fallback) {
    static const struct {
        const char* word;
        Answer answer;
    } kWords[] = {
        {"yes", Answer::Yes}, {"no", Answer::No}, {"ok", Answer::Ok}, {"cancel", Answer::Cancel}};
    for (const auto& w : kWords)
        if (platform::fs::EqualsNoCase(line, w.word))
            for (Answer a : order)
                if (a == w.answer) return a;
    return fallback;
}

// An answered path: relative paths start in the dialog's folder.
std::string AnsweredPath(const std::string& line, std::string_view folder) {
    if (line.empty() || line.front() == '/' || folder.empty()) return line;
    std::string base(folder);
    if (base.back() != '/') base += '/';
    return base + line;
}

// The file dialogs' answers: nullopt when a dialog may be shown, else the paths (empty for
// Cancel).
std::optional<std::vector<std::string>> AnsweredPaths(std::string_view folder) {
    std::vector<std::string> paths;
    if (std::optional<std::string> line = TakeDialogAnswer()) {
        std::size_t start = 0;
        while (start < line->size()) {
            std::size_t tab = line->find('\t', start);
            if (tab == std::string::npos) tab = line->size();
            if (tab > start)
                paths.push_back(AnsweredPath(line->substr(start, tab - start), folder));
            start = tab + 1;
        }
    }
    return paths;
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
    // A program being stopped asks nothing more: its line goes to standard error.
    if (StopSignalTaken()) {
        platform::trace::WriteMessageLine(text);
        return fallback;
    }
    if (CannotShow()) {
        platform::trace::WriteMessageLine(text);
        if (order.size() > 1)
            if (std::optional<std::string> line = TakeDialogAnswer())
                return AnswerOfLine(*line, order, fallback);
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
    if (CannotShow()) {
        std::vector<std::string> paths = *AnsweredPaths(folder);
        if (paths.empty()) return std::nullopt;
        return paths.front();
    }
    QString chosen = QFileDialog::getOpenFileName(parent, Q(title), Q(folder), Q(filter));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

std::vector<std::string> OpenFilesDialog(std::string_view title, std::string_view folder,
                                         std::string_view filter, QWidget* parent) {
    if (CannotShow()) return *AnsweredPaths(folder);
    std::vector<std::string> paths;
    for (const QString& chosen :
         QFileDialog::getOpenFileNames(parent, Q(title), Q(folder), Q(filter)))
        paths.push_back(chosen.toStdString());
    return paths;
}

std::optional<std::string> SaveFileDialog(std::string_view title, std::string_view initialPath,
                                          std::string_view filter,
                                          std::string_view defaultExtension, QWidget* parent,
                                          const interaction::NameRefusal& refusal,
                                          bool confirmOverwrite) {
    if (CannotShow()) {
        // Each answer is a name typed, judged and asked about as in the shown dialog; a refused
        // name is said, a file kept at the question, and the next line is the next name.
        for (;;) {
            std::vector<std::string> paths = *AnsweredPaths(platform::fs::FolderOf(initialPath));
            if (paths.empty()) return std::nullopt;
            std::string chosen =
                platform::fs::WithDefaultExtension(paths.front(), defaultExtension);
            if (const std::optional<std::string> refused = SaveNameRefusal(chosen, refusal)) {
                MessageBox(*refused, Buttons::Ok, Icon::Exclamation, 0, parent);
                continue;
            }
            if (!confirmOverwrite || !IsThereToReplace(chosen) ||
                MessageBox(ReplaceQuestion(chosen).toStdString(), Buttons::YesNo, Icon::Exclamation,
                           1, parent) == Answer::Yes)
                return chosen;
        }
    }
    // Qt's own dialog, which is asked about the name given back; a desktop's dialog would be
    // asked about the name as typed.
    CSaveFileDialog dialog(parent, Q(title), Q(initialPath), Q(filter));
    dialog.SetExtension(std::string(defaultExtension));
    dialog.SetConfirmOverwrite(confirmOverwrite);
    dialog.SetRefusal(refusal);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().empty()) return std::nullopt;
    return dialog.Chosen();
}

}  // namespace platform::ui
