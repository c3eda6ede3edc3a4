/*
 * Encodes a part into the clipboard block and rebuilds a part from one. EncodePartBlock first
 * sizes the fixed area (header, pin records, pattern record and rows), zero-fills it, and writes
 * each string's offset as CPool appends that string past the fixed area, joining the pool on at
 * the end. DecodePartBlock reads the header with a reader whose pool starts at 0, checks counts
 * and the pattern record's place to find where the pool starts, and only then reads strings
 * through a second reader that refuses offsets before the pool.
 */
#include "libedit/partclip.h"

#include <climits>
#include <cstring>

namespace libedit {

namespace {

// Eight 4-byte header fields.
constexpr std::int64_t kHeaderBytes = 32;
// A pin record before its B number offsets: name offset, flags, side and position.
constexpr std::int64_t kPinFixedBytes = 16;
// Name offset, width and height, ahead of the rows.
constexpr std::int64_t kPatternFixedBytes = 12;
// What a part of a library can hold: the blocks and positions the ".LB3" reader accepts.
constexpr int kMaxBlocks = 256;
constexpr int kMaxPosition = 255;

// Low byte first; a negative value is stored as its two's-complement bits through the uint32 cast,
// so -1 becomes FF FF FF FF.
void PutLe32(std::vector<std::uint8_t>& out, std::size_t at, std::int64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
}

// The pool grows as the strings are added; each offset is counted from the block's start.
class CPool {
public:
    explicit CPool(std::int64_t start) : m_nStart(start) {}
    // Example: with start 60, Add("AB") returns 60 and writes three bytes, so the next Add returns
    // 63.
    std::int64_t Add(const std::string& s) {
        const std::int64_t at = m_nStart + static_cast<std::int64_t>(m_Bytes.size());
        m_Bytes.insert(m_Bytes.end(), s.begin(), s.end());
        m_Bytes.push_back(0);
        return at;
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::int64_t m_nStart;
    std::vector<std::uint8_t> m_Bytes;
};

// Reads a block with every access checked.
class CBlockReader {
public:
    CBlockReader(std::span<const std::uint8_t> block, std::int64_t poolStart)
        : m_Block(block), m_nPool(poolStart) {}
    // The bounds test is done in 64 bits so at + 4 cannot overflow; p[3] is widened before the
    // 24-bit shift so a high byte of 0x80 or more does not overflow int.
    bool Int(std::int64_t at, std::int32_t& v) const {
        if (at < 0 || at + 4 > static_cast<std::int64_t>(m_Block.size())) return false;
        const auto* p = m_Block.data() + at;
        v = static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                      static_cast<std::uint32_t>(p[3]) << 24);
        return true;
    }
    // The zero-terminated string whose offset is stored at `at`; it must lie in the pool.
    bool String(std::int64_t at, std::string& s) const {
        std::int32_t offset = 0;
        if (!Int(at, offset) || offset < m_nPool ||
            offset >= static_cast<std::int64_t>(m_Block.size()))
            return false;
        const auto* begin = m_Block.data() + offset;
        const auto* end = static_cast<const std::uint8_t*>(
            std::memchr(begin, 0, m_Block.size() - static_cast<std::size_t>(offset)));
        if (!end) return false;
        s.assign(begin, end);
        return true;
    }

private:
    std::span<const std::uint8_t> m_Block;
    std::int64_t m_nPool;
};

// Rows are padded to whole 16-bit words: width 17 and height 3 give (32 / 16) * 2 = 4 bytes a row,
// 12 bytes in all.
std::int64_t PatternBytes(std::int64_t width, std::int64_t height) {
    return (width + 15) / 16 * 2 * height;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePartBlock(const std::string& name,
                                                         const CPartInfo& part) {
    // A negative block count is written as 0, so no number offsets follow any pin.
    const std::int64_t blocks = part.m_nBlocks > 0 ? part.m_nBlocks : 0;
    const std::int64_t pins = static_cast<std::int64_t>(part.m_Pins.size());
    const CPtnData* pattern = part.m_pPattern;
    // Example: 2 pins with one block: 32 + 2 * (16 + 4) = 72.
    const std::int64_t patternAt = kHeaderBytes + pins * (kPinFixedBytes + 4 * blocks);
    // A pattern with no positive size still gets its 12-byte record, but no rows.
    const std::int64_t bitmapBytes = pattern && pattern->m_nWidth > 0 && pattern->m_nHeight > 0
                                         ? PatternBytes(pattern->m_nWidth, pattern->m_nHeight)
                                         : 0;
    const std::int64_t fixed = patternAt + (pattern ? kPatternFixedBytes + bitmapBytes : 0);
    // Checked before allocating, and again at the end with the pool, because every offset must fit
    // a signed 32-bit field.
    if (fixed > INT_MAX) return std::nullopt;

    std::vector<std::uint8_t> block(static_cast<std::size_t>(fixed), 0);
    CPool pool(fixed);
    // The order of Add calls fixes the pool order: name, prefix, each pin's name and numbers, then
    // the pattern name.
    PutLe32(block, 0, pool.Add(name));
    PutLe32(block, 4, pool.Add(part.m_strPrefix));
    PutLe32(block, 8, part.m_nX);
    PutLe32(block, 12, part.m_nY);
    PutLe32(block, 16, blocks);
    PutLe32(block, 20, pins);
    // The pattern record always sits right after the pins, as DecodePartBlock requires.
    PutLe32(block, 24, pattern ? patternAt : 0);
    PutLe32(block, 28, part.m_nHalfPitch);
    std::size_t at = kHeaderBytes;
    for (const auto& pin : part.m_Pins) {
        PutLe32(block, at, pool.Add(pin->m_strName));
        PutLe32(block, at + 4, pin->m_nFlags);
        PutLe32(block, at + 8, pin->m_nLTRB);
        PutLe32(block, at + 12, pin->m_nPos);
        for (std::int64_t b = 0; b < blocks; ++b) {
            // A pin with fewer numbers than blocks gets empty strings, so every pin has exactly B
            // offsets.
            const std::string number =
                b < static_cast<std::int64_t>(pin->m_Numbers.size()) ? pin->m_Numbers[b] : "";
            PutLe32(block, at + 16 + 4 * b, pool.Add(number));
        }
        at += kPinFixedBytes + 4 * blocks;
    }
    if (pattern) {
        PutLe32(block, at, pool.Add(pattern->m_strName));
        PutLe32(block, at + 4, pattern->m_nWidth);
        PutLe32(block, at + 8, pattern->m_nHeight);
        // At most the row bytes are copied; a shorter bitmap leaves the rest zero from the fill.
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(bitmapBytes), pattern->m_Bitmap.size());
        std::copy(pattern->m_Bitmap.begin(), pattern->m_Bitmap.begin() + n,
                  block.begin() + at + kPatternFixedBytes);
    }
    if (fixed + static_cast<std::int64_t>(pool.Bytes().size()) > INT_MAX) return std::nullopt;
    block.insert(block.end(), pool.Bytes().begin(), pool.Bytes().end());
    return block;
}

std::optional<SPastedPart> DecodePartBlock(std::span<const std::uint8_t> block) {
    const auto size = static_cast<std::int64_t>(block.size());
    CBlockReader header(block, 0);
    std::int32_t x = 0, y = 0, blocks = 0, pins = 0, patternAt = 0, halfPitch = 0;
    if (!header.Int(8, x) || !header.Int(12, y) || !header.Int(16, blocks) ||
        !header.Int(20, pins) || !header.Int(24, patternAt) || !header.Int(28, halfPitch))
        return std::nullopt;
    // The pin count is bounded by the size check below rather than by a limit; flags and the
    // half-pitch field are not checked.
    if (x < 0 || y < 0 || blocks < 0 || blocks > kMaxBlocks || pins < 0) return std::nullopt;
    const std::int64_t record = kPinFixedBytes + 4LL * blocks;
    // record is 64-bit, so pins * record cannot overflow even for the largest int32 pin count.
    const std::int64_t pinsEnd = kHeaderBytes + pins * record;
    if (pinsEnd > size) return std::nullopt;

    // The pattern record sits right after the pins; its rows follow from its size.
    std::int32_t width = 0, height = 0;
    std::int64_t poolStart = pinsEnd;
    if (patternAt != 0) {
        // The width and height reads reach up to pinsEnd + 12; the record's name offset is checked
        // later through String.
        if (patternAt != pinsEnd || !header.Int(pinsEnd + 4, width) ||
            !header.Int(pinsEnd + 8, height) || width <= 0 || height <= 0)
            return std::nullopt;
        poolStart = pinsEnd + kPatternFixedBytes + PatternBytes(width, height);
        if (poolStart > size) return std::nullopt;
    }

    // Strings may start only at poolStart or later, so no offset can point into the header, the
    // pin records or the rows.
    const CBlockReader reader(block, poolStart);
    SPastedPart pasted;
    pasted.part = std::make_unique<CPartInfo>();
    CPartInfo& part = *pasted.part;
    // The part name must not be empty; the prefix may be.
    if (!reader.String(0, pasted.name) || pasted.name.empty() ||
        !reader.String(4, part.m_strPrefix))
        return std::nullopt;
    part.m_nX = x;
    part.m_nY = y;
    part.m_nBlocks = blocks;
    part.m_nHalfPitch = halfPitch;
    for (std::int64_t i = 0; i < pins; ++i) {
        const std::int64_t at = kHeaderBytes + i * record;
        auto pin = std::make_unique<CPinInfo>();
        std::int32_t flags = 0, side = 0, pos = 0;
        if (!reader.String(at, pin->m_strName) || !reader.Int(at + 4, flags) ||
            !reader.Int(at + 8, side) || !reader.Int(at + 12, pos))
            return std::nullopt;
        // Sides from kLeft to kBottom and positions 0 to kMaxPosition are taken.
        if (side < CPinInfo::kLeft || side > CPinInfo::kBottom || pos < 0 || pos > kMaxPosition)
            return std::nullopt;
        pin->m_nFlags = flags;
        pin->m_nLTRB = side;
        pin->m_nPos = pos;
        pin->m_Numbers.resize(static_cast<std::size_t>(blocks));
        for (std::int32_t b = 0; b < blocks; ++b)
            if (!reader.String(at + 16 + 4 * b, pin->m_Numbers[b])) return std::nullopt;
        // Any later failure returns nullopt, and the unique pointers free what was built so far.
        part.m_Pins.push_back(std::move(pin));
    }
    if (patternAt != 0) {
        pasted.pattern = std::make_unique<CPtnData>();
        CPtnData& pattern = *pasted.pattern;
        if (!reader.String(pinsEnd, pattern.m_strName) || pattern.m_strName.empty())
            return std::nullopt;
        pattern.m_nWidth = width;
        pattern.m_nHeight = height;
        const auto* rows = block.data() + pinsEnd + kPatternFixedBytes;
        // The check poolStart <= size guarantees every row byte lies inside the block.
        pattern.m_Bitmap.assign(rows, rows + PatternBytes(width, height));
    }
    return pasted;
}

}  // namespace libedit
