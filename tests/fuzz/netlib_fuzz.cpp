// The net tools' library readers: the bytes as a text library in both code generations and as
// a binary library; every entry read is asked what the net builder asks.
#include <cstdint>
#include <string>

#include "nettools/core/partlib.h"
#include "tests/fuzz/fuzzsupport.h"

namespace {

void UseEntries(const nettools::CPartLib& library) {
    for (int i = 0; i < library.GetCount(); ++i) {
        const nettools::CPartIndex* entry = library.GetPartIndex(i);
        if (!entry) continue;
        (void)entry->GetSizeX();
        (void)entry->GetSizeY();
        (void)entry->IsHalfPitch();
        const int blocks = entry->GetBody() ? entry->GetBody()->m_blocks : 0;
        for (int pin = 0; pin <= entry->GetPinCount(); ++pin) {
            (void)entry->GetPinStatus(pin);
            (void)entry->GetPinName(pin);
            for (int block = 0; block <= blocks && block < 64; ++block)
                (void)entry->GetPinNum(pin, block);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(fuzz::AsText({data, size}));
    for (const auto generation : {nettools::ECodeGeneration::A, nettools::ECodeGeneration::B}) {
        nettools::CPartLib library;
        if (library.ReadLb3Bytes(bytes, generation)) UseEntries(library);
    }
    nettools::CPartLib library;
    if (library.ReadLibBinaryBytes(bytes)) UseEntries(library);
    return 0;
}
