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

#include <cerrno>
#include <map>
#include <set>

#include "libstore/byteview.h"
#include "libstore/dvodata.h"
#include "libstore/pinword.h"
#include "platform/fs/filemessages.h"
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
// The text area holds no more names and texts.
constexpr const char* kTooManyTexts = "文字列が多すぎます";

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
    // The steps of Encode, in calling order.
    bool CheckNames();
    bool EncodePart(const CPartInfo& part);
    bool Assemble(const std::string& nameTable, const std::string& partTable, std::string& file);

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
        return Fail(CDvoData::kLibTooLarge, kTooManyTexts);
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
        return Fail(CDvoData::kLibTooLarge, kTooManyTexts);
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
    if (!CheckNames()) return false;
    for (const auto& p : m_Data.m_Patterns)
        if (!EncodePattern(*p)) return false;
    std::map<const CPartInfo*, unsigned> recordOffset;
    for (const auto& part : m_Data.m_Parts) {
        recordOffset[part.get()] = static_cast<unsigned>(m_Parts.size());
        if (!EncodePart(*part)) return false;
    }
    std::string nameTable, partTable;
    for (const auto& e : m_Data.m_Names) {
        unsigned offset;
        if (!Text(e->m_strName, &offset)) return false;
        AppendUInt32(nameTable, offset);
        AppendUInt16(partTable, recordOffset[e->m_pPart]);
    }
    return Assemble(nameTable, partTable, file);
}

// Every name reaches a part of the library and can be stored, and every named part fits the
// format (CheckPart); a part is named by its main name in the messages.
bool LibEncoder::CheckNames() {
    const auto& names = m_Data.m_Names;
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
    return true;
}

// One part record appended to the part area: X, Y, B, three zeros, prefix, pattern index, count
// word, then per pin its pin word, name and one number word per block.
bool LibEncoder::EncodePart(const CPartInfo& part) {
    std::string rec;
    unsigned prefix;
    if (!Text(part.m_strPrefix, &prefix)) return false;
    unsigned pattern = 0xFFFF;
    if (part.m_pPattern) {
        std::size_t i = 0;
        while (i < m_Data.m_Patterns.size() && m_Data.m_Patterns[i].get() != part.m_pPattern) ++i;
        if (i == m_Data.m_Patterns.size())
            return Fail(CDvoData::kLibInconsistent, "部品のパターンがライブラリにありません");
        pattern = static_cast<unsigned>(i);
    }
    const unsigned blocks = static_cast<unsigned>(part.m_nBlocks) & 0xFF;
    rec += static_cast<char>(part.m_nX & 0xFF);
    rec += static_cast<char>(part.m_nY & 0xFF);
    rec += static_cast<char>(blocks);
    rec.append(3, '\0');
    AppendUInt16(rec, prefix);
    AppendUInt16(rec, pattern);
    unsigned count = static_cast<unsigned>(part.m_Pins.size()) & kLibPinCountMask;
    std::string pins;
    for (const auto& pin : part.m_Pins) {
        const unsigned side = static_cast<unsigned>(pin->m_nLTRB) & 3;
        count |= LibSideBit(static_cast<int>(side));
        unsigned word =
            (static_cast<unsigned>(pin->m_nPos) & kLibPinPositionMask) | side << kLibPinSideShift;
        if (pin->m_nFlags & CPinInfo::kShort) word |= kLibPinShort;
        if (pin->m_nFlags & CPinInfo::kClock) word |= kLibPinClock;
        if (pin->m_nFlags & CPinInfo::kNegation) word |= kLibPinNegation;
        unsigned nameOffset;
        if (!PinName(pin->m_strName, &nameOffset)) return false;
        AppendUInt16(pins, word);
        AppendUInt16(pins, nameOffset);
        for (unsigned b = 0; b < blocks; ++b)
            AppendUInt16(pins, EncodeNumber(b < pin->m_Numbers.size() ? pin->m_Numbers[b] : ""));
    }
    AppendUInt16(rec, count);
    rec += pins;
    if (m_Parts.size() + rec.size() > kMaxArea)
        return Fail(CDvoData::kLibTooLarge, "部品が多すぎます");
    m_Parts += rec;
    return true;
}

