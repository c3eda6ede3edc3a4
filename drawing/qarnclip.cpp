#include "drawing/qarnclip.h"

namespace {

platform::CClipboard* g_pClipboard = nullptr;
unsigned g_nQarnFormat = 0;

platform::CMemoryClipboard& BuiltIn() {
    static platform::CMemoryClipboard clipboard;
    return clipboard;
}

}  // namespace

void SetQarnClipboard(platform::CClipboard* clipboard) {
    g_pClipboard = clipboard;
    g_nQarnFormat = 0;
}

platform::CClipboard& QarnClipboard() {
    return g_pClipboard ? *g_pClipboard : BuiltIn();
}

unsigned RegisterQarnClipboardFormat() {
    g_nQarnFormat = QarnClipboard().RegisterFormat(kQarnClipboardFormatName);
    return g_nQarnFormat;
}

unsigned GetQarnClipboardFormat() {
    return g_nQarnFormat ? g_nQarnFormat : RegisterQarnClipboardFormat();
}
