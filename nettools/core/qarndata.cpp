// The net tools' reader of the hand-over drawing "tmp.drw".
//
// The file is one section per page. A section is the version byte "f" (0x66) and a 59-byte
// header; in the first section the header's bytes from its second on must read, as a
// zero-terminated text, "QX DATA FILE $0001" and 0x1A (later headers are not tested). Then
// come records: a type byte and a body whose length the type fixes, up to the next section or
// the end of the file, which is the only end the reader accepts. Each section lies 5000 units
// lower than the one before it: page n of the drawing lands at y + 5000 (n - 1).
//
// Record bodies (offsets from the byte after the type byte; integers little-endian, coordinates
// signed 16-bit drawing units; every flags word carries the page in bits 4-11, not read here):
//
//   junction (0), entry (1)       6 bytes: 0-1 flags (entry: bits 0-1 direction); 2-3 x; 4-5 y
//   bus (2), wire (3),           10 bytes: 0-1 flags; 2-3 x1; 4-5 y1; 6-7 x2; 8-9 y2
//   dashed lines (4, 44)
//   label (5), tag (6)           38 bytes: 0-1 flags (label: bit 3 vertical); 2-3 x; 4-5 y;
//                                          6 text length; 7-37 text (the tools use 30 bytes)
//   part (8)                    147 bytes: 0-1 flags; 2-3 x; 4-5 y (the corner with the largest
//                                          x and y); 6-9 not read; 10 orientation (bits 0-1
//                                          quarter turns, bit 2 mirrored); 11-18 not read;
//                                          19 block; 20 part-name length; 21-70 part-name text;
//                                          71-74 not read; 75 reference length; 76-91 reference;
//                                          92-95 not read; 96-146 library part name (zero-ended)
//   comment (16)      14 + (length - 15) bytes: 0-1 flags; 2-3 x; 4-5 y; 6-9 not read;
//                                          10-11 record length (signed, with the type byte);
//                                          12 style; 13 text length; then the rest of the record,
//                                          whose first text-length bytes are the text
//
// Dashed lines and comments are read and dropped. A part whose library part is in no loaded
// library ends the read.
#include "nettools/core/qarndata.h"

#include <cstring>
#include <filesystem>
#include <limits>

#include "libstore/byteview.h"
#include "nettools/core/librarytable.h"
#include "platform/fs/files.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace nettools {