// The header (area offsets from the start of the file), then the areas in file order.
bool LibEncoder::Assemble(const std::string& nameTable, const std::string& partTable,
                          std::string& file) {
    const std::size_t n = m_Data.m_Names.size();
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

// Reads the areas of a ".LIB" image, whose magic the caller has checked, into an empty library.
// Every offset and count is checked against the image before it is used.
class LibDecoder {
public:
    enum class Result {
        Ok,
        Damaged,         // Damage() says where; the caller empties the library
        UnknownPattern,  // a part names a pattern the library lacks; what was read stays
    };

    LibDecoder(CDvoData& data, std::string_view bytes) : m_Data(data), m_Image(bytes) {}

    Result Decode() {
        const int n = static_cast<std::int16_t>(m_Image.U16(16));
        if (n < 0) return Damaged("名前の数が負です");
        if (n == 0) return Result::Ok;
        if (!ReadAreas(static_cast<std::size_t>(n))) return Damaged("領域の位置");
        if (const Result r = ReadPatterns(); r != Result::Ok) return r;
        for (int k = 0; k < n; ++k)
            if (const Result r = ReadName(static_cast<std::size_t>(k)); r != Result::Ok) return r;
        return Result::Ok;
    }
    const char* Damage() const { return m_pszDamage; }

private:
    Result Damaged(const char* what) {
        m_pszDamage = what;
        return Result::Damaged;
    }

    // Header bytes 18-41: the six area offsets from the start of the file.
    bool ReadAreas(std::size_t n) {
        m_nNameTable = m_Image.U32(18);
        m_nPartTable = m_Image.U32(22);
        m_nPartArea = m_Image.U32(26);
        m_nPatTable = m_Image.U32(30);
        m_nPatData = m_Image.U32(34);
        m_nPool = m_Image.U32(38);
        return m_Image.Has(m_nNameTable, 4 * n) && m_Image.Has(m_nPartTable, 2 * n) &&
               m_Image.Has(m_nPartArea, 0) && m_Image.Has(m_nPatTable, 0) &&
               m_Image.Has(m_nPatData, 0) && m_Image.Has(m_nPool, 0) && m_nPatData >= m_nPatTable;
    }

    // The full-scale record of every pattern (three offsets a pattern in the pattern table),
    // named by the pattern-name table behind it.
    Result ReadPatterns() {
        const std::size_t patterns = (m_nPatData - m_nPatTable) / 8;
        const std::size_t patNames = m_nPatTable + 6 * patterns;
        for (std::size_t i = 0; i < patterns; ++i) {
            const std::size_t rec = m_nPatData + m_Image.U16(m_nPatTable + 6 * i);
            if (!m_Image.Has(rec, 4)) return Damaged("パターンの位置");
            const int w = m_Image.U16(rec), h = m_Image.U16(rec + 2);
            const std::size_t rowBytes = static_cast<std::size_t>((w + 7) / 8);
            if (!m_Image.Has(rec + 4, rowBytes * h)) return Damaged("パターンの大きさ");
            auto p = std::make_unique<CPtnData>();
            if (!m_Image.ZText(m_nPool + m_Image.U16(patNames + 2 * i), p->m_strName))
                return Damaged("パターン名");
            p->m_nWidth = w;
            p->m_nHeight = h;
            p->Allocate();
            for (int y = 0; y < h; ++y)
                for (std::size_t b = 0; b < rowBytes; ++b)
                    p->m_Bitmap[static_cast<std::size_t>(y) * p->GetRowBytes() + b] =
                        m_Image.U8(rec + 4 + y * rowBytes + b);
            m_Data.m_Patterns.push_back(std::move(p));
        }
        return Result::Ok;
    }

    // Name k; its part is the one of an earlier name with the same part offset, else read
    // from its record.
    Result ReadName(std::size_t k) {
        auto entry = std::make_unique<CNameEntry>();
        if (!m_Image.ZText(m_nPool + m_Image.U32(m_nNameTable + 4 * k), entry->m_strName))
            return Damaged("名前");
        const unsigned offset = m_Image.U16(m_nPartTable + 2 * k);
        for (std::size_t j = 0; j < k && !entry->m_pPart; ++j)
            if (m_Image.U16(m_nPartTable + 2 * j) == offset)
                entry->m_pPart = m_Data.m_Names[j]->m_pPart;
        if (!entry->m_pPart) {
            auto part = std::make_unique<CPartInfo>();
            if (const Result r = ReadPart(m_nPartArea + offset, *part); r != Result::Ok) return r;
            entry->m_pPart = part.get();
            m_Data.m_Parts.push_back(std::move(part));
        }
        m_Data.m_Names.push_back(std::move(entry));
        return Result::Ok;
    }

    // A part record: X, Y, B, 3 bytes, prefix, pattern index, count word, then the pins.
    Result ReadPart(std::size_t rec, CPartInfo& part) {
        if (!m_Image.Has(rec, 12)) return Damaged("部品の位置");
        part.m_nX = m_Image.U8(rec);
        part.m_nY = m_Image.U8(rec + 1);
        part.m_nBlocks = m_Image.U8(rec + 2);
        if (!m_Image.ZText(m_nPool + m_Image.U16(rec + 6), part.m_strPrefix))
            return Damaged("参照記号");
        const unsigned pattern = m_Image.U16(rec + 8);
        if (pattern != 0xFFFF) {
            if (pattern >= m_Data.m_Patterns.size()) return Result::UnknownPattern;
            part.m_pPattern = m_Data.m_Patterns[pattern].get();
        }
        const std::size_t pins = m_Image.U16(rec + 10) & kLibPinCountMask;
        const std::size_t pinBytes = 4 + 2 * static_cast<std::size_t>(part.m_nBlocks);
        if (!m_Image.Has(rec + 12, pins * pinBytes)) return Damaged("ピンの数");
        for (std::size_t i = 0; i < pins; ++i) {
            auto pin = std::make_unique<CPinInfo>();
            if (!ReadPin(rec + 12 + i * pinBytes, part.m_nBlocks, *pin)) return Damaged("ピン名");
            part.m_Pins.push_back(std::move(pin));
        }
        return Result::Ok;
    }

    // A pin: pin word, name (pool offset of a length byte and the bytes, 0xFFFF for none; a
    // length byte of 128 or more stands for an empty name), one number word per block. False
    // when the name does not lie inside the image.
    bool ReadPin(std::size_t at, int blocks, CPinInfo& pin) {
        const unsigned word = m_Image.U16(at);
        pin.m_nPos = static_cast<int>(word & kLibPinPositionMask);
        pin.m_nLTRB = static_cast<int>((word >> kLibPinSideShift) & 3);
        if (word & kLibPinShort) pin.m_nFlags |= CPinInfo::kShort;
        if (word & kLibPinClock) pin.m_nFlags |= CPinInfo::kClock;
        if (word & kLibPinNegation) pin.m_nFlags |= CPinInfo::kNegation;
        const unsigned nameOffset = m_Image.U16(at + 2);
        if (nameOffset != 0xFFFF) {
            const std::size_t s = m_nPool + nameOffset;
            if (!m_Image.Has(s, 1)) return false;
            const unsigned length = m_Image.U8(s);
            if (length < 128) {
                if (!m_Image.Has(s + 1, length)) return false;
                pin.m_strName = DecodePinName(m_Image.Bytes(s + 1, length));
            }
        }
        for (int b = 0; b < blocks; ++b) {
            const unsigned number = m_Image.U16(at + 4 + 2 * static_cast<std::size_t>(b));
            pin.m_Numbers.push_back((number & 0x8000 ? "H" : "D") + DecodeNumber(number));
        }
        return true;
    }

    CDvoData& m_Data;
    const CByteView m_Image;
    const char* m_pszDamage = "";
    std::size_t m_nNameTable = 0, m_nPartTable = 0, m_nPartArea = 0, m_nPatTable = 0,
                m_nPatData = 0, m_nPool = 0;
};

}  // namespace

