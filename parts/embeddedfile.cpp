/*
 * Writes and reads the fixed-size records that embed a side file in a drawing stream, and maps a
 * library path to the name kept in a library record and back. Encode and Decode both take their
 * offsets from LayoutOf, so each form's placement of payload, little-endian length, tag and name
 * lives only in kLayouts. LibraryNameField builds the name field from a path.
 * FindLibraryByNameField scans the editor's settings text for the library-list entry whose file
 * name matches such a field.
 */
#include "parts/embeddedfile.h"

#include <algorithm>
#include <cstring>

#include "platform/fs/handoverfiles.h"
#include "platform/text/cp932.h"

namespace {

// One row per EmbeddedForm in enum order, with fields in EmbeddedLayout order: total, payload
// offset, payload size, then the length, tag and name offsets. For F95400 (row 1) the payload
// starts at 400 and holds up to 95000 bytes, and the length sits at 60.
constexpr EmbeddedLayout kLayouts[] = {
    {95480, 480, 95000, 140, 144, 224},
    {95400, 400, 95000, 60, 64, 144},
    {300480, 140, 300000, 300140, 300144, 300224},
    {300400, 60, 300000, 300060, 300064, 300144},
};

// Copies at most field-1 bytes, so an 80-byte tag field keeps at least one zero. The terminator
// and the padding come from the caller's zero-filled buffer.
void PutText(std::vector<std::uint8_t>& out, std::size_t at, std::size_t field,
             std::string_view text) {
    // Zero-terminated inside its field.
    const std::size_t n = std::min(text.size(), field - 1);
    if (n) std::memcpy(out.data() + at, text.data(), n);
}

// Reads at most field-1 bytes and stops at the first zero; a tag field with no zero in its first
// 79 bytes yields all 79.
std::string GetText(std::span<const std::uint8_t> record, std::size_t at, std::size_t field) {
    const char* p = reinterpret_cast<const char*>(record.data() + at);
    std::string_view text(p, field - 1);
    return std::string(text.substr(0, std::min(text.find('\0'), text.size())));
}

// Position of the first ".LB3", else of the first ".LIB", in an upper-cased path.
std::size_t FindLibraryExtension(std::string_view upper, bool& textLibrary) {
    std::size_t at = platform::text::FindText(upper, ".LB3");
    textLibrary = at != std::string_view::npos;
    if (!textLibrary) at = platform::text::FindText(upper, ".LIB");
    return at;
}

// Index just after the last "\" or "/" in s, 0 when there is none.
std::size_t NameStart(std::string_view s) {
    // The later separator wins: in "A/B\C" the '/' gives 2 and the '\' gives 4, so the name starts
    // at 4.
    std::size_t start = 0;
    for (char sep : {'\\', '/'}) {
        const std::size_t at = platform::text::FindLastChar(s, sep);
        if (at != std::string_view::npos) start = std::max(start, at + 1);
    }
    return start;
}

}  // namespace

const EmbeddedLayout& LayoutOf(EmbeddedForm form) {
    return kLayouts[static_cast<int>(form)];
}

// Fails only when the payload is longer than the form's payloadSize; an empty payload gives a
// record whose payload area and length are all zero.
std::optional<std::vector<std::uint8_t>> EncodeEmbeddedRecord(EmbeddedForm form,
                                                              std::string_view payload,
                                                              std::string_view tag,
                                                              std::string_view fileName) {
    const EmbeddedLayout& l = LayoutOf(form);
    if (payload.size() > l.payloadSize) return std::nullopt;
    std::vector<std::uint8_t> out(l.total, 0);
    // The record's type byte, 8.
    out[0] = 8;
    if (!payload.empty()) std::memcpy(out.data() + l.payload, payload.data(), payload.size());
    const std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    // The length is stored low byte first, so 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out[l.length + i] = static_cast<std::uint8_t>(length >> (8 * i));
    PutText(out, l.tag, kEmbeddedTagSize, tag);
    PutText(out, l.name, kEmbeddedNameSize, fileName);
    return out;
}

