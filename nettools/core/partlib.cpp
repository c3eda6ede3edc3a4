/*
 * Reads a part library into CPartLib: an ".LB3" file or, for any other extension, the binary form,
 * each giving one CPartIndex per part name that points at a CPartData body of size, blocks,
 * prefix, pattern and pins. Names whose records lie at the same offset share one body, which
 * m_bodies owns. The CPartIndex getters check the pin and block range, trace a message and return
 * kNoPin or nullptr when it fails. ReadLibraryName succeeds at most once per object; a failed read
 * clears every table and leaves the file name empty, so the call may be repeated.
 */
#include "nettools/core/partlib.h"

#include <cstring>

#include "libstore/byteview.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/trace/trace.h"

namespace nettools {

// An index built without a body reports kNoPin for every pin, as an out-of-range pin does.
std::uint32_t CPartIndex::GetPinStatus(int pin) const {
    if (!m_body) return kNoPin;
    if (pin < 0 || pin >= GetPinCount()) {
        platform::trace::TraceRaw("ピン数を越えた CPartIndex::GetPinStatus()の呼び出し\n");
        return kNoPin;
    }
    return m_body->m_pins[static_cast<std::size_t>(pin)].m_status;
}

const std::string* CPartIndex::GetPinName(int pin) const {
    if (pin < 0 || pin >= GetPinCount()) {
        platform::trace::TraceRaw("ピン数を越えた CPartIndex::GetPinName()の呼び出し\n");
        return nullptr;
    }
    return &m_body->m_pins[static_cast<std::size_t>(pin)].m_name;
}

const std::string* CPartIndex::GetPinNum(int pin, int block) const {
    if (!m_body) return nullptr;
    if (block < 0 || block >= m_body->m_blocks) {
        platform::trace::TraceRaw("ブロック数を越えた CPartIndex::GetPinNum()の呼び出し\n");
        return nullptr;
    }
    if (pin < 0 || pin >= GetPinCount()) {
        platform::trace::TraceRaw("ピン数を越えた CPartIndex::GetPinNum()の呼び出し\n");
        return nullptr;
    }
    const auto& numbers = m_body->m_pins[static_cast<std::size_t>(pin)].m_numbers;
    // A pin may hold fewer numbers than the part has blocks, or an empty entry for a block; either
    // yields nullptr.
    if (static_cast<std::size_t>(block) >= numbers.size() || !numbers[block]) return nullptr;
    return &*numbers[block];
}

const CPartIndex* CPartLib::GetPartIndex(int index) const {
    if (index < 0 || index >= GetCount()) {
        platform::trace::TraceRaw("部品数を越えた CPartLib::GetPartIndex()の呼び出し\n");
        return nullptr;
    }
    return m_entries[static_cast<std::size_t>(index)].get();
}

void CPartLib::Clear() {
    m_patternNames.clear();
    m_entries.clear();
    m_bodies.clear();
}

bool CPartLib::ReadLibraryName(const std::string& path, ECodeGeneration generation) {
    // m_fileName is set only after a successful read, so only a second read after a success is
    // refused.
    if (!m_fileName.empty()) {
        platform::trace::TraceRaw("ライブラリの二重読み込み CPartLib::ReadLibraryName()\n");
        return false;
    }
    // A list written on Windows names "C:\...\LIB\x.lb3": found in the program folder.
    std::string resolved = platform::fs::ResolveForeignPath(path);
    // A library file of 64 KB plus its header is the largest the binary form allows; text
    // libraries are bounded generously.
    auto bytes = platform::fs::ReadFile(resolved, 64u << 20);
    bool ok = false;
    if (bytes) {
        if (platform::fs::HasExtension(path, ".LB3")) {
            ok = ReadLb3Bytes(*bytes, generation);
        } else {
            ok = ReadLibBinaryBytes(*bytes);
        }
    }
    // Clear drops whatever a half-read library left, so a failed object is empty again.
    if (!ok) {
        Clear();
        return false;
    }
    m_fileName = path;
    return true;
}

// Bits 10–14 give a letter ('A' for 1), bits 0–8 a number, and bit 15 clear means shown. 0x0805
// gives "B5" and true; 0x0400 gives "A" alone; 0x8000 gives "0" and false.
bool CPartLib::DecodePinNum(std::uint16_t word, std::string& text) {
    text.clear();
    int letter = (word >> 10) & 0x1F;
    int number = word & 0x1FF;
    if (letter != 0) text += static_cast<char>(0x40 + letter);
    if (letter == 0 || number != 0) text += std::to_string(number);
    return (word & 0x8000) == 0;
}

std::uint32_t CPartLib::DecodePinStatus(std::uint16_t word) {
    return PinStatusFromLibWord(word);
}

namespace {

std::uint32_t HeaderU32(const std::string& bytes, std::size_t at) {
    return GetUInt32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at);
}

}  // namespace

// The binary library: 16 header bytes checked by the caller's rule ("LIB FOR QX000" and 0x1A),
// 38 further header bytes (name count and six area offsets from the start of the file), then
// the areas. Every offset and count taken from the file is checked against what was read.
bool CPartLib::ReadLibBinaryBytes(const std::string& bytes) {
    // ReadLibBinary can fail after it has pushed entries and bodies, hence the Clear here.
    if (ReadLibBinary(bytes)) return true;
    Clear();
    return false;
}

