// Record writers and readers of the drawing stream for the label (type 5), the tag (type 6) and
// the comment (type 16).
//
// Offsets count from the type byte (offset 0); values are little-endian, coordinates signed
// 16-bit drawing units relative to the stream's origin. The new layout carries the page in
// bits 4..11 of a 16-bit word, the old one in bits 4..7 of a byte. Bytes the layouts leave
// free are written as 0 so that the same drawing always gives the same file.
//
// Label and tag, new layout, 39 bytes:
//   0 type; 1..2 word: bits 0..1 tag frame kind, bit 3 label vertical, bits 4..11 page;
//   3..4 x; 5..6 y; 7 text length n (at most 30); 8..38 text area (n bytes, then 0).
// Old layout, 18 bytes: 0 type; 1 byte: bits 0..1 kind, bit 3 vertical, bits 4..7 page;
//   2..3 x; 4..5 y; 6 text length (at most 10 used); 7..17 text area.
// Comment, new layout, 15 + n bytes:
//   0 type; 1..2 page word; 3..4 x; 5..6 y; 7..10 free; 11..12 record length 15 + n;
//   13 style & 1; 14 text length L; 15.. text (n bytes, no terminator; L <= n).
// Old layout, 14 + n bytes: 0 type; 1 page byte; 2..3 x; 4..5 y; 6..9 free;
//   10..11 record length 14 + n; 12 style & 1; 13 text length L; 14.. text.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/editorglobals.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarnfile.h"
#include "drawing/qarnfont.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "drawing/recordbytes.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace {

constexpr int kLabelRecord = 5;
constexpr int kTagRecord = 6;
constexpr int kCommentRecord = 16;

// Label and tag texts: the text area's size in each layout and the most bytes taken from it.
constexpr std::size_t kNameAreaNew = 31;
constexpr std::size_t kNameMaxNew = 30;
constexpr std::size_t kNameAreaOld = 11;
constexpr std::size_t kNameMaxOld = 10;
constexpr std::size_t kNameRecordNew = 39;
constexpr std::size_t kNameRecordOld = 18;

// Comment: fixed part of the record before the text, in each layout.
constexpr int kCommentHeadNew = 15;
constexpr int kCommentHeadOld = 14;
// The text length L is one byte: a record claiming more text bytes than that is damaged.
constexpr int kCommentTextMax = 255;

// The new-layout record of a label or tag. `flags` goes into bits 0..3 of the word.
bool WriteNameRecord(CQarnFile& file, int type, int flags, int layer, CPoint p,
                     std::string_view text) {
    std::array<std::uint8_t, kNameRecordNew> rec{};
    const std::string_view kept = platform::text::CutToBytes(text, kNameMaxNew);
    rec[0] = static_cast<std::uint8_t>(type);
    PutInt16(&rec[1], ((layer & 0xFF) << 4) | (flags & 0x0F));
    PutInt16(&rec[3], p.x);
    PutInt16(&rec[5], p.y);
    rec[7] = static_cast<std::uint8_t>(kept.size());
    std::copy(kept.begin(), kept.end(), rec.begin() + 8);
    return file.Write(rec);
}

struct NameRecord {
    int flags = 0;  // bits 0..3 of the word or byte
    int layer = 0;
    int x = 0;
    int y = 0;
    std::string text;
};

// Reads the body of a label or tag record in the stream's layout. The text is taken up to its
// length byte, the layout's limit and the first 0 byte; a limit never splits a double-byte
// character.
bool ReadNameRecord(CQarnFile& file, NameRecord& out) {
    const bool isNew = file.IsNewLayout();
    std::array<std::uint8_t, kNameRecordNew> rec{};
    const std::size_t size = isNew ? kNameRecordNew : kNameRecordOld;
    if (!file.Read(std::span<std::uint8_t>(rec.data() + 1, size - 1))) return false;
    std::size_t lengthAt;
    std::size_t area;
    std::size_t limit;
    if (isNew) {
        const int word = GetUInt16(&rec[1]);
        out.flags = word & 0x0F;
        out.layer = (word & 0xFF0) >> 4;
        out.x = GetInt16(&rec[3]);
        out.y = GetInt16(&rec[5]);
        lengthAt = 7;
        area = kNameAreaNew;
        limit = kNameMaxNew;
    } else {
        out.flags = rec[1] & 0x0F;
        out.layer = (rec[1] & 0xF0) >> 4;
        out.x = GetInt16(&rec[2]);
        out.y = GetInt16(&rec[4]);
        lengthAt = 6;
        area = kNameAreaOld;
        limit = kNameMaxOld;
    }
    const std::size_t length = std::min<std::size_t>(rec[lengthAt], area);
    std::string_view text(reinterpret_cast<const char*>(&rec[lengthAt + 1]), length);
    text = text.substr(0, text.find('\0'));
    out.text = std::string(platform::text::CutToBytes(text, limit));
    return true;
}

}  // namespace

// --- Label --------------------------------------------------------------------------------------

bool CQarnLabel::WriteQX2(CQarnFile& file, const CPoint* origin) {
    if (file.InSideFilePass()) return true;  // only parts write in a side-file pass
    // A label without text is not kept.
    if (!IsValid()) return true;
    return WriteNameRecord(file, kLabelRecord, IsVertical() ? 0x08 : 0, m_nLayer,
                           ToStream(m_ptP1, origin), *m_strText);
}

