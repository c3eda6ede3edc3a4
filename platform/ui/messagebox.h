// Message boxes and file dialogs, with the unattended switch.
//
// With TEBRIX_UNATTENDED=1 no box is shown: its text goes to standard error as one line
// "message: " + text (UTF-8) and the default button is returned; file dialogs return Cancel
// (nullopt). With TEBRIX_DIALOG_ANSWERS as well, questions and file dialogs take their answers
// from that file (dialoganswers.h). A line break inside the text is written as the two characters
// "\n" (a CR as
// "\r"), so that every box stays one line. A program without a QApplication behaves the same
// way. Texts are UTF-8; convert CP932 texts from files with platform::text::Cp932ToUtf8.
//
// A program being stopped (a stop signal came while it waited for another program,
// programwait.h) shows no box either: the line goes to standard error and the default button is
// returned, whatever the switch says.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interaction/messagekinds.h"
#include "platform/interaction/namerefusal.h"

class QWidget;

namespace platform::ui {

using interaction::Answer;
using interaction::Buttons;
using interaction::Icon;

bool IsUnattended();

// The caption of every box of this program (the program's own name by default).
void SetCaption(std::string_view caption);

// Shows a modal box. `defaultButton` is the index of the default button (0 = the first).
Answer MessageBox(std::string_view text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                  int defaultButton = 0, QWidget* parent = nullptr);

// File dialogs. `filter` in Qt's form ("Drawings (*.drw)"). The result is a UTF-8 path.
std::optional<std::string> OpenFileDialog(std::string_view title, std::string_view folder,
                                          std::string_view filter, QWidget* parent = nullptr);
// Several existing files at once; empty for Cancel.
std::vector<std::string> OpenFilesDialog(std::string_view title, std::string_view folder,
                                         std::string_view filter, QWidget* parent = nullptr);
// A save dialog (savefiledialog.h). A name typed without any extension is the file of its folder
// whose extension is `defaultExtension` (".drw") in any letter case, else gets that extension,
// and a name typed with that extension in other letters is the file there that bears it so,
// before the dialog asks whether a file there is to be replaced, so that the question concerns
// the file returned; a name typed with another extension keeps it (fs::WithDefaultExtension).
// Before that question the name is judged: what is no regular file after its links, a chain of
// links without end, and what `refusal` (when given) refuses, are refused with their message and
// the dialog stays open. With `confirmOverwrite` a file there is asked about (No by default),
// and No keeps the dialog open; without, the caller asks.
// An answered dialog (dialoganswers.h) takes each answer line as a name typed, by the same rule
// and with the same refusals and question: a refused name has its message written and the next
// line is the next name; the question takes the next line ("yes" replaces; "no", or no line
// left, keeps the file) and after a No the next line is the next name; with no line left the
// dialog is cancelled.
std::optional<std::string> SaveFileDialog(std::string_view title, std::string_view initialPath,
                                          std::string_view filter,
                                          std::string_view defaultExtension,
                                          QWidget* parent = nullptr,
                                          const interaction::NameRefusal& refusal = {},
                                          bool confirmOverwrite = true);

}  // namespace platform::ui
