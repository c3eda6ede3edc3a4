// The numbering tables of a ".por" file, in both row sizes, and their restoring through the
// drawing's ".por" file. Tables read from 100-byte rows must write and read back the same.
#include <cstdint>

#include "parts/partnumbering.h"
#include "parts/refnumbertables.h"
#include "parts/sidefilepasses.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)fuzz::ProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText({data, size});
    for (const std::size_t rowSize : {kPorRowSize, kPorOldRowSize}) {
        const PorContents read = DecodePorFile(bytes, rowSize);
        if (rowSize == kPorRowSize &&
            DecodePorFile(EncodePorFile(read.m_Tables), kPorRowSize).m_Tables != read.m_Tables)
            fuzz::Fail("numbering tables do not read back as they were written");
        CPartNumbering numbering;
        RestorePorFile(numbering, bytes, rowSize, "fuzz.drw", false);
    }
    return 0;
}
