/*
 * Writes debug traces and message lines to standard error. Traces pass through stdio only when
 * TEBRIX_TRACE is exactly "1", and this is checked on every call. Message lines are always
 * written, through write(2).
 */
#include "platform/trace/trace.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::trace {

bool Enabled() {
    const char* v = std::getenv("TEBRIX_TRACE");
    return v && std::string_view(v) == "1";
}

void TraceRaw(std::string_view text) {
    if (!Enabled()) return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void Trace(std::string_view message, std::string_view where) {
    if (!Enabled()) return;
    std::string line = "\n";
    line += message;
    line += '(';
    line += where;
    line += ')';
    TraceRaw(line);
}

std::string MessageLine(std::string_view text) {
    std::string line = "message: ";
    for (char c : text) {
        // A line break becomes the two characters backslash and n, so "a\nb" stays one line.
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    line += '\n';
    return line;
}

void WriteMessageLine(std::string_view text) {
    const std::string line = MessageLine(text);
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        // Retries after a signal and continues after a short write, but gives up silently on an
        // error or a zero-byte write.
        ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace platform::trace