namespace {

// Record type bytes.
enum ERecordType : int {
    kJuncRecord = 0,
    kEntryRecord = 1,
    kBusRecord = 2,
    kWireRecord = 3,
    kDashRecord = 4,
    kLabelRecord = 5,
    kTagRecord = 6,
    kPartRecord = 8,
    kCommentRecord = 16,
    kDash2Record = 44,
    kSectionRecord = 0x66,  // "f": the next section (page) begins
};

// Body lengths after the type byte.
constexpr std::size_t kPointBody = 6;  // junction, entry
constexpr std::size_t kLineBody = 10;  // bus, wire, dashed lines
constexpr std::size_t kTextBody = 38;  // label, tag
constexpr std::size_t kCommentFixed = 14;
constexpr std::size_t kPartBody = 147;
constexpr std::size_t kHeader = 59;

// Offsets within the bodies.
constexpr std::size_t kFlags = 0;       // every kind
constexpr std::size_t kP1 = 2;          // every kind: x, y
constexpr std::size_t kP2 = 6;          // lines: x2, y2
constexpr std::size_t kTextLength = 6;  // label, tag
constexpr std::size_t kText = 7;        // label, tag
constexpr unsigned kTextCap = 30;       // label, tag
constexpr int kVerticalLabel = 8;       // bit of the label's flags
constexpr std::size_t kCommentRecordLength = 10;
constexpr std::size_t kCommentTextLength = 13;
constexpr std::size_t kOrientation = 10;  // part
constexpr std::size_t kBlock = 19;
constexpr std::size_t kNameLength = 20;
constexpr std::size_t kName = 21;
constexpr unsigned kNameCap = 50;
constexpr std::size_t kRefLength = 75;
constexpr std::size_t kRef = 76;
constexpr unsigned kRefCap = 16;
constexpr std::size_t kLibraryName = 96;
constexpr std::size_t kLibraryNameWidth = 51;

constexpr int kPageHeight = 5000;

CPoint ReadPoint(const unsigned char* p, CPoint offset) {
    return CPoint{GetInt16(p) + offset.x, GetInt16(p + 2) + offset.y};
}

// A zero-terminated text field of a fixed width: the text ends at its first zero byte or at the
// end of the field, whichever comes first.
std::string FixedText(const unsigned char* p, std::size_t width) {
    const void* zero = std::memchr(p, 0, width);
    std::size_t n = zero ? static_cast<const unsigned char*>(zero) - p : width;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// A counted text field: the stored length, capped, of the bytes that follow. The texts are
// zero-terminated strings, so a zero byte inside the counted bytes ends the text there; it never
// reaches a netlist or the report.
std::string CountedText(const unsigned char* p, unsigned length, unsigned cap) {
    if (length > cap) length = cap;
    return FixedText(p, length);
}

template <class T>
std::unique_ptr<T> ReadLine(const unsigned char* p, CPoint offset) {
    auto line = std::make_unique<T>();
    line->SetEnds(ReadPoint(p + kP1, offset), ReadPoint(p + kP2, offset));
    return line;
}

std::unique_ptr<CQarnPart> ReadPart(const unsigned char* p, CPoint offset,
                                    const CLibraryTable& libraries) {
    auto part = std::make_unique<CQarnPart>();
    const CPartIndex* index = libraries.FindPart(FixedText(p + kLibraryName, kLibraryNameWidth));
    if (!index) {
        part->m_status |= kPartIndexMissing;
        return part;
    }
    part->m_index = index;
    part->SetP1(ReadPoint(p + kP1, offset));
    part->m_mirrored = (p[kOrientation] & 4) != 0;
    part->m_rotation = p[kOrientation] & 3;
    part->m_width = index->GetSizeX() * 10 + 1;
    part->m_height = index->GetSizeY() * 10 + 1;
    if (part->m_rotation == 1 || part->m_rotation == 3) std::swap(part->m_width, part->m_height);
    part->m_pinPitch =
        libraries.GetGeneration() == ECodeGeneration::B && index->IsHalfPitch() ? 5 : 10;
    part->m_name = CountedText(p + kName, p[kNameLength], kNameCap);
    part->m_ref = CountedText(p + kRef, p[kRefLength], kRefCap);
    part->m_block = p[kBlock];
    return part;
}

// One pass over the bytes into the container's lists.
class CDrwReader {
public:
    CDrwReader(CQarnData& drawing, std::string_view bytes, const CLibraryTable& libraries)
        : m_drawing(drawing), m_in(bytes), m_libraries(libraries) {}

    int Read() {
        if (!ReadFirstHeader()) return kReadBadData;
        while (!m_in.AtEnd()) {
            const unsigned char* p;
            m_in.Take(1, p);
            const int result = ReadRecord(p[0]);
            if (result != kReadOk) return result;
        }
        return kReadOk;
    }

private:
    bool ReadFirstHeader() {
        static const char kTitle[] = "QX DATA FILE $0001\x1A";
        const unsigned char* p;
        if (!m_in.Take(1 + kHeader, p)) return false;
        return p[0] == kSectionRecord && FixedText(p + 2, kHeader - 1) == kTitle;
    }

    // The record after its type byte.
    int ReadRecord(int type) {
        switch (type) {
            case kJuncRecord:
            case kEntryRecord:
                return ReadPointRecord(type);
            case kBusRecord:
            case kWireRecord:
            case kDashRecord:
            case kDash2Record:
                return ReadLineRecord(type);
            case kLabelRecord:
            case kTagRecord:
                return ReadTextRecord(type);
            case kCommentRecord:
                return SkipComment();
            case kPartRecord:
                return ReadPartRecord();
            case kSectionRecord:
                return NextSection();
            default:
                platform::trace::TraceRaw("\nNot supported data type.(CQarnDoc::ReadQX2())");
                return kReadBadData;
        }
    }

    int ReadPointRecord(int type) {
        const unsigned char* p;
        if (!m_in.Take(kPointBody, p)) return kReadBadData;
        if (type == kJuncRecord) {
            auto junc = std::make_unique<CQarnJunc>();
            junc->SetP1(ReadPoint(p + kP1, m_offset));
            m_drawing.m_juncs.push_back(std::move(junc));
        } else {
            auto entry = std::make_unique<CQarnEntry>();
            entry->SetP1(ReadPoint(p + kP1, m_offset));
            entry->SetStyle(p[kFlags] & 3);
            m_drawing.m_entries.push_back(std::move(entry));
        }
        return kReadOk;
    }

    int ReadLineRecord(int type) {
        const unsigned char* p;
        if (!m_in.Take(kLineBody, p)) return kReadBadData;
        if (type == kBusRecord) m_drawing.m_buses.push_back(ReadLine<CQarnBus>(p, m_offset));
        if (type == kWireRecord) m_drawing.m_wires.push_back(ReadLine<CQarnWire>(p, m_offset));
        return kReadOk;  // dashed lines are dropped
    }

    int ReadTextRecord(int type) {
        const unsigned char* p;
        if (!m_in.Take(kTextBody, p)) return kReadBadData;
        const CPoint p1 = ReadPoint(p + kP1, m_offset);
        std::string text = CountedText(p + kText, p[kTextLength], kTextCap);
        if (type == kLabelRecord) {
            auto label = std::make_unique<CQarnLabel>();
            label->SetP1(p1);
            label->SetStyle((p[kFlags] & kVerticalLabel) ? 1 : 0);
            label->m_text = std::move(text);
            m_drawing.m_labels.push_back(std::move(label));
        } else {
            auto tag = std::make_unique<CQarnTag>();
            tag->SetP1(p1);
            tag->m_text = std::move(text);
            m_drawing.m_tags.push_back(std::move(tag));
        }
        return kReadOk;
    }

    int SkipComment() {
        const unsigned char* p;
        if (!m_in.Take(kCommentFixed, p)) return kReadBadData;
        const int rest = GetInt16(p + kCommentRecordLength) - 15;
        if (static_cast<int>(p[kCommentTextLength]) > rest) {
            platform::trace::TraceRaw("\n datasize error. CQarnComment::ReadQX2()");
            return kReadBadData;
        }
        if (!m_in.Take(static_cast<std::size_t>(rest), p)) return kReadBadData;
        return kReadOk;
    }

    // A part goes to the power-part list when its library entry has a power-part name.
    int ReadPartRecord() {
        const unsigned char* p;
        if (!m_in.Take(kPartBody, p)) return kReadBadData;
        auto part = ReadPart(p, m_offset, m_libraries);
        if (part->m_status & kPartIndexMissing) {
            platform::trace::TraceRaw("\nError in setting part-index");
            m_drawing.m_missingPart = FixedText(p + kLibraryName, kLibraryNameWidth);
            m_drawing.m_missingRef = CountedText(p + kRef, p[kRefLength], kRefCap);
            return kReadPartMissing;
        }
        const std::string& entryName = part->GetPartIndex()->GetName();
        if (m_libraries.IsPowerPartName(entryName)) {
            if (platform::trace::Enabled()) {
                platform::trace::TraceRaw("Add Power Part " +
                                          platform::text::Cp932ToUtf8(entryName) + "\n");
            }
            m_drawing.m_powerParts.push_back(std::move(part));
        } else {
            m_drawing.m_parts.push_back(std::move(part));
        }
        return kReadOk;
    }

    int NextSection() {
        const unsigned char* p;
        if (!m_in.Take(kHeader, p)) return kReadBadData;
        // Pages are stacked in 32-bit y; a stream with more sections than that holds (hundreds
        // of thousands, where the editor writes 30) is damaged.
        if (m_offset.y > std::numeric_limits<int>::max() - 2 * kPageHeight - 0x8000)
            return kReadBadData;
        m_offset.y += kPageHeight;
        return kReadOk;
    }

    CQarnData& m_drawing;
    CByteCursor m_in;
    const CLibraryTable& m_libraries;
    CPoint m_offset;  // of the current section
};

}  // namespace

int PageOf(int y) {
    if (y <= kPageHeight) return 1;
    return (y - 1) / kPageHeight + 1;
}

int PageY(int y) {
    return y - kPageHeight * (PageOf(y) - 1);
}

void CQarnData::DeleteAll() {
    m_missingPart.clear();
    m_missingRef.clear();
    m_juncs.clear();
    m_wires.clear();
    m_labels.clear();
    m_tags.clear();
    m_powerParts.clear();
    m_parts.clear();
    m_pinNodes.clear();
    m_buses.clear();
    m_entries.clear();
}

int ReadDrawingFile(const std::string& path, std::string& bytes) {
    // Far above any drawing of 30 pages; a larger file is not one.
    constexpr std::size_t kLimit = 256u << 20;
    if (auto read = platform::fs::ReadFile(path, kLimit)) {
        bytes = std::move(*read);
        return kReadOk;
    }
    namespace stdfs = std::filesystem;
    std::error_code error;
    const stdfs::file_status status = stdfs::status(path, error);
    if (error || !stdfs::exists(status)) return kReadCannotOpen;
    if (!stdfs::is_regular_file(status)) return kReadBadData;
    const std::uintmax_t size = stdfs::file_size(path, error);
    return !error && size > kLimit ? kReadBadData : kReadCannotOpen;
}

int CQarnData::ReadQX2(const std::string& path, const CLibraryTable& libraries) {
    DeleteAll();
    std::string bytes;
    if (const int read = ReadDrawingFile(path, bytes); read != kReadOk) return read;
    return ReadQX2Bytes(bytes, libraries);
}

int CQarnData::ReadQX2Bytes(std::string_view bytes, const CLibraryTable& libraries) {
    DeleteAll();
    return CDrwReader(*this, bytes, libraries).Read();
}

}  // namespace nettools
