// Messages of the document's file and clipboard operations to the user: a failed save, a
// damaged drawing, damaged clipboard data. The drawing library shows no windows; the editor
// installs a sink that shows a message box. Without one the text goes to standard error as
// one line "message: <text>", as the unattended switch does for message boxes.
#pragma once

#include <string_view>

class CDocMessageSink {
public:
    virtual ~CDocMessageSink() = default;
    // text is UTF-8.
    virtual void ShowMessage(std::string_view text) = 0;
};

// Installs the sink (null: back to standard error). The caller keeps it alive.
void SetDocMessageSink(CDocMessageSink* sink);
void ShowDocMessage(std::string_view text);
