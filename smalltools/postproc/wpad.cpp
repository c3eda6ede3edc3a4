/*
 * Shows a file in the viewer program. First it checks that the viewer exists, then starts it with
 * the path. It returns true only when the viewer started and reported exit code 0. Each failure
 * shows its own captioned message.
 */
#include "smalltools/postproc/wpad.h"

#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/ui/messagebox.h"
#include "smalltools/common/startprogram.h"

namespace smalltools {

bool Wpad(const std::string& path) {
    namespace ui = platform::ui;
    const std::string viewer = platform::fs::InProgramFolder(kReportProgram);
    if (!platform::fs::Exists(viewer)) {
        // The toolkit's run-time error 53, "file not found", with the program it looked for.
        ui::SetCaption("エラー");
        ui::MessageBox("ワードパッドを起動 53 : ファイルが見つかりません。(" + viewer + ")");
        return false;
    }
    const CStartResult shown = StartProgram(kReportProgram, {path});
    if (!shown.started) {
        ui::SetCaption("警 告");
        ui::MessageBox("ファイルを表示出来ません。");
        return false;
    }
    return shown.exitCode == 0;
}

}  // namespace smalltools
