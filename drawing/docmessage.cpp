/*
 * Gives windowless programs a stateless sink that passes each text to the platform trace writer.
 */
#include "drawing/docmessage.h"

#include "platform/trace/trace.h"

namespace {

class CStandardErrorSink : public CDocMessageSink {
public:
    void ShowMessage(std::string_view text) override { platform::trace::WriteMessageLine(text); }
};

}  // namespace

CDocMessageSink& StandardErrorMessages() {
    // This function-local static is built on the first call and then shared by every caller.
    static CStandardErrorSink sink;
    return sink;
}
