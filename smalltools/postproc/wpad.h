// Showing a file in the text viewer: program folder + "report", started with the file's path as
// its one argument (an argument vector: the path is never parsed by a shell). With a person at
// the screen the viewer is not waited for; under the unattended switch it is run to its end
// (smalltools/common/startprogram.h), so that nothing of the job runs after the job and a
// viewer that cannot read the file is known.
#pragma once

#include <string>

namespace smalltools {

// True when the file was shown: the viewer was started (with a person at the screen), or
// (unattended) it ran and ended with 0, having read the file. A missing viewer shows
// "ワードパッドを起動 53 : ..." with the title "エラー"; a viewer that cannot be started
// "ファイルを表示出来ません。" with "警 告"; a viewer that cannot read the file says so itself,
// naming the file.
bool Wpad(const std::string& path);

}  // namespace smalltools
