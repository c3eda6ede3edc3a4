// The editor's reader of ".LIB" binary libraries.
//
// Layout (little-endian): a 54-byte header, then the name table (N 32-bit string-pool
// offsets), the part-offset table (N 16-bit offsets into the part records; equal offsets make
// aliases), the part records, the pattern table (three 16-bit offsets into the pattern data per
// pattern: full, half and fifth scale) with the pattern-name table, the pattern data and the
// string pool. Header bytes 16-17 hold N, bytes 18-41 the six area offsets from the start of
// the file. Every offset, count and length is checked against the image before it is used.
#include <map>

#include "drawing/partlib.h"
#include "libstore/byteview.h"
#include "libstore/pinword.h"

namespace {

constexpr std::size_t kHeaderSize = 54;
constexpr std::size_t kPartRecordSize = 12;
constexpr std::uint16_t kNoPattern = 0xFFFF;
constexpr std::uint16_t kNoPinName = 0xFFFF;

struct Areas {
    std::size_t names, partOffsets, parts, patternTable, patternData, pool;
};

// Full-scale pattern record (16-bit width, height, rows of (width + 7) / 8 bytes) -> the
// editor's bitmap form (width, height, rows padded to 16 bits). False when the record does not
// lie inside the image; an empty `out` when the pattern has no dots.
bool ConvertPattern(const CByteView& image, std::size_t record, PatternBitmap& out) {
    out.clear();
    if (!image.Has(record, 4)) return false;
    std::size_t width = image.U16(record);
    std::size_t height = image.U16(record + 2);
    if (width == 0 || height == 0) return true;
    std::size_t rowIn = (width + 7) / 8;
    std::size_t rowOut = (width + 15) / 16 * 2;
    if (!image.Has(record + 4, rowIn * height)) return false;
    out.assign(4 + rowOut * height, 0);
    PutInt16(&out[0], static_cast<int>(width));
    PutInt16(&out[2], static_cast<int>(height));
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < rowIn; ++x)
            out[4 + y * rowOut + x] = image.U8(record + 4 + y * rowIn + x);
    return true;
}

// Pin name from its length-prefixed pool entry. A length byte of 64 to 127 is taken as 63,
// one of 128 or more gives an empty name; overlined characters already carry bit 7.
bool ReadPinName(const CByteView& image, std::size_t entry, std::string& out) {
    out.clear();
    if (!image.Has(entry, 1)) return false;
    std::size_t length = image.U8(entry);
    if (length >= 128) return true;
    if (length >= 64) length = 63;
    if (!image.Has(entry + 1, length)) return false;
    out.assign(image.Bytes(entry + 1, length));
    return true;
}

}  // namespace

std::uint32_t CPartLib::DecodePinStatus(std::uint16_t word) {
    return PinStatusFromLibWord(word);
}

int CPartLib::DecodePinNum(std::uint16_t word, std::string& text) {
    text.clear();
    int letter = word >> 10 & 0x1F;
    if (letter != 0) text += static_cast<char>(0x40 + letter);
    text += std::to_string(word & 0x1FF);
    return (word & 0x8000) ? 0 : 1;
}

int CPartLib::ReadLibBinary(std::string_view bytes) {
    CByteView image(bytes);
    // The header and more than 3 bytes of data.
    if (image.Size() <= kHeaderSize + 3) return 0;
    // An empty binary library is refused; a negative count is damage.
    int count = static_cast<std::int16_t>(image.U16(16));
    if (count <= 0) return 0;
    std::size_t n = static_cast<std::size_t>(count);

    Areas areas{image.U32(18), image.U32(22), image.U32(26),
                image.U32(30), image.U32(34), image.U32(38)};
    for (std::size_t offset : {areas.names, areas.partOffsets, areas.parts, areas.patternTable,
                               areas.patternData, areas.pool})
        if (offset < kHeaderSize || offset > image.Size()) return 0;
    if (!image.Has(areas.names, 4 * n) || !image.Has(areas.partOffsets, 2 * n)) return 0;
    if (areas.patternData < areas.patternTable) return 0;
    std::size_t patternCount = (areas.patternData - areas.patternTable) / 8;

    for (std::size_t k = 0; k < n; ++k) {
        std::string name;
        if (!image.ZText(areas.pool + image.U32(areas.names + 4 * k), name)) return 0;
        m_Entries.push_back(std::make_unique<CPartIndex>(std::move(name), nullptr));
    }

    // One body per distinct part offset; later names with the same offset are aliases.
    std::map<std::uint16_t, CPartData*> bodies;
    for (std::size_t k = 0; k < n; ++k) {
        std::uint16_t partOffset = image.U16(areas.partOffsets + 2 * k);
        if (auto it = bodies.find(partOffset); it != bodies.end()) {
            m_Entries[k]->SetPart(it->second);
            continue;
        }
        std::size_t record = areas.parts + partOffset;
        if (!image.Has(record, kPartRecordSize)) return 0;
        auto part = std::make_unique<CPartData>();
        part->m_nX = image.U8(record);
        part->m_nY = image.U8(record + 1);
        part->m_nBlock = image.U8(record + 2);
        if (!image.ZText(areas.pool + image.U16(record + 6), part->m_strPrefix)) return 0;
        part->m_nHalfPitch = 0;

        std::uint16_t patternIndex = image.U16(record + 8);
        if (patternIndex != kNoPattern) {
            if (patternIndex >= patternCount) return 0;
            std::size_t full = areas.patternData + image.U16(areas.patternTable + 6 * patternIndex);
            if (!ConvertPattern(image, full, part->m_OwnBitmap)) return 0;
        }

        std::uint16_t countWord = image.U16(record + 10);
        if (countWord & LibSideBit(0)) part->m_nPinSides |= kSideLeft;
        if (countWord & LibSideBit(1)) part->m_nPinSides |= kSideTop;
        if (countWord & LibSideBit(2)) part->m_nPinSides |= kSideRight;
        if (countWord & LibSideBit(3)) part->m_nPinSides |= kSideBottom;
        std::size_t pins = countWord & kLibPinCountMask;
        std::size_t blocks = static_cast<std::size_t>(part->m_nBlock);
        std::size_t pinSize = 4 + 2 * blocks;
        if (!image.Has(record + kPartRecordSize, pins * pinSize)) return 0;

        part->m_Pins.resize(pins);
        for (std::size_t p = 0; p < pins; ++p) {
            std::size_t at = record + kPartRecordSize + p * pinSize;
            CPartPin& pin = part->m_Pins[p];
            pin.SetBlock(part->m_nBlock);
            pin.SetStatus(DecodePinStatus(image.U16(at)));
            std::uint16_t nameOffset = image.U16(at + 2);
            if (nameOffset != kNoPinName) {
                std::string name;
                if (!ReadPinName(image, areas.pool + nameOffset, name)) return 0;
                pin.SetRawName(name);
            }
            for (std::size_t b = 0; b < blocks; ++b) {
                std::string text;
                int shown = DecodePinNum(image.U16(at + 4 + 2 * b), text);
                pin.SetNum(static_cast<int>(b), shown != 0, text);
            }
        }

        bodies.emplace(partOffset, part.get());
        m_Entries[k]->SetPart(part.get());
        m_Parts.push_back(std::move(part));
    }
    return 1;
}
