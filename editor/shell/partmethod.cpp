#include "editor/shell/partmethod.h"

#include <string>

#include "editor/shell/commandids.h"
#include "editor/view/editoroptions.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"

namespace fs = platform::fs;

namespace {

constexpr std::string_view kMethod1 = "part1";
constexpr std::string_view kMethod2 = "part2";

}  // namespace

void CPartMethod::OnInitDialog() {
    const std::string path = fs::InProgramFolder(kPartsMethodFile);
    // A missing file is created empty; when that fails the dialog opens at its default all the
    // same, as after any error of this file.
    (void)fs::CreateExclusive(path);
    // Only the first 5 bytes count; a larger file is no method file.
    const std::string bytes = fs::ReadFile(path, 4096).value_or(std::string());
    m_nMethod = bytes.compare(0, kMethod2.size(), kMethod2) == 0 ? 1 : 0;
}

void CPartMethod::OnRunButton() {
    m_options.m_nPartsListMethod = m_nMethod == 1 ? 1 : 0;
    // Not reported: the choice holds for this run all the same.
    (void)fs::OverwriteStart(fs::InProgramFolder(kPartsMethodFile),
                             m_options.m_nPartsListMethod == 1 ? kMethod2 : kMethod1);
    if (m_sendCommand) m_sendCommand(ids::ID_PARTS_LIST);
}
