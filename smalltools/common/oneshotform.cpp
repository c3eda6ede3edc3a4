#include "smalltools/common/oneshotform.h"

#include <cstdlib>

#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/process/process.h"
#include "platform/trace/trace.h"
#include "platform/ui/headlessplatform.h"

namespace smalltools {

namespace {

// The unattended switch of every program (platform/ui/messagebox.h).
constexpr const char* kUnattendedVariable = "TEBRIX_UNATTENDED";

// The platform named in QT_QPA_PLATFORM ("offscreen:size=..." names "offscreen").
std::string PlatformName(const std::string& choice) {
    return choice.substr(0, choice.find(':'));
}

}  // namespace

bool NobodyAtTheScreen() {
    const char* unattended = std::getenv(kUnattendedVariable);
    if (unattended && std::string_view(unattended) == "1") return true;
    const platform::ui::CDisplayEnvironment environment = platform::ui::CurrentDisplayEnvironment();
    const std::string chosen = PlatformName(environment.qpaPlatform);
    if (chosen == "offscreen" || chosen == "minimal") return true;
    // A platform the caller chose otherwise is taken to show its windows; without a choice the
    // form would come up offscreen when no display at all can be used.
    return chosen.empty() && platform::ui::HeadlessPlatform(environment) == "offscreen";
}

int ReportFailure(std::string_view caption, const std::string& message) {
    if (NobodyAtTheScreen() || !platform::process::StartInProgramFolder(
                                   kOneShotFormProgram, {std::string(caption), message}))
        platform::trace::WriteMessageLine(message);
    return 1;
}

}  // namespace smalltools
