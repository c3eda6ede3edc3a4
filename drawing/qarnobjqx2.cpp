// Record writers and readers of the drawing stream for the junction (type 0), the entry
// (type 1) and the line kinds: bus (2), wire (3), dashed line (4), solid graphic line (44).
//
// Offsets count from the type byte (offset 0); values are little-endian, coordinates signed
// 16-bit drawing units relative to the stream's origin. The new layout carries the page in
// bits 4..11 of a 16-bit word, the old one in bits 4..7 of a byte (old drawings know pages 0
// to 15 only). A page outside 0..29 is damage and fails the read.
//
// Junction and entry, new layout, 7 bytes: 0 type; 1..2 word (entry: bits 0..1 slant kind);
//   3..4 x; 5..6 y.  Old layout, 6 bytes: 0 type; 1 byte (same bits); 2..3 x; 4..5 y.
// Lines, new layout, 11 bytes: 0 type; 1..2 word; 3..4 x1; 5..6 y1; 7..8 x2; 9..10 y2.
//   Old layout, 10 bytes: 0 type; 1 byte; 2..3 x1; 4..5 y1; 6..7 x2; 8..9 y2.
//
// Every record is built in memory and written with one write. Nothing is written while a
// side-file pass of the object writer runs: only parts write then.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "drawing/editorglobals.h"
#include "drawing/qarnbus.h"
#include "drawing/qarndash.h"
#include "drawing/qarndash2.h"
#include "drawing/qarnentr.h"
#include "drawing/qarnfile.h"
#include "drawing/qarnjunc.h"
#include "drawing/qarnwire.h"
#include "drawing/recordbytes.h"

namespace {

constexpr int kJuncRecord = 0;
constexpr int kEntryRecord = 1;
constexpr int kBusRecord = 2;
constexpr int kWireRecord = 3;
constexpr int kDashRecord = 4;
constexpr int kDash2Record = 44;

constexpr std::size_t kPointRecordNew = 7;
constexpr std::size_t kPointRecordOld = 6;
constexpr std::size_t kLineRecordNew = 11;
constexpr std::size_t kLineRecordOld = 10;

// The point whose x and y are the two 16-bit fields at p.
CPoint PointAt(const std::uint8_t* p) {
    return CPoint{GetInt16(p), GetInt16(p + 2)};
}

// Bits 0..3 of the flags word, page in bits 4..11.
int FlagsWord(int layer, int low) {
    return ((layer & 0xFF) << 4) | (low & 0x0F);
}

// The first bytes every record of these kinds shares: the flags and the points.
struct CPointsBody {
    int low = 0;                           // bits 0..3 of the flags
    int layer = 0;                         // page
    const std::uint8_t* points = nullptr;  // x, y [, x2, y2] as int16
};

// Reads the body after the type byte in the stream's layout into rec (offset 1 on) and splits
// the flags. newSize and oldSize are the record sizes with the type byte.
template <std::size_t N>
bool ReadBody(CQarnFile& file, std::array<std::uint8_t, N>& rec, std::size_t newSize,
              std::size_t oldSize, CPointsBody& out) {
    const bool isNew = file.IsNewLayout();
    const std::size_t size = isNew ? newSize : oldSize;
    if (!file.Read(std::span<std::uint8_t>(rec.data() + 1, size - 1))) return false;
    if (isNew) {
        const int word = GetUInt16(&rec[1]);
        out.low = word & 0x0F;
        out.layer = (word & 0xFF0) >> 4;
        out.points = &rec[3];
    } else {
        out.low = rec[1] & 0x0F;
        out.layer = (rec[1] & 0xF0) >> 4;
        out.points = &rec[2];
    }
    return file.NoteLayer(out.layer);
}

bool WritePointRecord(CQarnFile& file, int type, int low, int layer, CPoint p,
                      const CPoint* origin) {
    if (file.InSideFilePass()) return true;  // only parts write in a side-file pass
    std::array<std::uint8_t, kPointRecordNew> rec{};
    const CPoint s = ToStream(p, origin);
    rec[0] = static_cast<std::uint8_t>(type);
    PutInt16(&rec[1], FlagsWord(layer, low));
    PutInt16(&rec[3], s.x);
    PutInt16(&rec[5], s.y);
    return file.Write(rec);
}

}  // namespace

