/*
 * Picks by the unattended switch between a detached start and a run to the end; a negative run
 * code becomes not started.
 */
#include "smalltools/common/startprogram.h"

#include "platform/process/process.h"
#include "platform/ui/messagebox.h"

namespace smalltools {

CStartResult StartProgram(const std::string& name, const std::vector<std::string>& args) {
    if (!platform::ui::IsUnattended())
        return {platform::process::StartInProgramFolder(name, args), 0};
    const int code = platform::process::RunInProgramFolder(name, args);
    if (code < 0) return {false, 0};
    return {true, code};
}

}  // namespace smalltools
