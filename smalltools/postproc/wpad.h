// Showing a file in the text viewer: program folder + "report", started with the file's path as
// its one argument (an argument vector: the path is never parsed by a shell). Not waited for.
#pragma once

#include <string>

namespace smalltools {

// True when the viewer was started. A missing viewer shows "ワードパッドを起動 53 : ..." with the
// title "エラー"; a viewer that cannot be started "ファイルを表示出来ません。" with "警 告".
bool Wpad(const std::string& path);

}  // namespace smalltools
