// The pin-number table "tmp.pto99" and the back-annotation change list: the editor's line and
// field splitting, reference lookup, table making, the drawing's indexed table with its pin
// lookup and renaming, and the net tools' pin replacement.
#include <cstdint>
#include <string>

#include "nettools/core/netlistbuilder.h"
#include "parts/pinnumbertable.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)fuzz::ProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText({data, size});
    for (const std::string_view line : SplitCrLines(text))
        for (int n = 1; n <= 4; ++n) (void)SplitFields(line, n);
    (void)FindRenamedReference(text, "U1");
    (void)ChangeListToPinTable(text);
    (void)WalkPinTableLines(text);

    CPinNumberTable drawingTable;
    drawingTable.Set(std::string(text));
    for (const char* pin : {"1", "2", "9999"}) (void)drawingTable.Find("U1", pin);
    drawingTable.Rename("U1", "U7");
    (void)drawingTable.Find("U7", "1");

    nettools::CPinNumberTable table(fuzz::PutFile("tmp.pto99", text));
    for (const char* ref : {"U1", "R1", ""}) {
        std::string pin = "1";
        table.Replace(ref, pin);
    }
    return 0;
}
