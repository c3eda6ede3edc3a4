// The message boxes a program showed unattended: each is one "message: " line on its standard
// error.
#pragma once

#include <string>

#include "platform/fs/files.h"

namespace tests {

// The "message: " lines of a standard error, each ended by "\n".
inline std::string ShownMessages(const std::string& errors) {
    std::string lines;
    for (const std::string& line : platform::fs::SplitLines(errors)) {
        if (line.rfind("message: ", 0) == 0) lines += line + "\n";
    }
    return lines;
}

}  // namespace tests
