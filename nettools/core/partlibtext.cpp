// The net tools' reader of ".LB3" text libraries.
//
// The file is a stream of records (comma-separated fields, see CQx3Reader). It must begin with
// "+QARN3_LIB_V.1.0". A record beginning with "+" opens a block that ends at the record that
// repeats its text with "-" in front; "+PTN", "+COMP" and "+ALIAS" are read, any other block is
// skipped. Inside a block, a record whose first ":" is neither its first nor its last character
// is a key record (key before the colon, value after it); keys are compared exactly. Damaged
// record text fails the library.
//
// A file cut off inside a "+COMP" or "+ALIAS" block (a library copied or saved only in part)
// keeps the parts before the cut, but the part that was being read is not made: its pins, blocks
// and sizes are not all there, and a part made from them would stand for what the library does not
// hold (a supply part without its supply pins is listed as a package; a package without its pins
// has no nets). A drawing that places it finds no such part and says so with its name.
#include "libstore/lb3limits.h"
#include "libstore/qx3reader.h"
#include "nettools/core/partlib.h"
#include "platform/text/leadingint.h"

namespace nettools {

using platform::text::LeadingInt;

class CLb3Reader {
public:
    CLb3Reader(CPartLib& lib, ECodeGeneration generation) : m_lib(lib), m_generation(generation) {}

    bool Read(const std::string& bytes) {
        m_in.AttachBytes(bytes);
        std::string record;
        if (Next(record) != kRecord || record != "+QARN3_LIB_V.1.0") return false;
        for (;;) {
            const int got = Next(record);
            if (got == kBroken) return false;
            if (got == kEnd) break;
            if (record.empty() || record[0] != '+') continue;
            bool ok;
            if (record == "+PTN") {
                ok = ReadPtn();
            } else if (record == "+COMP") {
                ok = ReadComp();
            } else if (record == "+ALIAS") {
                ok = ReadAlias();
            } else {
                ok = Skip(record);
            }
            if (!ok) return false;
        }
        return !m_in.IsBroken();
    }

private:
    enum { kRecord, kEnd, kBroken };

    int Next(std::string& record) {
        const int line = m_in.ReadToken(record);
        if (line > 0) return kRecord;
        return line == CQx3Reader::kEnd ? kEnd : kBroken;
    }

    // Skips a block opened by `opener` up to its end record; false when the file ends first.
    bool Skip(const std::string& opener) { return m_in.SkipTo("-" + opener.substr(1)) == 0; }

    static bool SplitKey(const std::string& record, std::string& key, std::string& value) {
        const std::size_t colon = record.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == record.size()) return false;
        key = record.substr(0, colon);
        value = record.substr(colon + 1);
        return true;
    }

    // A part's body size in grid units. A negative value fails the part, and so does one too
    // large for the drawing's arithmetic (kLb3MaxBodySize): a damaged library is refused with
    // its name rather than giving sizes that overflow.
    static bool BodySize(const std::string& value, int& size) {
        const int v = LeadingInt(value);
        if (v < 0 || v > kLb3MaxBodySize) return false;
        size = v;
        return true;
    }

    // "+PTN": keys N (appended to the name), X and Y; one "+BMP" of X by Y dots.
    bool ReadPtn() {
        std::string name;
        int x = 0, y = 0;
        bool bitmap = false;
        std::string record, key, value;
        for (;;) {
            const int got = Next(record);
            if (got == kBroken) return false;
            if (got == kEnd) break;
            if (record.empty()) continue;
            if (record[0] == '+') {
                if (record == "+BMP" && x > 0 && y > 0 && !name.empty() && !bitmap) {
                    if (!ReadBmp()) return false;
                    bitmap = true;
                } else if (!Skip(record)) {
                    return false;
                }
            } else if (record[0] == '-') {
                if (record == "-PTN" && bitmap) break;
                return false;
            } else if (SplitKey(record, key, value)) {
                if (key == "X") x = LeadingInt(value);
                if (key == "Y") y = LeadingInt(value);
                if (key == "N") name += value;
            }
        }
        m_lib.m_patternNames.push_back(name);
        return true;
    }

    // "+BMP": rows up to "-BMP". The tools draw nothing, so the rows are only read past.
    bool ReadBmp() {
        std::string record;
        for (;;) {
            if (Next(record) != kRecord) return false;
            if (record.empty()) continue;
            if (record[0] == '+') {
                if (!Skip(record)) return false;
            } else if (record[0] == '-') {
                return record == "-BMP";
            }
        }
    }

