#include "platform/trace/trace.h"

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

}  // namespace platform::trace
