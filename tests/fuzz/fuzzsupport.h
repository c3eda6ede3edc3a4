// What every fuzzing harness shares: one temporary program folder for the whole run, writing an
// input into a file of it, and stopping the run when a property of a reader does not hold.
//
// A harness is built with libFuzzer (clang, -fsanitize=fuzzer,address,undefined): a crash,
// a sanitizer report, a leak or Fail below is a finding, written out as a reproducer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "tests/common/tempfolder.h"

namespace fuzz {

using Input = std::span<const std::uint8_t>;

inline std::string_view AsText(Input input) {
    return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// The run's program folder ("/tmp/tebrix-fuzz-XXXXXX/" with "OUT" and "LIB"), made and set as
// the program folder at first use; removed when the run ends normally.
inline const CTempProgramFolder& Folder() {
    static CTempProgramFolder folder("tebrix-fuzz");
    return folder;
}
inline const std::string& ProgramFolder() {
    return Folder().Path();
}

// Writes the bytes to the named file of the program folder and returns its path.
inline std::string PutFile(std::string_view name, std::string_view bytes) {
    if (!Folder().Write(std::string(name), std::string(bytes))) {
        std::fprintf(stderr, "fuzz: cannot write %.*s\n", static_cast<int>(name.size()),
                     name.data());
        std::abort();
    }
    return ProgramFolder() + std::string(name);
}

// A property of a reader that does not hold: reported and the run stops with this input.
[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace fuzz
