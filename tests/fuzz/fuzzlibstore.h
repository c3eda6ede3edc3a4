// The library editor's round trip, shared by the ".LB3" and ".LIB" harnesses: a library that was
// read is written in both formats; whatever a writer accepts must read back, and the text
// format must write back to the same bytes.
#pragma once

#include <string>

#include "libstore/dvodata.h"
#include "platform/fs/files.h"
#include "tests/fuzz/fuzzsupport.h"

namespace fuzz {

inline void LibraryRoundTrip(CDvoData& library) {
    const std::string lb3 = ProgramFolder() + "out.LB3";
    if (library.WriteLb3(lb3)) {
        const std::string written = platform::fs::ReadFile(lb3).value_or("");
        CDvoData back;
        if (!back.ReadLb3(lb3))
            Fail("a written text library does not read back: " + back.GetLastError());
        if (!back.WriteLb3(lb3)) Fail("a text library read back cannot be written");
        if (platform::fs::ReadFile(lb3).value_or("") != written)
            Fail("a text library read back writes other bytes");
    }
    const std::string lib = ProgramFolder() + "out.LIB";
    if (library.WriteQxLibrary(lib)) {
        CDvoData back;
        if (!back.ReadQxLibrary(lib))
            Fail("a written binary library does not read back: " + back.GetLastError());
    }
}

}  // namespace fuzz
