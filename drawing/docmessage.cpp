#include "drawing/docmessage.h"

#include <cstdio>
#include <string>

namespace {

CDocMessageSink* g_pSink = nullptr;

}  // namespace

void SetDocMessageSink(CDocMessageSink* sink) {
    g_pSink = sink;
}

void ShowDocMessage(std::string_view text) {
    if (g_pSink) {
        g_pSink->ShowMessage(text);
        return;
    }
    // One line per message: line breaks inside the text are written as "\n" and "\r".
    std::string line = "message: ";
    for (char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}
