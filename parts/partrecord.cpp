/*
 * Encodes and decodes type-8 part records and picks the record forms for each stream version code.
 * A BodyLayout table gives the field offsets for each of the three body sizes, and the encoder and
 * decoder both work from these offsets. Encoding always writes the 147-byte body. Decoding reads
 * whichever body ReadPlanFor chose for the version code, and WriteFamilyFor gives the side-file
 * form a writer uses.
 */
#include "parts/partrecord.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "drawing/recordbytes.h"
#include "platform/text/cp932.h"

namespace {

// Field offsets inside a body (type byte excluded).
struct BodyLayout {
    std::size_t size;
    bool wideLayer;  // u16 layer word, else one layer byte
    // Max fields give text capacities; libField is the whole library-name field, whose last byte
    // is kept for the terminator.
    std::size_t x, y, dir, nameVert, refVert, block, nameLen, name, nameMax, nameOffX, refLen, ref,
        refMax, refOffX, lib, libField;
};

// Offsets in the body, that is one less than in the record tables. The 139- and 59-byte bodies
// have no vertical flags (offset 0 is never read for them).
// clang-format off
constexpr BodyLayout kBody147{.size = 147, .wideLayer = true, .x = 2, .y = 4, .dir = 10,
    .nameVert = 11, .refVert = 15, .block = 19, .nameLen = 20, .name = 21, .nameMax = 50,
    .nameOffX = 71, .refLen = 75, .ref = 76, .refMax = 16, .refOffX = 92, .lib = 96,
    .libField = 51};
// Every offset from block onward is 8 less than in the 147-byte layout, because this body lacks
// the two vertical flags.
constexpr BodyLayout kBody139{.size = 139, .wideLayer = true, .x = 2, .y = 4, .dir = 10,
    .nameVert = 0, .refVert = 0, .block = 11, .nameLen = 12, .name = 13, .nameMax = 50,
    .nameOffX = 63, .refLen = 67, .ref = 68, .refMax = 16, .refOffX = 84, .lib = 88,
    .libField = 51};
constexpr BodyLayout kBody59{.size = 59, .wideLayer = false, .x = 1, .y = 3, .dir = 9,
    .nameVert = 0, .refVert = 0, .block = 10, .nameLen = 11, .name = 12, .nameMax = 15,
    .nameOffX = 27, .refLen = 31, .ref = 32, .refMax = 7, .refOffX = 39, .lib = 43,
    .libField = 16};
// clang-format on

const BodyLayout& LayoutOf(PartBody body) {
    // Any value other than B147 and B139 falls back to the 59-byte layout.
    switch (body) {
        case PartBody::B147:
            return kBody147;
        case PartBody::B139:
            return kBody139;
        default:
            return kBody59;
    }
}

// A text of at most `max` bytes from its field, ending at its first zero byte.
std::string GetText(const std::uint8_t* p, std::size_t max) {
    std::string_view text(reinterpret_cast<const char*>(p), max);
    // When there is no zero byte, find returns npos, so the min keeps the whole field.
    return std::string(text.substr(0, std::min(text.find('\0'), text.size())));
}

// Copies the text into its field, at most `max` bytes without cutting a character; returns the
// bytes written.
std::size_t PutText(std::uint8_t* p, const std::string& text, std::size_t max) {
    std::string_view cut = platform::text::CutToBytes(text, max);
    // Bytes beyond the cut are left as the caller's buffer holds them; EncodePartRecord's buffer
    // starts zeroed.
    if (!cut.empty()) std::memcpy(p, cut.data(), cut.size());
    return cut.size();
}

}  // namespace

std::size_t BodySize(PartBody body) {
    return LayoutOf(body).size;
}

std::array<std::uint8_t, kPartRecordSize> EncodePartRecord(const PartRecord& r,
                                                           bool verticalFlags) {
    // Zero-initialised, so unwritten text tails and the skipped vertical-flag bytes stay zero.
    std::array<std::uint8_t, kPartRecordSize> out{};
    std::uint8_t* b = out.data() + 1;  // body offsets
    const BodyLayout& l = kBody147;
    out[0] = 8;
    // Only the low 8 bits of the layer are kept before shifting; for example, layer 3 is written
    // as 0x0030.
    PutInt16(b, (r.m_nLayer & 0xFF) << 4);
    PutInt16(b + l.x, r.m_ptP1.x);
    PutInt16(b + l.y, r.m_ptP1.y);
    // Only the low two direction bits are stored, with bit 2 as the mirror flag; for example,
    // direction 5 mirrored gives 1 | 4 = 5.
    b[l.dir] = static_cast<std::uint8_t>((r.m_nDirection & 3) | (r.m_bMirrored ? 4 : 0));
    if (verticalFlags) {
        PutUInt32(b + l.nameVert, static_cast<std::uint32_t>(r.m_nNameVertical));
        PutUInt32(b + l.refVert, static_cast<std::uint32_t>(r.m_nRefVertical));
    }
    b[l.block] = static_cast<std::uint8_t>(r.m_nBlock);
    // The length byte records how many bytes PutText actually wrote after cutting, not the
    // string's length.
    b[l.nameLen] = static_cast<std::uint8_t>(PutText(b + l.name, r.m_strName, l.nameMax));
    PutInt16(b + l.nameOffX, r.m_ptNameOffset.x);
    PutInt16(b + l.nameOffX + 2, r.m_ptNameOffset.y);
    b[l.refLen] = static_cast<std::uint8_t>(PutText(b + l.ref, r.m_strRef, l.refMax));
    PutInt16(b + l.refOffX, r.m_ptRefOffset.x);
    PutInt16(b + l.refOffX + 2, r.m_ptRefOffset.y);
    // Writing at most 50 of the 51 bytes leaves the last byte zero as the terminator.
    PutText(b + l.lib, r.m_strLibName, l.libField - 1);
    return out;
}

