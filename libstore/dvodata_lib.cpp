// ".LIB" binary libraries. Little-endian throughout; 16-bit offsets, so every area stays small.
//
//   offset  size  header (54 bytes)
//     0      14   "LIB FOR QX000" 0x1A
//    14       2   0, 0
//    16       2   N, the number of names (signed)
//    18    6 x 4  offsets from the start of the file of: name table (54), part-offset table
//                 (54 + 4N), part records (54 + 6N), pattern table, pattern data, string pool
//    42      12   0
//   name table        N x 4: pool offset of each name (zero-terminated), in name-list order
//   part-offset table N x 2: offset of the name's part record in the part-record area; names
//                     with equal entries share one part, the first being its main name
//   part records      X, Y, B (bytes), 3 x 0, prefix pool offset, pattern index (0xFFFF none),
//                     count word (bits 0-11 pins; 15 left, 14 top, 13 right, 12 bottom side
//                     used), then per pin: pin word (bits 0-7 position, 8-9 side, 12 short,
//                     14 clock, 15 negation), name pool offset (0xFFFF none), B number words
//                     (bit 15 hidden, bits 10-14 letter - 0x40, bits 0-8 number)
//   pattern table     P x 3 offsets into the pattern data: full, half and fifth scale records
//   pattern names     P x 2: pool offsets
//   pattern data      records: width, height, rows of (width + 7) / 8 bytes without padding
//   string pool       zero-terminated texts, each stored once; pin names as length byte +
//                     bytes, "\c" (overlined c) stored as c | 0x80, each stored once
//
// The part records, the pattern data and the pool hold at most 64,000 bytes each and the file
// at most 65,534 bytes.
#include <unistd.h>

#include <map>
#include <set>

#include "libstore/byteview.h"
#include "libstore/dvodata.h"
#include "libstore/pinword.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/text/leadingint.h"
#include "platform/trace/trace.h"

