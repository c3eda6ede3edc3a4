// `tmpsweep`: deletes the editor's work files "*.tmpf" (any letter case, as on Windows) in the
// program folder. Each is removed by its name, whatever it is: a symbolic link goes as a link and
// the file it leads to stays, a FIFO or a socket goes by its name. Other files, and folders, stay.
#pragma once

#include <string>

namespace smalltools {

// "" when every matching file is gone, else the message naming those that could not be deleted.
std::string SweepTempFiles();

}  // namespace smalltools
