#include "drawing/docmessage.h"

#include "platform/trace/trace.h"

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
    platform::trace::WriteMessageLine(text);
}
