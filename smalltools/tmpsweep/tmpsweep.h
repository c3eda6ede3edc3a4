// `tmpsweep`: deletes the editor's work files "*.tmpf" (any letter case, as on Windows) in the
// program folder. Other files, and folders, stay.
#pragma once

#include <string>

namespace smalltools {

// "" when every matching file is gone, else the message naming those that could not be deleted.
std::string SweepTempFiles();

}  // namespace smalltools
