// Answers for dialogs when no one is there to answer them: the test seam of whole programs.
//
// Under the unattended switch (TEBRIX_UNATTENDED=1), TEBRIX_DIALOG_ANSWERS=<file> names a text
// file (UTF-8, one answer per line, LF or CR LF). Every file dialog, print dialog and question
// (a message box with more than one button) takes the first line of the file and removes it,
// so one file can answer the dialogs of a chain of programs in the order they come. Message
// boxes with only an OK button take no line. When the variable is unset, the file is missing
// or has no line left, dialogs behave as unattended: file and print dialogs Cancel, questions
// give their default button.
//
// What a line means:
// - file dialog: the chosen path; a relative path is taken from the dialog's starting folder;
//   an empty line cancels. A dialog that takes several files takes them from one line,
//   separated by tab characters.
// - question: "yes", "no", "ok" or "cancel" (any letter case); anything else gives the default
//   button.
// - print dialog (and printer setup): "cancel" or an empty line cancels; any other line
//   accepts, and a line ending in ".pdf" sends the output to that PDF file.
#pragma once

#include <optional>
#include <string>

namespace platform::ui {

// The next answer line (without its line end), removed from the file; nullopt when there is
// no answer to give (not unattended, no file, no line left, or the line cannot be removed).
std::optional<std::string> TakeDialogAnswer();

// An answer line of a print dialog: true when it accepts the dialog.
bool AcceptsPrintDialog(const std::string& line);

}  // namespace platform::ui