// --- Junction -----------------------------------------------------------------------------------

bool CQarnJunc::WriteQX2(CQarnFile& file, const CPoint* origin) {
    return WritePointRecord(file, kJuncRecord, 0, m_nLayer, m_ptP1, origin);
}

bool CQarnJunc::ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) {
    if (recordType != kJuncRecord) return false;
    std::array<std::uint8_t, kPointRecordNew> rec{};
    CPointsBody body;
    if (!ReadBody(file, rec, kPointRecordNew, kPointRecordOld, body)) return false;
    m_nStyle = 0;
    m_nStatus = 0;
    m_nLayer = body.layer;
    m_ptP1 = FromStream(PointAt(body.points), origin);
    return true;
}

// --- Entry --------------------------------------------------------------------------------------

bool CQarnEntry::WriteQX2(CQarnFile& file, const CPoint* origin) {
    return WritePointRecord(file, kEntryRecord, m_nStyle & 3, m_nLayer, m_ptP1, origin);
}

bool CQarnEntry::ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) {
    if (recordType != kEntryRecord) return false;
    std::array<std::uint8_t, kPointRecordNew> rec{};
    CPointsBody body;
    if (!ReadBody(file, rec, kPointRecordNew, kPointRecordOld, body)) return false;
    m_nStyle = body.low & 3;
    m_nStatus = 0;
    m_nLayer = body.layer;
    m_ptP1 = FromStream(PointAt(body.points), origin);
    return true;
}

// --- Lines --------------------------------------------------------------------------------------

bool CQarnLine::WriteLineRecord(CQarnFile& file, int recordType, const CPoint* origin) const {
    if (file.InSideFilePass()) return true;  // only parts write in a side-file pass
    std::array<std::uint8_t, kLineRecordNew> rec{};
    const CPoint a = ToStream(m_ptP1, origin);
    const CPoint b = ToStream(m_ptP2, origin);
    rec[0] = static_cast<std::uint8_t>(recordType);
    PutInt16(&rec[1], FlagsWord(m_nLayer, 0));
    PutInt16(&rec[3], a.x);
    PutInt16(&rec[5], a.y);
    PutInt16(&rec[7], b.x);
    PutInt16(&rec[9], b.y);
    return file.Write(rec);
}

bool CQarnLine::ReadLineRecord(CQarnFile& file, int recordType, int expectedType,
                               const CPoint* origin) {
    if (recordType != expectedType) return false;
    std::array<std::uint8_t, kLineRecordNew> rec{};
    CPointsBody body;
    if (!ReadBody(file, rec, kLineRecordNew, kLineRecordOld, body)) return false;
    m_nStyle = 0;
    m_nStatus = 0;
    m_nLayer = body.layer;
    m_ptP1 = FromStream(PointAt(body.points), origin);
    m_ptP2 = FromStream(PointAt(body.points + 4), origin);
    // Horizontal lines run left to right, vertical ones top to bottom.
    if (m_ptP1.y == m_ptP2.y && m_ptP1.x > m_ptP2.x) std::swap(m_ptP1.x, m_ptP2.x);
    if (m_ptP1.x == m_ptP2.x && m_ptP1.y > m_ptP2.y) std::swap(m_ptP1.y, m_ptP2.y);
    return true;
}

bool CQarnWire::WriteQX2(CQarnFile& file, const CPoint* origin) {
    return WriteLineRecord(file, kWireRecord, origin);
}
bool CQarnWire::ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) {
    return ReadLineRecord(file, recordType, kWireRecord, origin);
}
bool CQarnBus::WriteQX2(CQarnFile& file, const CPoint* origin) {
    return WriteLineRecord(file, kBusRecord, origin);
}
bool CQarnBus::ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) {
    return ReadLineRecord(file, recordType, kBusRecord, origin);
}
bool CQarnDash::WriteQX2(CQarnFile& file, const CPoint* origin) {
    return WriteLineRecord(file, kDashRecord, origin);
}
bool CQarnDash::ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) {
    return ReadLineRecord(file, recordType, kDashRecord, origin);
}
bool CQarnDash2::WriteQX2(CQarnFile& file, const CPoint* origin) {
    return WriteLineRecord(file, kDash2Record, origin);
}
bool CQarnDash2::ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) {
    return ReadLineRecord(file, recordType, kDash2Record, origin);
}
