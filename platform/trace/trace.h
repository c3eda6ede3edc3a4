// The debug trace: diagnostics in the shape "\nmessage(Class::Method())".
// Written to standard error when the environment variable TEBRIX_TRACE is "1", silent otherwise.
// Texts are UTF-8 (the system's own messages written in the source); CP932 texts from files
// are converted by the caller.
#pragma once

#include <string>
#include <string_view>

namespace platform::trace {

bool Enabled();
// Writes "\n" + message + "(" + where + ")": Trace("Temporary data is not empty.",
// "CQarnDoc::Paste()") gives "\nTemporary data is not empty.(CQarnDoc::Paste())".
void Trace(std::string_view message, std::string_view where);
// Writes the text as it stands (for the few traces with their own layout).
void TraceRaw(std::string_view text);

// The unattended form of a message box: one line "message: " + text on standard error, in one
// write. Line breaks inside the text are written as the two characters "\\n" (and "\\r") so that
// each message stays one line. Used by every layer that reports to the user without Qt.
void WriteMessageLine(std::string_view text);
// The bytes WriteMessageLine writes for `text`, its line end included: for a line made ready
// before it can be written (in a signal handler).
std::string MessageLine(std::string_view text);

}  // namespace platform::trace
