// The editor's library readers: the bytes as a ".LB3" text library (with the vector footprints
// only the editor reads) and as a ".LIB" binary library. Every entry read is asked what the part
// drawing and placement ask, and bound to a placed part in every direction, mirrored or not.
#include <cstdint>
#include <string>

#include "drawing/partlib.h"
#include "parts/qarnpart.h"
#include "platform/fs/wholefile.h"
#include "tests/fuzz/fuzzsupport.h"

namespace {

void UseEntries(const CPartLib& library) {
    for (int i = 0; i < library.GetCount(); ++i) {
        CPartIndex* entry = library.GetPartIndex(i);
        if (!entry) continue;
        (void)entry->GetPrefix();
        (void)entry->GetPattern();
        (void)entry->GetPinSides();
        (void)entry->IsHalfPitch();
        const int blocks = entry->GetBlock();
        for (int pin = 0; pin < entry->GetPinCount(); ++pin) {
            (void)entry->GetPinName(pin);
            for (int block = 0; block < blocks && block < 64; ++block)
                (void)entry->GetPinNum(pin, block);
        }
        for (int direction = 0; direction < 4; ++direction) {
            for (const bool mirrored : {false, true}) {
                CQarnPart part;
                part.SetGeometryFromEntry(entry, direction, mirrored);
                part.SetP1(CPoint{1000, 1000});
                (void)part.GetArea();
                CRect text;
                part.GetTextArea(text);
                CPoint end;
                for (int node = 0; node < part.GetNodeCount(); ++node) part.GetNode(node, end);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)fuzz::ProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText({data, size});
    // Vector footprints go to the footprint file while libraries load; it is never put in
    // place, so its temporary goes with each input.
    platform::fs::CWholeFileWrite footprints(fuzz::ProgramFolder() + "allpattern.vec");
    {
        CPartLib library;
        if (library.ReadLb3(fuzz::PutFile("fuzz.LB3", bytes), &footprints)) UseEntries(library);
    }
    {
        CPartLib library;
        if (library.ReadLibBinary(bytes)) UseEntries(library);
    }
    return 0;
}