bool CQarnLabel::ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) {
    if (recordType != kLabelRecord) return false;
    NameRecord rec;
    if (!ReadNameRecord(file, rec) || !file.NoteLayer(rec.layer)) return false;
    m_nStyle = (rec.flags & 0x08) ? 1 : 0;
    m_nStatus = 0;
    m_nLayer = rec.layer;
    m_ptP1 = FromStream(CPoint{rec.x, rec.y}, origin);
    m_strText = std::move(rec.text);
    return true;
}

// --- Tag ----------------------------------------------------------------------------------------

bool CQarnTag::WriteQX2(CQarnFile& file, const CPoint* origin) {
    if (file.InSideFilePass()) return true;  // only parts write in a side-file pass
    // A tag without text is kept, with length 0.
    return WriteNameRecord(file, kTagRecord, m_nStyle & 3, m_nLayer, ToStream(m_ptP1, origin),
                           m_strText ? std::string_view(*m_strText) : std::string_view());
}

bool CQarnTag::ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) {
    if (recordType != kTagRecord) return false;
    NameRecord rec;
    if (!ReadNameRecord(file, rec) || !file.NoteLayer(rec.layer)) return false;
    m_nStyle = rec.flags & 3;
    m_nStatus = 0;
    m_nLayer = rec.layer;
    m_ptP1 = FromStream(CPoint{rec.x, rec.y}, origin);
    m_strText = std::move(rec.text);
    return true;
}

// --- Comment ------------------------------------------------------------------------------------

bool CQarnComment::WriteQX2(CQarnFile& file, const CPoint* origin) {
    if (file.InSideFilePass()) return true;  // only parts write in a side-file pass
    if (!IsValid()) return true;
    const std::string_view kept = platform::text::CutToBytes(*m_strText, kMaxStoredBytes);
    const int n = static_cast<int>(kept.size());
    std::vector<std::uint8_t> rec(static_cast<std::size_t>(kCommentHeadNew + n), 0);
    const CPoint p = ToStream(m_ptP1, origin);
    rec[0] = kCommentRecord;
    PutInt16(&rec[1], (m_nLayer & 0xFF) << 4);
    PutInt16(&rec[3], p.x);
    PutInt16(&rec[5], p.y);
    PutInt16(&rec[11], kCommentHeadNew + n);
    rec[13] = static_cast<std::uint8_t>(m_nStyle & 1);
    rec[14] = static_cast<std::uint8_t>(n);
    std::copy(kept.begin(), kept.end(), rec.begin() + kCommentHeadNew);
    return file.Write(rec);
}

bool CQarnComment::ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) {
    if (recordType != kCommentRecord) return false;
    const bool isNew = file.IsNewLayout();
    const int head = isNew ? kCommentHeadNew : kCommentHeadOld;
    std::array<std::uint8_t, kCommentHeadNew> rec{};
    if (!file.Read(std::span<std::uint8_t>(rec.data() + 1, head - 1))) return false;
    int layer;
    int x;
    int y;
    int recordLength;
    int style;
    int textLength;
    if (isNew) {
        layer = (GetUInt16(&rec[1]) & 0xFF0) >> 4;
        x = GetInt16(&rec[3]);
        y = GetInt16(&rec[5]);
        recordLength = GetInt16(&rec[11]);
        style = rec[13] & 1;
        textLength = rec[14];
    } else {
        layer = (rec[1] & 0xF0) >> 4;
        x = GetInt16(&rec[2]);
        y = GetInt16(&rec[4]);
        recordLength = GetInt16(&rec[10]);
        style = rec[12] & 1;
        textLength = rec[13];
    }
    // The record length says how many text bytes follow; it must be one the text length byte
    // can describe, and cover that length.
    const int n = recordLength - head;
    if (n < 0 || n > kCommentTextMax || textLength > n) {
        platform::trace::TraceRaw("\n datasize error. CQarnComment::ReadQX2()");
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    if (!file.Read(bytes) || !file.NoteLayer(layer)) return false;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::size_t>(textLength));
    text = text.substr(0, text.find('\0'));

    m_nStyle = style;
    m_nStatus = 0;
    m_nLayer = layer;
    m_ptP1 = FromStream(CPoint{x, y}, origin);
    m_strText = std::string(text);
    m_bExtentValid = false;
    // A text that filled the file's limit may have lost part of its font suffix (older writers
    // let long texts run into it). Rather than let the comment change font silently, it takes
    // the current comment font. A double-byte character at the limit may have left one byte
    // less. The marker itself may have been cut too: a trailing "&" or "&!" goes with it. A
    // suffix that ends in its last ":" lost the whole face name.
    if (static_cast<int>(m_strText->size()) >= kMaxStoredBytes - 1 &&
        (!HasCompleteCommentFont(*m_strText) || platform::text::EndsWithChar(*m_strText, ':'))) {
        std::string_view visible = VisibleCommentText(*m_strText);
        if (visible.size() == m_strText->size()) {
            if (platform::text::EndsWithChar(visible, '!') && visible.size() >= 2 &&
                visible[visible.size() - 2] == '&')
                visible.remove_suffix(2);
            else if (platform::text::EndsWithChar(visible, '&'))
                visible.remove_suffix(1);
        }
        m_strText = MakeStoredText(visible);
    }
    return true;
}