EmbeddedRecord DecodeEmbeddedRecord(EmbeddedForm form, std::span<const std::uint8_t> record) {
    const EmbeddedLayout& l = LayoutOf(form);
    EmbeddedRecord r;
    // A record of the wrong size yields a default EmbeddedRecord: empty tag, name and payload, and
    // length 0.
    if (record.size() != l.total) return r;
    for (int i = 0; i < 4; ++i)
        r.m_nLengthField |= static_cast<std::uint32_t>(record[l.length + i]) << (8 * i);
    // A length field larger than the payload area is kept as read in m_nLengthField, but only
    // payloadSize bytes are copied.
    const std::size_t n = std::min<std::size_t>(r.m_nLengthField, l.payloadSize);
    r.m_Payload.assign(reinterpret_cast<const char*>(record.data() + l.payload), n);
    r.m_strTag = GetText(record, l.tag, kEmbeddedTagSize);
    r.m_strFileName = GetText(record, l.name, kEmbeddedNameSize);
    return r;
}

std::string LibraryNameField(std::string_view path) {
    if (path.empty()) return {};
    const std::string upper = platform::text::ToUpper(path);
    bool textLibrary = false;
    const std::size_t ext = FindLibraryExtension(upper, textLibrary);
    // Without ".LB3" or ".LIB" the whole upper-cased file name is returned, so "dir\abc" gives
    // "ABC".
    if (ext == std::string::npos) return upper.substr(NameStart(upper));
    const std::string_view head = std::string_view(upper).substr(0, ext);
    // ".LB3" is preferred even when a ".LIB" comes earlier, so "A.LIB\B.LB3" gives "B.lb3", while
    // "A:/P/X.LIB.BAK" gives "X.LIB".
    return std::string(head.substr(NameStart(head))) + (textLibrary ? ".lb3" : ".LIB");
}

// Reads line by line and tracks whether the latest section header names the library list, compared
// without regard to case. Inside that section, each value after the first '=' is cut after its
// first extension, and its file name is compared with the upper-cased field.
std::string FindLibraryByNameField(std::string_view settingsText, std::string_view nameField) {
    const std::string wanted = platform::text::ToUpper(nameField);
    bool inLibrary = false;
    std::size_t pos = 0;
    while (pos < settingsText.size()) {
        std::size_t end = settingsText.find('\n', pos);
        if (end == std::string_view::npos) end = settingsText.size();
        std::string_view line = settingsText.substr(pos, end - pos);
        pos = end + 1;
        // Accepts CRLF as well as LF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // A header without ']' also ends the library section.
            inLibrary = close != std::string_view::npos &&
                        platform::text::ToUpper(line.substr(1, close - 1)) ==
                            platform::text::ToUpper(kLibraryList.section);
            continue;
        }
        if (!inLibrary) continue;
        const std::size_t eq = platform::text::FindChar(line, '=');
        if (eq == std::string_view::npos) continue;
        const std::string_view value = line.substr(eq + 1);
        const std::string upper = platform::text::ToUpper(value);
        // The path runs to its first ".LB3" or ".LIB", whichever comes first.
        std::size_t extAt = platform::text::FindText(upper, ".LB3");
        extAt = std::min(extAt, platform::text::FindText(upper, ".LIB"));
        if (extAt == std::string::npos) continue;
        // The path is cut from the original value at the position found in the upper-cased copy,
        // so it keeps its own letter case.
        const std::string_view path = value.substr(0, extAt + 4);
        const std::string_view upperPath = std::string_view(upper).substr(0, extAt + 4);
        // The first matching entry wins; later entries are not looked at.
        if (upperPath.substr(NameStart(upperPath)) == wanted) return std::string(path);
    }
    return {};
}
