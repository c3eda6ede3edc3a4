// Answers for dialogs when no one is there to answer them: the test seam of whole programs.
//
// Under the unattended switch (TEBRIX_UNATTENDED=1), TEBRIX_DIALOG_ANSWERS=<file> names a text
// file (UTF-8, one answer per line, LF or CR LF). Every file dialog, print dialog and question
// (a message box with more than one button) takes the first line of the file and removes it,
// so one file can answer the dialogs of a chain of programs in the order they come. Message
// boxes with only an OK button take no line. When the variable is unset, the file is missing
// or has no line left, dialogs behave as unattended: file and print dialogs Cancel, questions
// give their default button.
// A file that is there and cannot give the answer does the same, and each dialog that would have
// taken a line says why first, in one line on standard error (as a message box does unattended):
//   "message: ファイル <path> <why>ため、TEBRIX_DIALOG_ANSWERS の応答を使えません。"
// <why> "を読めない" (no permission, a chain of links without end, a folder on the way this user
// may not search), "は通常のファイルではない（フォルダ、装置、FIFO、ソケット）", "は大きすぎる"
// (over 1 MiB), or "に書き込めない" where the line cannot be taken off the file (a full disk, a
// folder this user may not write: the rest is written beside the file and put in its place).
// A missing file says nothing: it is a file without a line left (a script may name the file
// before it writes it).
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
// no answer to give (not unattended, no file, no line left, or a file that cannot give it, which
// is then said on standard error).
std::optional<std::string> TakeDialogAnswer();

// An answer line of a print dialog: true when it accepts the dialog.
bool AcceptsPrintDialog(const std::string& line);

}  // namespace platform::ui