    // "+PIN": N name ("\" + character = the character with bit 7 set), L side letter and
    // position, T marks, M one number per block ("+" shown, "-" after an "m" hidden).
    bool ReadPin(int blocks, CPartPin& pin) {
        pin.m_numbers.assign(static_cast<std::size_t>(blocks), std::nullopt);
        bool hidden = false;
        std::size_t nextNumber = 0;
        std::string record, key, value;
        for (;;) {
            const int got = Next(record);
            if (got == kBroken) return false;
            if (got == kEnd) return true;
            if (record.empty()) continue;
            if (record[0] == '+') {
                if (!Skip(record)) return false;
            } else if (record[0] == '-') {
                return record == "-PIN";
            } else if (SplitKey(record, key, value)) {
                if (key == "N") {
                    pin.m_name = PinName(value);
                } else if (key == "L") {
                    int side = 0;
                    switch (value[0]) {
                        case 'T':
                            side = 1;
                            break;
                        case 'R':
                            side = 2;
                            break;
                        case 'B':
                            side = 3;
                            break;
                        default:
                            break;
                    }
                    const int position = LeadingInt(value.substr(1));
                    pin.m_status &= ~(kPinSideMask | 0xFFu);
                    pin.m_status |= static_cast<std::uint32_t>(side) << kPinSideShift;
                    if (position >= 0 && position <= 255)
                        pin.m_status |= static_cast<std::uint32_t>(position);
                } else if (key == "T") {
                    for (char c : value) {
                        if (c == 'C') pin.m_status |= kPinClock;
                        if (c == 'N') pin.m_status |= kPinNegation;
                        if (c == 'S') pin.m_status |= kPinShort;
                        if (c == 'm') hidden = true;
                    }
                } else if (key == "M") {
                    if (nextNumber < pin.m_numbers.size())
                        pin.m_numbers[nextNumber++] = (hidden ? "-" : "+") + value;
                }
            }
        }
    }

    static std::string PinName(const std::string& value) {
        std::string name;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(value[i]);
            if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < value.size()) {
                name += value.substr(i, 2);  // a double-byte character, never an escape
                ++i;
            } else if (c == '\\' && i + 1 < value.size()) {
                name += static_cast<char>(static_cast<unsigned char>(value[++i]) | 0x80);
            } else if (c != '\\') {
                name += value[i];
            }
        }
        return name;
    }

    // "+COMP": keys N, X, Y, B, R, P (and D in generation B); "+PIN" sub-blocks.
    bool ReadComp() {
        auto body = std::make_unique<CPartData>();
        std::string name, pattern;
        int x = 0, y = 0, b = 0;
        std::string record, key, value;
        for (;;) {
            const int got = Next(record);
            if (got == kBroken) return false;
            if (got == kEnd) return true;  // cut off: the part is not made, the rest stays
            if (record.empty()) continue;
            if (record[0] == '+') {
                if (record == "+PIN") {
                    if (x < 1 || y < 1 || b < 1) return false;
                    CPartPin pin;
                    if (!ReadPin(b, pin)) return false;
                    body->m_pins.push_back(std::move(pin));
                } else if (!Skip(record)) {
                    return false;
                }
            } else if (record[0] == '-') {
                if (record == "-COMP" && !name.empty() && x >= 1 && y >= 1 && b >= 1) break;
                return false;
            } else if (SplitKey(record, key, value)) {
                if (key == "N") {
                    name = value;
                } else if (key == "X") {
                    if (!BodySize(value, x)) return false;
                } else if (key == "Y") {
                    if (!BodySize(value, y)) return false;
                } else if (key == "B") {
                    if (b != 0) return false;
                    b = LeadingInt(value);
                    if (b < 0 || b > kLb3MaxBlocks) return false;
                } else if (key == "R") {
                    body->m_prefix = value;
                } else if (key == "P") {
                    pattern = value;
                } else if (key == "D" && m_generation == ECodeGeneration::B) {
                    body->m_halfPitch = LeadingInt(value);
                }
            }
        }
        if (!pattern.empty()) {
            for (std::size_t i = 0; i < m_lib.m_patternNames.size(); ++i) {
                if (m_lib.m_patternNames[i] == pattern) {
                    body->m_patternIndex = static_cast<int>(i);
                    break;
                }
            }
        }
        body->m_sizeX = x;
        body->m_sizeY = y;
        body->m_blocks = b;
        for (const CPartPin& pin : body->m_pins)
            body->m_sideMask |= 1 << ((pin.m_status & kPinSideMask) >> kPinSideShift);
        m_lib.m_entries.push_back(std::make_unique<CPartIndex>(name, body.get()));
        m_lib.m_bodies.push_back(std::move(body));
        return true;
    }

    // "+ALIAS": A the new name, N the name of an entry of this library whose body it shares.
    bool ReadAlias() {
        std::string alias, target;
        std::string record, key, value;
        for (;;) {
            const int got = Next(record);
            if (got == kBroken) return false;
            if (got == kEnd) return true;  // cut off, as a part is: its names may be cut too
            if (record.empty()) continue;
            if (record[0] == '+') {
                if (!Skip(record)) return false;
            } else if (record[0] == '-') {
                if (record == "-ALIAS" && !alias.empty() && !target.empty()) break;
                return false;
            } else if (SplitKey(record, key, value)) {
                if (key == "A") alias = value;
                if (key == "N") target = value;
            }
        }
        if (alias.empty() || target.empty()) return true;
        const CPartData* body = nullptr;
        for (const auto& entry : m_lib.m_entries) {
            if (entry->GetName() == target) {
                body = entry->GetBody();
                break;
            }
        }
        if (body) m_lib.m_entries.push_back(std::make_unique<CPartIndex>(alias, body));
        return true;
    }

    CPartLib& m_lib;
    ECodeGeneration m_generation;
    CQx3Reader m_in;
};

bool CPartLib::ReadLb3Bytes(const std::string& bytes, ECodeGeneration generation) {
    Clear();
    CLb3Reader reader(*this, generation);
    if (!reader.Read(bytes)) {
        Clear();
        return false;
    }
    return true;
}

}  // namespace nettools