bool CDvoData::WriteQxLibrary(const std::string& path, platform::fs::EWriteName name) {
    m_strLastError.clear();
    m_nLastWriteError = kLibOk;
    LibEncoder encoder(*this);
    std::string bytes;
    int error = kLibOk;
    int writeErrno = 0;  // why the file could not be written
    std::string detail;
    if (!encoder.Encode(bytes)) {
        error = encoder.Error();
        detail = encoder.Detail();
    } else {
        // The file the write replaces: the name, or where its links lead. A write that would be
        // refused there changes nothing, not even the ".$ib" beside it.
        const platform::fs::CWriteTarget target = platform::fs::FindWriteTarget(path, name);
        if (target.fault != platform::fs::ETargetFault::None) {
            error = kLibWriteFailed;
        } else {
            // The old file is kept as ".$ib" beside it. It keeps its place under the old name as
            // well until the new file has replaced it whole.
            auto parts = platform::fs::SplitPath(target.path);
            const std::string backup = parts.folder + parts.name + ".$ib";
            platform::fs::RemoveFile(backup);
            // Where no link can be made, a copy; a copy that fails is left out without a word
            // (the library itself is still written whole or not at all, and its old file stays
            // until then).
            if (platform::fs::Exists(target.path) &&
                ::link(target.path.c_str(), backup.c_str()) != 0)
                (void)platform::fs::CopyFile(target.path, backup);
            if (!platform::fs::ReplaceFile(path, bytes, name)) {
                error = kLibWriteFailed;
                writeErrno = errno;
            }
        }
    }
    if (error == kLibOk) return true;
    m_nLastWriteError = error;
    if (!detail.empty()) platform::trace::Trace(detail, "CDvoData::WriteQxLibrary()");
    // A write that failed where the fault lies not in the file says why (a full disk).
    std::string message = platform::fs::WithWriteErrorReason(LibWriteMessage(error), writeErrno);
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
    if (bytes->size() < kHeaderBytes || bytes->compare(0, 14, kMagic, 14) != 0)
        return Fail("LIB ファイルではありません");
    const std::string kDamaged = "LIB ファイルが壊れています";
    LibDecoder decoder(*this, *bytes);
    switch (decoder.Decode()) {
        case LibDecoder::Result::Ok:
            return true;
        case LibDecoder::Result::UnknownPattern:
            // What was read before the unknown pattern stays.
            platform::trace::TraceRaw("CDvoData::ReadQxLibrary() Invalid pos");
            return Fail(kDamaged + " (パターン番号)");
        case LibDecoder::Result::Damaged:
            break;
    }
    RemoveAll();
    return Fail(kDamaged + " (" + decoder.Damage() + ")");
}
