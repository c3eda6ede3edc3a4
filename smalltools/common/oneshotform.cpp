#include "smalltools/common/oneshotform.h"

#include <unistd.h>

#include <cstdio>

#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"

namespace smalltools {

int ShowFailureInForm(const char* argv0, std::string_view caption, const std::string& message) {
    const std::string form = platform::fs::InProgramFolder(kOneShotFormProgram);
    std::string name(caption);
    std::string text = message;
    std::string self(argv0 ? argv0 : name.c_str());
    char* args[] = {self.data(), name.data(), text.data(), nullptr};
    ::execv(form.c_str(), args);
    // Not started (missing, or the message too long for an argument): the message is not lost.
    std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
    return 1;
}

}  // namespace smalltools