PartRecord DecodePartBody(std::span<const std::uint8_t> body, PartBody kind, bool verticalFlags) {
    const BodyLayout& l = LayoutOf(kind);
    PartRecord r;
    // A short body returns a default record, so nothing is read out of range.
    if (body.size() < l.size) return r;
    const std::uint8_t* b = body.data();
    // A wide layer reads the u16 and keeps bits 4..11, for 8 bits of layer; a narrow layer keeps
    // the byte's high nibble, giving 0..15.
    r.m_nLayer = l.wideLayer ? (GetUInt16(b) & 0x0FF0) >> 4 : (b[0] & 0xF0) >> 4;
    r.m_ptP1 = CPoint{GetInt16(b + l.x), GetInt16(b + l.y)};
    r.m_nDirection = b[l.dir] & 3;
    r.m_bMirrored = (b[l.dir] & 4) != 0;
    // Only the 147-byte layout has the flag offsets, so the other bodies keep both flags at 0 even
    // when asked.
    if (verticalFlags && kind == PartBody::B147) {
        r.m_nNameVertical = static_cast<int>(GetUInt32(b + l.nameVert));
        r.m_nRefVertical = static_cast<int>(GetUInt32(b + l.refVert));
    }
    r.m_nBlock = b[l.block];
    // The length byte is capped at the field size, so a bad length cannot read past it; for
    // example, a length of 200 in a 59-byte body reads at most 15 bytes.
    r.m_strName = GetText(b + l.name, std::min<std::size_t>(b[l.nameLen], l.nameMax));
    r.m_ptNameOffset = CPoint{GetInt16(b + l.nameOffX), GetInt16(b + l.nameOffX + 2)};
    r.m_strRef = GetText(b + l.ref, std::min<std::size_t>(b[l.refLen], l.refMax));
    r.m_ptRefOffset = CPoint{GetInt16(b + l.refOffX), GetInt16(b + l.refOffX + 2)};
    // The last byte of the field terminates the name whatever the file holds there.
    r.m_strLibName = GetText(b + l.lib, l.libField - 1);
    return r;
}

std::optional<PartReadPlan> ReadPlanFor(int version, bool clipStream) {
    using F = EmbeddedForm;
    // A clip stream, whatever its version code, reads the same plan as 299: no side-file form,
    // 147-byte body, vertical flags.
    if (clipStream || version == 299) return PartReadPlan{std::nullopt, PartBody::B147, true};
    switch (version) {
        case 30:
            return PartReadPlan{F::F95480, PartBody::B147, true};
        case 233290:
            return PartReadPlan{F::F300480, PartBody::B147, false};
        case 29:
            return PartReadPlan{F::F95480, PartBody::B139, false};
        case 23329:
            return PartReadPlan{F::F300480, PartBody::B139, false};
        case 1:
            return PartReadPlan{F::F95400, PartBody::B59, false};
        case 233:
            return PartReadPlan{F::F300400, PartBody::B59, false};
        case 0:
            return PartReadPlan{std::nullopt, PartBody::B59, false};
        case 23:
            // The fourth field sets m_bVersion23, so each type-8 record is read from a 300400-byte
            // block.
            return PartReadPlan{std::nullopt, PartBody::B59, false, true};
        default:
            return std::nullopt;
    }
}

// Codes outside both groups give nullopt, and the writer then writes no side-file form.
std::optional<EmbeddedForm> WriteFamilyFor(int version) {
    switch (version) {
        case 0:
        case 1:
        case 29:
        case 299:
        case 30:
            return EmbeddedForm::F95480;
        case 23:
        case 233:
        case 23329:
        case 233290:
            return EmbeddedForm::F300480;
        default:
            return std::nullopt;
    }
}
