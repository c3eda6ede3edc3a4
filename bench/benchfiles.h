// The files the benchmarks set up in their scratch program folder: a write that fails ends the
// benchmark at once, since every figure after it would be measured on missing input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/fs/files.h"

namespace bench {

inline void WriteOrExit(const std::string& path, std::string_view bytes) {
    if (platform::fs::WriteFile(path, bytes)) return;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
}

}  // namespace bench