namespace {

constexpr char kMagic[] = "LIB FOR QX000\x1A";  // 14 bytes
constexpr std::size_t kHeaderBytes = 54;
constexpr std::size_t kMaxArea = 64000;
constexpr std::size_t kMaxFile = 65534;
constexpr int kMaxRowBytes = 128;
constexpr std::size_t kMaxPatternRecord = 32000;
// Longest file the readers take: the header and 16-bit worth of data.
constexpr std::size_t kMaxReadFile = kHeaderBytes + 65535;

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The number word of one block's text ("D12", "HA3"; empty: number 0, shown).
unsigned EncodeNumber(const std::string& text) {
    if (text.empty()) return 0;
    unsigned word = text[0] == 'H' ? 0x8000u : 0u;
    std::string_view rest = std::string_view(text).substr(1);
    int number;
    if (!rest.empty() && IsAsciiLetter(rest[0])) {
        word |= static_cast<unsigned>((rest[0] & ~0x20) - 0x40) << 10;
        number = platform::text::LeadingInt(rest.substr(1));
    } else {
        number = platform::text::LeadingInt(rest);
    }
    return word | (static_cast<unsigned>(number) & 0x1FF);
}

// The number text of a number word, without its "D"/"H".
std::string DecodeNumber(unsigned word) {
    std::string text;
    unsigned letter = (word >> 10) & 0x1F;
    if (letter) text += static_cast<char>(0x40 + letter);
    return text + std::to_string(word & 0x1FF);
}

// A pin name in its stored form (without the length byte): "\c" becomes c | 0x80, a "\" at the
// end is dropped.
std::string EncodePinName(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\') {
            if (i + 1 < name.size()) out += static_cast<char>(name[++i] | 0x80);
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string DecodePinName(std::string_view stored) {
    std::string out;
    for (char c : stored) {
        if (static_cast<unsigned char>(c) & 0x80) {
            out += '\\';
            out += static_cast<char>(c & 0x7F);
        } else {
            out += c;
        }
    }
    return out;
}

std::string U(const std::string& cp932) {
    return platform::text::Cp932ToUtf8(cp932);
}

// What ".LIB" cannot hold of one named part, as a text for the user; empty when it fits.
std::string CheckPart(const CPartInfo& part) {
    auto range = [](const char* what, int v) {
        return std::string(what) + " " + std::to_string(v) + " は 0～255 の外です";
    };
    if (part.m_nX < 0 || part.m_nX > 255) return range("幅 X", part.m_nX);
    if (part.m_nY < 0 || part.m_nY > 255) return range("高さ Y", part.m_nY);
    if (part.m_nBlocks < 0 || part.m_nBlocks > 255) return range("ブロック数", part.m_nBlocks);
    if (part.m_nHalfPitch != 0) return "ハーフピッチは LIB 形式に保存されません";
    if (part.m_Pins.size() > 0xFFF)
        return "ピン数 " + std::to_string(part.m_Pins.size()) + " は 4095 を超えています";
    for (const auto& pin : part.m_Pins) {
        const std::string where = "ピン \"" + U(pin->m_strName) + "\" ";
        for (char c : pin->m_strName)
            if (static_cast<unsigned char>(c) >= 0x80 || c == '\0')
                return where + "の名前に半角英数字以外の文字があります";
        // An odd run of "\" at the end: the last one overlines nothing and would be lost.
        std::size_t backslashes = 0;
        for (auto i = pin->m_strName.size(); i > 0 && pin->m_strName[i - 1] == '\\'; --i)
            ++backslashes;
        if (backslashes % 2 == 1) return where + "の名前が \\ で終わっています";
        if (EncodePinName(pin->m_strName).size() >= 128) return where + "の名前が長すぎます";
        if (pin->m_nLTRB < 0 || pin->m_nLTRB > 3) return where + "の辺が不正です";
        if (pin->m_nPos < 0 || pin->m_nPos > 255) return where + range("の位置", pin->m_nPos);
        if (pin->m_nFlags & ~(CPinInfo::kShort | CPinInfo::kClock | CPinInfo::kNegation))
            return where + "の形状 " + std::to_string(pin->m_nFlags) + " は保存できません";
        for (std::size_t b = 0; b < pin->m_Numbers.size() && b < 255; ++b) {
            const std::string& text = pin->m_Numbers[b];
            std::string rest = text.empty() ? text : text.substr(1);
            if (rest.empty()) continue;  // a block without a number is stored as 0
            if (rest != DecodeNumber(EncodeNumber(text)))
                return where + "のブロック " + std::to_string(b + 1) + " の番号 \"" + U(rest) +
                       "\" は保存できません (英字 1 文字と 0～511 の数字だけが入ります)";
        }
    }
    return {};
}

class LibEncoder {
public:
    explicit LibEncoder(const CDvoData& d) : m_Data(d) {}
    // The file's bytes; on failure returns false with Error() and Detail() set.
    bool Encode(std::string& file);
    int Error() const { return m_nError; }
    const std::string& Detail() const { return m_strDetail; }

private:
    bool Fail(int error, std::string detail) {
        m_nError = error;
        m_strDetail = std::move(detail);
        return false;
    }
    bool Text(const std::string& text, unsigned* offset);
    bool PinName(const std::string& name, unsigned* offset);
    bool EncodePattern(const CPtnData& p);

    const CDvoData& m_Data;
    int m_nError = CDvoData::kLibOk;
    std::string m_strDetail;
    std::string m_Pool, m_PatTable, m_PatNames, m_PatData, m_Parts;
    std::map<std::string, unsigned> m_Texts, m_PinNames;
};

bool LibEncoder::Text(const std::string& text, unsigned* offset) {
    if (auto it = m_Texts.find(text); it != m_Texts.end()) {
        *offset = it->second;
        return true;
    }
    if (m_Pool.size() + text.size() + 1 > kMaxArea)
        return Fail(CDvoData::kLibTooLarge, "文字列が多すぎます");
    *offset = static_cast<unsigned>(m_Pool.size());
    m_Texts.emplace(text, *offset);
    m_Pool += text;
    m_Pool += '\0';
    return true;
}

bool LibEncoder::PinName(const std::string& name, unsigned* offset) {
    if (name.empty()) {
        *offset = 0xFFFF;
        return true;
    }
    if (auto it = m_PinNames.find(name); it != m_PinNames.end()) {
        *offset = it->second;
        return true;
    }
    std::string stored = EncodePinName(name);
    if (m_Pool.size() + stored.size() + 1 > kMaxArea)
        return Fail(CDvoData::kLibTooLarge, "文字列が多すぎます");
    *offset = static_cast<unsigned>(m_Pool.size());
    m_PinNames.emplace(name, *offset);
    m_Pool += static_cast<char>(stored.size() & 0xFF);
    m_Pool += stored;
    return true;
}

// One pattern at full, half and fifth scale. The smaller scales are made from the full-scale
// dots: a dot is set when any dot of its 2 x 2 (or 5 x 5) cell is set.
bool LibEncoder::EncodePattern(const CPtnData& p) {
    const std::string name = "パターン \"" + U(p.m_strName) + "\"";
    if (p.m_nWidth < 0 || p.m_nHeight < 0 || p.m_nWidth > 0xFFFF || p.m_nHeight > 0xFFFF)
        return Fail(CDvoData::kLibTooLarge, name + " が大きすぎます");
    const int w = p.m_nWidth, h = p.m_nHeight;
    const int rowBytes = (w + 7) / 8;
    if (rowBytes > kMaxRowBytes || 4 + static_cast<std::size_t>(rowBytes) * h > kMaxPatternRecord)
        return Fail(CDvoData::kLibTooLarge, name + " が大きすぎます");
    unsigned nameOffset;
    if (!Text(p.m_strName, &nameOffset)) return false;
    AppendUInt16(m_PatNames, nameOffset);
    for (int k : {1, 2, 5}) {
        const int ow = (w + k - 1) / k, oh = (h + k - 1) / k;
        const int oBytes = (ow + 7) / 8;
        std::string rec;
        AppendUInt16(rec, static_cast<unsigned>(ow));
        AppendUInt16(rec, static_cast<unsigned>(oh));
        if (ow > 0 && oh > 0) {
            std::string rows(static_cast<std::size_t>(oBytes) * oh, '\0');
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (p.GetDot(x, y))
                        rows[static_cast<std::size_t>(y / k) * oBytes + x / k / 8] |=
                            static_cast<char>(0x80 >> (x / k % 8));
            rec += rows;
        }
        if (m_PatData.size() + rec.size() > kMaxArea)
            return Fail(CDvoData::kLibTooLarge, "パターンが多すぎます");
        AppendUInt16(m_PatTable, static_cast<unsigned>(m_PatData.size()));
        m_PatData += rec;
    }
    return true;
}

bool LibEncoder::Encode(std::string& file) {
    const auto& names = m_Data.m_Names;
    // Parts that a name reaches must come back as they are; name each by its main name.
    std::map<const CPartInfo*, std::string> named;
    for (const auto& e : names) named.emplace(e->m_pPart, e->m_strName);
    for (const auto& e : names) {
        bool found = false;
        for (const auto& part : m_Data.m_Parts) found = found || part.get() == e->m_pPart;
        if (!found)
            return Fail(CDvoData::kLibInconsistent,
                        "名前 \"" + U(e->m_strName) + "\" の部品がありません");
        if (e->m_strName.find('\0') != std::string::npos)
            return Fail(CDvoData::kLibCannotHold,
                        "名前 \"" + U(e->m_strName) + "\" にゼロのバイトがあります");
    }
    for (const auto& part : m_Data.m_Parts) {
        auto it = named.find(part.get());
        if (it == named.end()) continue;
        std::string problem = CheckPart(*part);
        if (!problem.empty())
            return Fail(CDvoData::kLibCannotHold, "部品 \"" + U(it->second) + "\": " + problem);
    }

    for (const auto& p : m_Data.m_Patterns)
        if (!EncodePattern(*p)) return false;

    std::map<const CPartInfo*, unsigned> recordOffset;
    for (const auto& part : m_Data.m_Parts) {
        std::string rec;
        unsigned prefix;
        if (!Text(part->m_strPrefix, &prefix)) return false;
        unsigned pattern = 0xFFFF;
        if (part->m_pPattern) {
            std::size_t i = 0;
            while (i < m_Data.m_Patterns.size() && m_Data.m_Patterns[i].get() != part->m_pPattern)
                ++i;
            if (i == m_Data.m_Patterns.size())
                return Fail(CDvoData::kLibInconsistent, "部品のパターンがライブラリにありません");
            pattern = static_cast<unsigned>(i);
        }
        const unsigned blocks = static_cast<unsigned>(part->m_nBlocks) & 0xFF;
        rec += static_cast<char>(part->m_nX & 0xFF);
        rec += static_cast<char>(part->m_nY & 0xFF);
        rec += static_cast<char>(blocks);
        rec.append(3, '\0');
        AppendUInt16(rec, prefix);
        AppendUInt16(rec, pattern);
        unsigned count = static_cast<unsigned>(part->m_Pins.size()) & 0xFFF;
        static const unsigned kSideBit[4] = {0x8000, 0x4000, 0x2000, 0x1000};
        std::string pins;
        for (const auto& pin : part->m_Pins) {
            const unsigned side = static_cast<unsigned>(pin->m_nLTRB) & 3;
            count |= kSideBit[side];
            unsigned word = (static_cast<unsigned>(pin->m_nPos) & kLibPinPositionMask) |
                            side << kLibPinSideShift;
            if (pin->m_nFlags & CPinInfo::kShort) word |= kLibPinShort;
            if (pin->m_nFlags & CPinInfo::kClock) word |= kLibPinClock;
            if (pin->m_nFlags & CPinInfo::kNegation) word |= kLibPinNegation;
            unsigned nameOffset;
            if (!PinName(pin->m_strName, &nameOffset)) return false;
            AppendUInt16(pins, word);
            AppendUInt16(pins, nameOffset);
            for (unsigned b = 0; b < blocks; ++b)
                AppendUInt16(pins,
                             EncodeNumber(b < pin->m_Numbers.size() ? pin->m_Numbers[b] : ""));
        }
        AppendUInt16(rec, count);
        rec += pins;
        if (m_Parts.size() + rec.size() > kMaxArea)
            return Fail(CDvoData::kLibTooLarge, "部品が多すぎます");
        recordOffset[part.get()] = static_cast<unsigned>(m_Parts.size());
        m_Parts += rec;
    }

    std::string nameTable, partTable;
    for (const auto& e : names) {
        unsigned offset;
        if (!Text(e->m_strName, &offset)) return false;
        AppendUInt32(nameTable, offset);
        AppendUInt16(partTable, recordOffset[e->m_pPart]);
    }

    const std::size_t n = names.size();
    const std::size_t total = kHeaderBytes + nameTable.size() + partTable.size() + m_Parts.size() +
                              m_PatTable.size() + m_PatNames.size() + m_PatData.size() +
                              m_Pool.size();
    if (total > kMaxFile)
        return Fail(CDvoData::kLibTooLarge,
                    "ファイルが " + std::to_string(total) + " バイトになります");

    const unsigned long patTable = kHeaderBytes + 6 * n + m_Parts.size();
    const unsigned long patData = patTable + m_PatTable.size() + m_PatNames.size();
    file.assign(kMagic, 14);
    file.append(2, '\0');
    AppendUInt16(file, static_cast<unsigned>(n));
    AppendUInt32(file, kHeaderBytes);
    AppendUInt32(file, kHeaderBytes + 4 * n);
    AppendUInt32(file, kHeaderBytes + 6 * n);
    AppendUInt32(file, patTable);
    AppendUInt32(file, patData);
    AppendUInt32(file, patData + m_PatData.size());
    file.append(12, '\0');
    file += nameTable + partTable + m_Parts + m_PatTable + m_PatNames + m_PatData + m_Pool;
    return true;
}

}  // namespace

bool CDvoData::WriteQxLibrary(const std::string& path) {
    m_strLastError.clear();
    m_nLastWriteError = kLibOk;
    LibEncoder encoder(*this);
    std::string bytes;
    int error = kLibOk;
    std::string detail;
    if (!encoder.Encode(bytes)) {
        error = encoder.Error();
        detail = encoder.Detail();
    } else {
        // The old file is kept as ".$ib". It keeps its place under the old name as well until the
        // new file has replaced it whole.
        auto parts = platform::fs::SplitPath(path);
        const std::string backup = parts.folder + parts.name + ".$ib";
        platform::fs::RemoveFile(backup);
        if (platform::fs::Exists(path) && !platform::fs::IsFolder(path) &&
            ::link(path.c_str(), backup.c_str()) != 0)
            platform::fs::CopyFile(path, backup);
        if (!platform::fs::ReplaceFile(path, bytes)) error = kLibWriteFailed;
    }
    if (error == kLibOk) return true;
    m_nLastWriteError = error;
    if (!detail.empty()) platform::trace::Trace(detail, "CDvoData::WriteQxLibrary()");
    std::string message = LibWriteMessage(error);
    if (error == kLibCannotHold) message += "\n" + detail + "\nLB3 形式で保存してください。";
    return Fail(message);
}

bool CDvoData::ReadQxLibrary(const std::string& path) {
    m_strLastError.clear();
    if (!platform::fs::Exists(path) || platform::fs::IsFolder(path))
        return Fail("ファイルを開けません");
    RemoveAll();
    auto bytes = platform::fs::ReadFile(path, kMaxReadFile);
    if (!bytes) return Fail("ファイルを読めないか、LIB ファイルとして大きすぎます");
    if (bytes->empty()) return true;
    const CByteView f(*bytes);
    const std::string kDamaged = "LIB ファイルが壊れています";
    auto damaged = [&](const char* what) {
        RemoveAll();
        return Fail(kDamaged + " (" + what + ")");
    };
    if (f.Size() < kHeaderBytes || bytes->compare(0, 14, kMagic, 14) != 0)
        return Fail("LIB ファイルではありません");
    const int n = static_cast<std::int16_t>(f.U16(16));
    if (n < 0) return damaged("名前の数が負です");
    if (n == 0) return true;
    const unsigned long nameTable = f.U32(18), partTable = f.U32(22), partArea = f.U32(26),
                        patTable = f.U32(30), patData = f.U32(34), pool = f.U32(38);
    if (!f.Has(nameTable, 4ul * n) || !f.Has(partTable, 2ul * n) || !f.Has(partArea, 0) ||
        !f.Has(patTable, 0) || !f.Has(patData, 0) || !f.Has(pool, 0) || patData < patTable)
        return damaged("領域の位置");
    const std::size_t patterns = (patData - patTable) / 8;
    const std::size_t patNames = patTable + 6 * patterns;

    for (std::size_t i = 0; i < patterns; ++i) {
        const std::size_t rec = patData + f.U16(patTable + 6 * i);
        if (!f.Has(rec, 4)) return damaged("パターンの位置");
        const int w = static_cast<int>(f.U16(rec)), h = static_cast<int>(f.U16(rec + 2));
        const std::size_t rowBytes = static_cast<std::size_t>((w + 7) / 8);
        if (!f.Has(rec + 4, rowBytes * h)) return damaged("パターンの大きさ");
        auto p = std::make_unique<CPtnData>();
        if (!f.ZText(pool + f.U16(patNames + 2 * i), p->m_strName)) return damaged("パターン名");
        p->m_nWidth = w;
        p->m_nHeight = h;
        p->Allocate();
        for (int y = 0; y < h; ++y)
            for (std::size_t b = 0; b < rowBytes; ++b)
                p->m_Bitmap[static_cast<std::size_t>(y) * p->GetRowBytes() + b] =
                    static_cast<unsigned char>(f.U8(rec + 4 + y * rowBytes + b));
        m_Patterns.push_back(std::move(p));
    }

    for (int k = 0; k < n; ++k) {
        auto entry = std::make_unique<CNameEntry>();
        if (!f.ZText(pool + f.U32(nameTable + 4ul * k), entry->m_strName)) return damaged("名前");
        const unsigned offset = f.U16(partTable + 2ul * k);
        for (int j = 0; j < k && !entry->m_pPart; ++j)
            if (f.U16(partTable + 2ul * j) == offset) entry->m_pPart = m_Names[j]->m_pPart;
        if (!entry->m_pPart) {
            const std::size_t rec = partArea + offset;
            if (!f.Has(rec, 12)) return damaged("部品の位置");
            auto part = std::make_unique<CPartInfo>();
            part->m_nX = static_cast<int>(f.U8(rec));
            part->m_nY = static_cast<int>(f.U8(rec + 1));
            part->m_nBlocks = static_cast<int>(f.U8(rec + 2));
            if (!f.ZText(pool + f.U16(rec + 6), part->m_strPrefix)) return damaged("参照記号");
            const unsigned pattern = f.U16(rec + 8);
            if (pattern != 0xFFFF) {
                if (pattern >= m_Patterns.size()) {
                    // What was read before the unknown pattern stays.
                    platform::trace::TraceRaw("CDvoData::ReadQxLibrary() Invalid pos");
                    return Fail(kDamaged + " (パターン番号)");
                }
                part->m_pPattern = m_Patterns[pattern].get();
            }
            const std::size_t pins = f.U16(rec + 10) & 0xFFF;
            const std::size_t pinBytes = 4 + 2 * static_cast<std::size_t>(part->m_nBlocks);
            if (!f.Has(rec + 12, pins * pinBytes)) return damaged("ピンの数");
            for (std::size_t i = 0; i < pins; ++i) {
                const std::size_t at = rec + 12 + i * pinBytes;
                const unsigned word = f.U16(at);
                auto pin = std::make_unique<CPinInfo>();
                pin->m_nPos = static_cast<int>(word & kLibPinPositionMask);
                pin->m_nLTRB = static_cast<int>((word >> kLibPinSideShift) & 3);
                if (word & kLibPinShort) pin->m_nFlags |= CPinInfo::kShort;
                if (word & kLibPinClock) pin->m_nFlags |= CPinInfo::kClock;
                if (word & kLibPinNegation) pin->m_nFlags |= CPinInfo::kNegation;
                const unsigned nameOffset = f.U16(at + 2);
                if (nameOffset != 0xFFFF) {
                    const std::size_t s = pool + nameOffset;
                    if (!f.Has(s, 1)) return damaged("ピン名");
                    // A length byte of 128 or more stands for an empty name.
                    const unsigned length = f.U8(s);
                    if (length < 128) {
                        if (!f.Has(s + 1, length)) return damaged("ピン名");
                        pin->m_strName = DecodePinName(f.Bytes(s + 1, length));
                    }
                }
                for (int b = 0; b < part->m_nBlocks; ++b) {
                    const unsigned number = f.U16(at + 4 + 2 * b);
                    pin->m_Numbers.push_back((number & 0x8000 ? "H" : "D") + DecodeNumber(number));
                }
                part->m_Pins.push_back(std::move(pin));
            }
            entry->m_pPart = part.get();
            m_Parts.push_back(std::move(part));
        }
        m_Names.push_back(std::move(entry));
    }
    return true;
}
