// The records that carry a drawing's side files inside its drawing stream: the pin-number table
// ("PTO"), the numbering tables of the ".por" file ("POR") and the library the drawing was
// made with ("LIB", and "LIBEND", which also ends the side-file records). They are type-8
// records like the part record and stand in front of the first part record of a drawing file.
//
// Four forms (offsets from the type byte; integers little-endian). The leading unused bytes
// have the length of a 139- or 59-byte part body. In the 300 KB forms the payload comes before
// the length, tag and name fields:
//
//   form     unused    payload             length   tag (80)  file name (256)  total
//   95480    1..139    480..95479          140      144       224              95480
//   95400    1..59     400..95399          60       64        144              95400
//   300480   1..139    140..300139         300140   300144    300224           300480
//   300400   1..59     60..300059          300060   300064    300144           300400
//
// The payload is the side file's bytes, zero-filled after the length. Tag and file name are
// zero-terminated and zero-filled; the name is used by library records only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class EmbeddedForm { F95480, F95400, F300480, F300400 };

struct EmbeddedLayout {
    std::size_t total;
    std::size_t payload;
    std::size_t payloadSize;
    std::size_t length;
    std::size_t tag;
    std::size_t name;
};
const EmbeddedLayout& LayoutOf(EmbeddedForm form);

inline constexpr std::size_t kEmbeddedTagSize = 80;
inline constexpr std::size_t kEmbeddedNameSize = 256;

inline constexpr std::string_view kTagPto = "PTO";
inline constexpr std::string_view kTagPor = "POR";
inline constexpr std::string_view kTagLib = "LIB";
inline constexpr std::string_view kTagLibEnd = "LIBEND";

// The whole record, type byte included, every byte that carries no meaning zero. nullopt when
// the payload does not fit the form.
std::optional<std::vector<std::uint8_t>> EncodeEmbeddedRecord(EmbeddedForm form,
                                                              std::string_view payload,
                                                              std::string_view tag,
                                                              std::string_view fileName);

// A record as read: the length field is clamped to the payload size, tag and name end at
// their first zero byte and at most one byte before the end of their field.
struct EmbeddedRecord {
    std::string m_strTag;
    std::string m_strFileName;
    std::uint32_t m_nLengthField = 0;
    std::string m_Payload;  // the first min(length, payload size) payload bytes
};
// `record` is the whole record (type byte included) of exactly the form's size.
EmbeddedRecord DecodeEmbeddedRecord(EmbeddedForm form, std::span<const std::uint8_t> record);

// The name field of a library record for a library path (CP932, "\" or "/"): in the upper-cased
// path, the name between the last separator before the first ".LB3" (else the first ".LIB")
// and that extension, followed by ".lb3" when the path holds ".LB3", else by ".LIB".
// "C:\LIBS\Power.lb3" -> "POWER.lb3"; "D:\X\ana.Lib" -> "ANA.LIB". Empty for an empty path.
std::string LibraryNameField(std::string_view path);

// The library list of the editor's settings text whose file name (upper-cased) equals the
// record's name field (upper-cased): its path (CP932, up to and including the extension), or
// empty when no listed library matches. Only the [Library] section is searched.
std::string FindLibraryByNameField(std::string_view settingsText, std::string_view nameField);
