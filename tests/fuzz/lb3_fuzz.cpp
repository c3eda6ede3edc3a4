// The library editor's ".LB3" text library reader, and the round trip of what it read.
#include <cstdint>

#include "tests/fuzz/fuzzlibstore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::PutFile("fuzz.LB3", fuzz::AsText({data, size}));
    CDvoData library;
    if (library.ReadLb3(path)) fuzz::LibraryRoundTrip(library);
    return 0;
}