bool CPartLib::ReadLibBinary(const std::string& bytes) {
    static const char kMagic[] = "LIB FOR QX000\x1A";
    if (bytes.size() < 16 || std::memcmp(bytes.data(), kMagic, 14) != 0) return false;
    // The areas after the 54-byte header hold at most 65535 bytes and more than 3, so the 16-bit
    // offsets of the records can reach all of them.
    if (bytes.size() > 54u + 65535u) return false;
    if (bytes.size() < 54) return false;
    if (bytes.size() - 54 <= 3) return false;
    int count = GetInt16(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 16);
    if (count <= 0) return false;  // an empty binary library is refused
    std::uint32_t offsets[6];
    for (int i = 0; i < 6; ++i) {
        offsets[i] = HeaderU32(bytes, 18 + 4 * static_cast<std::size_t>(i));
        // Checking offsets[i] - 54 only after offsets[i] >= 54 keeps the subtraction from
        // wrapping; an offset may equal the file's end.
        if (offsets[i] < 54 || offsets[i] - 54 > bytes.size() - 54) return false;
        offsets[i] -= 54;
    }
    const std::uint32_t nameTable = offsets[0], partOffsets = offsets[1], parts = offsets[2],
                        patternTable = offsets[3], patternData = offsets[4], pool = offsets[5];
    if (patternData < patternTable) return false;
    // Pattern entries take 8 bytes: a table at 100 with data at 180 holds 10 patterns.
    const std::size_t patternCount = (patternData - patternTable) / 8;
    // Offsets below are counted from the end of the 54-byte header.
    CByteView area(std::string_view(bytes).substr(54));

    Clear();
    std::vector<unsigned> partOffsetOf(static_cast<std::size_t>(count));
    std::vector<const CPartData*> bodyOf(static_cast<std::size_t>(count), nullptr);
    for (int k = 0; k < count; ++k) {
        std::uint32_t nameOffset;
        unsigned partOffset;
        std::string name;
        // Entry k takes a 4-byte pool offset of its name and a 2-byte offset of its record within
        // the parts area.
        if (!area.U32(nameTable + 4u * k, nameOffset)) return false;
        if (!area.U16(partOffsets + 2u * k, partOffset)) return false;
        if (!area.ZText(std::size_t{pool} + nameOffset, name)) return false;
        partOffsetOf[k] = partOffset;
        m_entries.push_back(std::make_unique<CPartIndex>(std::move(name), nullptr));
    }
    for (int k = 0; k < count; ++k) {
        // A name whose record offset matched an earlier part's already has that part's body.
        if (bodyOf[k]) continue;
        auto body = std::make_unique<CPartData>();
        const std::size_t rec = std::size_t{parts} + partOffsetOf[k];
        // Record layout: bytes 0–2 size x, size y, block count; 6 prefix pool offset; 8 pattern
        // index; 10 side bits and pin count; pins from byte 12.
        unsigned x, y, b, prefixOffset, pattern, countWord;
        if (!area.U8(rec, x) || !area.U8(rec + 1, y) || !area.U8(rec + 2, b) ||
            !area.U16(rec + 6, prefixOffset) || !area.U16(rec + 8, pattern) ||
            !area.U16(rec + 10, countWord))
            return false;
        body->m_sizeX = static_cast<int>(x);
        body->m_sizeY = static_cast<int>(y);
        body->m_blocks = static_cast<int>(b);
        if (!area.ZText(std::size_t{pool} + prefixOffset, body->m_prefix)) return false;
        // 0xFFFF means the part has no pattern; any other index must fall inside the table.
        if (pattern != 0xFFFF) {
            if (pattern >= patternCount) return false;
            body->m_patternIndex = static_cast<int>(pattern);
        }
        for (int side = 0; side < 4; ++side)
            if (countWord & LibSideBit(side)) body->m_sideMask |= 1 << side;
        const unsigned pins = countWord & kLibPinCountMask;
        // Each pin takes a status word, a name offset and one word per block: with 3 blocks pin i
        // starts at rec + 12 + 10 i.
        const std::size_t pinSize = 4 + 2 * std::size_t{b};
        for (unsigned i = 0; i < pins; ++i) {
            const std::size_t at = rec + 12 + i * pinSize;
            unsigned word, nameOffset;
            if (!area.U16(at, word) || !area.U16(at + 2, nameOffset)) return false;
            CPartPin pin;
            pin.m_status = DecodePinStatus(static_cast<std::uint16_t>(word));
            if (nameOffset != 0xFFFF) {
                unsigned length;
                if (!area.U8(std::size_t{pool} + nameOffset, length)) return false;
                // A length byte of 128 or more reads as an empty name; 64 to 127 is cut to 63.
                if (length >= 128) length = 0;
                if (length >= 64) length = 63;
                if (!area.Bytes(std::size_t{pool} + nameOffset + 1, length, pin.m_name))
                    return false;
            }
            for (unsigned block = 0; block < b; ++block) {
                unsigned numberWord;
                if (!area.U16(at + 4 + 2 * block, numberWord)) return false;
                std::string text;
                bool shown = DecodePinNum(static_cast<std::uint16_t>(numberWord), text);
                // The sign keeps DecodePinNum's shown flag: "+B5" shown, "-B5" not.
                pin.m_numbers.emplace_back((shown ? "+" : "-") + text);
            }
            body->m_pins.push_back(std::move(pin));
        }
        // Every later name with the same record offset takes this body.
        for (int j = k; j < count; ++j) {
            if (partOffsetOf[j] == partOffsetOf[k]) bodyOf[j] = body.get();
        }
        m_bodies.push_back(std::move(body));
    }
    // The entries were made without bodies; each is rebuilt with its name and the body now known.
    for (int k = 0; k < count; ++k) {
        m_entries[k] = std::make_unique<CPartIndex>(m_entries[k]->GetName(), bodyOf[k]);
    }
    return true;
}

}  // namespace nettools
