#include "nettools/core/qarndata.h"

#include <cstring>
#include <limits>

#include "libstore/byteview.h"
#include "nettools/core/librarytable.h"
#include "platform/fs/files.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace nettools {

namespace {

// Record body lengths after the type byte.
constexpr std::size_t kPointBody = 6;  // junction, entry
constexpr std::size_t kLineBody = 10;  // bus, wire, dashed lines
constexpr std::size_t kTextBody = 38;  // label, tag
constexpr std::size_t kCommentFixed = 14;
constexpr std::size_t kPartBody = 147;
constexpr std::size_t kHeader = 59;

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
    line->SetEnds(ReadPoint(p + 2, offset), ReadPoint(p + 6, offset));
    return line;
}

std::unique_ptr<CQarnPart> ReadPart(const unsigned char* p, CPoint offset,
                                    const CLibraryTable& libraries) {
    auto part = std::make_unique<CQarnPart>();
    const CPartIndex* index = libraries.FindPart(FixedText(p + 96, 51));
    if (!index) {
        part->m_status |= kPartIndexMissing;
        return part;
    }
    part->m_index = index;
    part->SetP1(ReadPoint(p + 2, offset));
    part->m_mirrored = (p[10] & 4) != 0;
    part->m_rotation = p[10] & 3;
    part->m_width = index->GetSizeX() * 10 + 1;
    part->m_height = index->GetSizeY() * 10 + 1;
    if (part->m_rotation == 1 || part->m_rotation == 3) std::swap(part->m_width, part->m_height);
    part->m_pinPitch =
        libraries.GetGeneration() == ECodeGeneration::B && index->IsHalfPitch() ? 5 : 10;
    part->m_name = CountedText(p + 21, p[20], 50);
    part->m_ref = CountedText(p + 76, p[75], 16);
    part->m_block = p[19];
    return part;
}

}  // namespace

int PageOf(int y) {
    if (y <= kPageHeight) return 1;
    return (y - 1) / kPageHeight + 1;
}

int PageY(int y) {
    return y - kPageHeight * (PageOf(y) - 1);
}

void CQarnData::DeleteAll() {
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

int CQarnData::ReadQX2(const std::string& path, const CLibraryTable& libraries) {
    DeleteAll();
    auto bytes = platform::fs::ReadFile(path);
    if (!bytes) return kReadCannotOpen;
    return ReadQX2Bytes(*bytes, libraries);
}

int CQarnData::ReadQX2Bytes(std::string_view bytes, const CLibraryTable& libraries) {
    using platform::trace::TraceRaw;
    DeleteAll();
    CPoint offset;
    CByteCursor in(bytes);
    const unsigned char* p;
    if (!in.Take(1 + kHeader, p)) return kReadBadData;
    static const char kTitle[] = "QX DATA FILE $0001\x1A";
    if (p[0] != 0x66 || FixedText(p + 2, kHeader - 1) != kTitle) return kReadBadData;

    while (!in.AtEnd()) {
        in.Take(1, p);
        const int type = p[0];
        switch (type) {
            case 0:
            case 1: {
                if (!in.Take(kPointBody, p)) return kReadBadData;
                if (type == 0) {
                    auto junc = std::make_unique<CQarnJunc>();
                    junc->SetP1(ReadPoint(p + 2, offset));
                    m_juncs.push_back(std::move(junc));
                } else {
                    auto entry = std::make_unique<CQarnEntry>();
                    entry->SetP1(ReadPoint(p + 2, offset));
                    entry->SetStyle(p[0] & 3);
                    m_entries.push_back(std::move(entry));
                }
                break;
            }
            case 2:
                if (!in.Take(kLineBody, p)) return kReadBadData;
                m_buses.push_back(ReadLine<CQarnBus>(p, offset));
                break;
            case 3:
                if (!in.Take(kLineBody, p)) return kReadBadData;
                m_wires.push_back(ReadLine<CQarnWire>(p, offset));
                break;
            case 4:
            case 44:  // dashed lines are read and dropped
                if (!in.Take(kLineBody, p)) return kReadBadData;
                break;
            case 5: {
                if (!in.Take(kTextBody, p)) return kReadBadData;
                auto label = std::make_unique<CQarnLabel>();
                label->SetP1(ReadPoint(p + 2, offset));
                label->SetStyle((p[0] & 8) ? 1 : 0);
                label->m_text = CountedText(p + 7, p[6], 30);
                m_labels.push_back(std::move(label));
                break;
            }
            case 6: {
                if (!in.Take(kTextBody, p)) return kReadBadData;
                auto tag = std::make_unique<CQarnTag>();
                tag->SetP1(ReadPoint(p + 2, offset));
                tag->m_text = CountedText(p + 7, p[6], 30);
                m_tags.push_back(std::move(tag));
                break;
            }
            case 16: {  // comments are read and dropped
                if (!in.Take(kCommentFixed, p)) return kReadBadData;
                const int rest = GetInt16(p + 10) - 15;
                if (static_cast<int>(p[13]) > rest) {
                    TraceRaw("\n datasize error. CQarnComment::ReadQX2()");
                    return kReadBadData;
                }
                if (!in.Take(static_cast<std::size_t>(rest), p)) return kReadBadData;
                break;
            }
            case 8: {
                if (!in.Take(kPartBody, p)) return kReadBadData;
                auto part = ReadPart(p, offset, libraries);
                if (part->m_status & kPartIndexMissing) {
                    TraceRaw("\nError in setting part-index");
                    return kReadPartMissing;
                }
                const std::string& entryName = part->GetPartIndex()->GetName();
                if (libraries.IsPowerPartName(entryName)) {
                    if (platform::trace::Enabled()) {
                        TraceRaw("Add Power Part " + platform::text::Cp932ToUtf8(entryName) + "\n");
                    }
                    m_powerParts.push_back(std::move(part));
                } else {
                    m_parts.push_back(std::move(part));
                }
                break;
            }
            case 0x66:
                if (!in.Take(kHeader, p)) return kReadBadData;
                // Pages are stacked in 32-bit y; a stream with more sections than that holds
                // (hundreds of thousands, where the editor writes 30) is damaged.
                if (offset.y > std::numeric_limits<int>::max() - 2 * kPageHeight - 0x8000)
                    return kReadBadData;
                offset.y += kPageHeight;
                break;
            default:
                TraceRaw("\nNot supported data type.(CQarnDoc::ReadQX2())");
                return kReadBadData;
        }
    }
    return kReadOk;
}

}  // namespace nettools
