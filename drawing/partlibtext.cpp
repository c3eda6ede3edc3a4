// The editor's reader of ".LB3" text libraries.
//
// The file is a stream of comma-separated tokens. "+NAME" opens a block and "-NAME" closes
// it; "KEY:value" is a field; any other token is ignored. The editor reads the patterns
// ("+PTN" with "+BMP" rows and the "+VEC" footprint records that only the editor knows), the
// parts ("+COMP" with "+PIN") and the aliases ("+ALIAS"); other blocks are skipped to their
// closer. The end of the input inside a block keeps what was read so far, except inside a
// bitmap or inside a footprint record, where it fails the library. Damaged text (a broken
// escape) fails the library too.
#include "drawing/editorglobals.h"
#include "drawing/partlib.h"
#include "libstore/byteview.h"
#include "libstore/lb3limits.h"
#include "libstore/qx3reader.h"
#include "platform/fs/files.h"
#include "platform/fs/wholefile.h"
#include "platform/text/cp932.h"
#include "platform/text/leadingint.h"
#include "platform/trace/trace.h"

namespace {

using platform::text::LeadingInt;

constexpr std::string_view kHeader = "+QARN3_LIB_V.1.0";

// Widths of the eight tokens of one footprint record in a "+VEC" block. The part drawing
// reads "allpattern.vec" as records of fixed-length lines (each token, two blanks and a line
// feed), so one token of another width would shift every later record of every library.
constexpr std::size_t kVecWidths[8] = {2, 8, 3, 2, 3, 3, 3, 3};

}  // namespace

// One reading pass over a text library. Each block reader returns how its block ended.
class CPartLib::TextReader {
public:
    enum class End { Closed, Input, Failed };

    TextReader(CPartLib& lib, CQx3Reader& reader, platform::fs::CWholeFileWrite* vecFile)
        : m_Lib(lib), m_Reader(reader), m_pVecFile(vecFile) {}

    int Read() {
        if (Next() != Got::Token || m_strToken != kHeader) return 0;
        for (;;) {
            Got got = Next();
            if (got == Got::End) return 1;
            if (got == Got::Error) return 0;
            if (m_strToken.empty() || m_strToken[0] != '+') continue;
            End end;
            if (m_strToken == "+PTN")
                end = ReadPtn();
            else if (m_strToken == "+COMP")
                end = ReadComp();
            else if (m_strToken == "+ALIAS")
                end = ReadAlias();
            else
                end = Skip();
            if (end == End::Failed) return 0;
            if (end == End::Input) return 1;
        }
    }

private:
    enum class Got { Token, End, Error };

    Got Next() {
        int line = m_Reader.ReadToken(m_strToken);
        if (line > 0) return Got::Token;
        return line == CQx3Reader::kEnd ? Got::End : Got::Error;
    }

    bool IsOpener() const { return !m_strToken.empty() && m_strToken[0] == '+'; }
    bool IsCloser() const { return !m_strToken.empty() && m_strToken[0] == '-'; }

    // Skips the block just opened by m_strToken up to its closer.
    End Skip() {
        std::string closer = "-" + m_strToken.substr(1);
        for (;;) {
            Got got = Next();
            if (got != Got::Token) return End::Failed;
            if (m_strToken == closer) return End::Closed;
        }
    }

    End ReadPtn() {
        std::string name;
        long long x = 0, y = 0;
        // The size the bitmap was read with: an "X:" or "Y:" after "+BMP" does not change it,
        // so the size header always matches the rows behind it.
        long long bitmapX = 0, bitmapY = 0;
        PatternBitmap bitmap;
        for (;;) {
            Got got = Next();
            if (got == Got::Error) return End::Failed;
            if (got == Got::End) {
                if (!bitmap.empty()) Keep(name, bitmapX, bitmapY, std::move(bitmap));
                return End::Input;
            }
            if (IsOpener()) {
                End end;
                if (m_strToken == "+VEC") {
                    end = ReadVec();
                } else if (m_strToken == "+BMP" && x > 0 && y > 0 && !name.empty() &&
                           bitmap.empty()) {
                    end = ReadBmp(x, y, bitmap);
                    bitmapX = x;
                    bitmapY = y;
                } else {
                    end = Skip();
                }
                if (end != End::Closed) {
                    if (end == End::Input && !bitmap.empty())
                        Keep(name, bitmapX, bitmapY, std::move(bitmap));
                    return end;
                }
                continue;
            }
            if (IsCloser()) {
                if (m_strToken != "-PTN" || bitmap.empty()) return End::Failed;
                Keep(name, bitmapX, bitmapY, std::move(bitmap));
                return End::Closed;
            }
            std::string_view key, value;
            if (!SplitKeyField(m_strToken, key, value) || value.empty()) continue;
            if (key == "N")
                name = value;
            else if (key == "X")
                x = LeadingInt(value);
            else if (key == "Y")
                y = LeadingInt(value);
            // "V:" (footprint scale) is read by no one.
        }
    }

    // The pattern with its rows, and the drawing form: 16-bit width and height, then the rows.
    void Keep(const std::string& name, long long x, long long y, PatternBitmap rows) {
        auto pattern = std::make_unique<CLibPattern>();
        pattern->m_Data.m_strName = name;
        pattern->m_Data.m_nWidth = static_cast<int>(x);
        pattern->m_Data.m_nHeight = static_cast<int>(y);
        pattern->m_Drawing.assign(4, 0);
        PutInt16(&pattern->m_Drawing[0], static_cast<int>(x));
        PutInt16(&pattern->m_Drawing[2], static_cast<int>(y));
        pattern->m_Drawing.insert(pattern->m_Drawing.end(), rows.begin(), rows.end());
        pattern->m_Data.m_Bitmap = std::move(rows);
        m_Lib.m_Patterns.push_back(std::move(pattern));
    }

    // Rows of a pattern of x by y dots: two characters "@" to "O" per byte, high nibble first,
    // at most (x + 7) / 8 bytes a row; each row is stored padded to 16 bits.
    End ReadBmp(long long x, long long y, PatternBitmap& bitmap) {
        std::size_t width = static_cast<std::size_t>(x), height = static_cast<std::size_t>(y);
        std::size_t rowBytes = (width + 15) / 16 * 2, taken = (width + 7) / 8;
        if (x > kLb3MaxPatternSide || y > kLb3MaxPatternSide ||
            rowBytes * height > kLb3MaxPatternBytes ||
            m_nPatternBytes + rowBytes * height > kLb3MaxAllPatternBytes) {
            platform::trace::Trace("pattern too large", "CPartLib::ReadBmp()");
            return End::Failed;
        }
        m_nPatternBytes += rowBytes * height;
        PatternBitmap rows(rowBytes * height, 0);
        std::size_t row = 0;
        for (;;) {
            Got got = Next();
            if (got != Got::Token) return End::Failed;
            if (IsOpener()) {
                if (Skip() != End::Closed) return End::Failed;
                continue;
            }
            if (IsCloser()) {
                if (m_strToken != "-BMP") return End::Failed;
                bitmap = std::move(rows);
                return End::Closed;
            }
            if (row >= height) continue;
            unsigned char* out = &rows[row * rowBytes];
            for (std::size_t i = 0; i < taken && 2 * i + 1 < m_strToken.size(); ++i) {
                int hi = static_cast<unsigned char>(m_strToken[2 * i]) - 0x40;
                int lo = static_cast<unsigned char>(m_strToken[2 * i + 1]) - 0x40;
                out[i] = (hi >= 0 && hi < 16 && lo >= 0 && lo < 16)
                             ? static_cast<unsigned char>(hi * 16 + lo)
                             : 0;
            }
            ++row;
        }
    }

    // Footprint records: every token up to "-VEC" (or the end of the input) becomes one line
    // of "allpattern.vec". A block whose tokens do not make whole records of the fixed widths
    // fails the library rather than shift the records after it.
    End ReadVec() {
        g_bVectorPattern = true;
        std::vector<std::string> tokens;
        End end;
        for (;;) {
            Got got = Next();
            if (got == Got::Error) return End::Failed;
            if (got == Got::End) {
                end = End::Input;
                break;
            }
            if (m_strToken == "-VEC") {
                end = End::Closed;
                break;
            }
            tokens.push_back(m_strToken);
        }
        if (tokens.size() % 8 != 0) {
            platform::trace::Trace("footprint block is not whole records", "CPartLib::ReadVec()");
            return End::Failed;
        }
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].size() != kVecWidths[i % 8]) {
                platform::trace::Trace("footprint field of wrong width", "CPartLib::ReadVec()");
                return End::Failed;
            }
        }
        if (m_pVecFile) {
            // A failed write fails the whole file, which the load then leaves out and traces.
            for (const std::string& token : tokens)
                if (!m_pVecFile->Write(token + "  \n")) break;
        }
        return end;
    }

    End ReadComp() {
        auto part = std::make_unique<CPartData>();
        part->m_nX = part->m_nY = part->m_nBlock = 0;
        std::string name, patternName;
        End end = End::Closed;
        for (;;) {
            Got got = Next();
            if (got == Got::Error) return End::Failed;
            if (got == Got::End) {
                end = End::Input;
                break;
            }
            if (IsOpener()) {
                if (m_strToken == "+PIN") {
                    if (part->m_nX <= 0 || part->m_nY <= 0 || part->m_nBlock <= 0)
                        return End::Failed;
                    CPartPin pin;
                    End pinEnd = ReadPin(part->m_nBlock, pin);
                    if (pinEnd == End::Failed) return End::Failed;
                    part->m_Pins.push_back(std::move(pin));
                    if (pinEnd == End::Input) {
                        end = End::Input;
                        break;
                    }
                } else {
                    End skipped = Skip();
                    if (skipped != End::Closed) return End::Failed;
                }
                continue;
            }
            if (IsCloser()) {
                if (m_strToken != "-COMP" || name.empty() || part->m_nX <= 0 || part->m_nY <= 0 ||
                    part->m_nBlock <= 0)
                    return End::Failed;
                break;
            }
            std::string_view key, value;
            if (!SplitKeyField(m_strToken, key, value)) continue;
            if (key == "N") {
                name = value;
            } else if (key == "X" || key == "Y") {
                // A size beyond the format's bound would overflow the part geometry.
                const int v = LeadingInt(value);
                if (v < 0 || v > kLb3MaxBodySize) return End::Failed;
                (key == "X" ? part->m_nX : part->m_nY) = v;
            } else if (key == "B") {
                const int v = LeadingInt(value);
                if (part->m_nBlock != 0 || v < 0 || v > kLb3MaxBlocks) return End::Failed;
                part->m_nBlock = v;
            } else if (key == "R") {
                part->m_strPrefix = value;
            } else if (key == "P") {
                patternName = value;
            } else if (key == "D") {
                part->m_nHalfPitch = LeadingInt(value);
            }
        }
        // The pattern is the first one of this library read so far with that name.
        if (!patternName.empty()) {
            for (const auto& pattern : m_Lib.m_Patterns) {
                if (pattern->m_Data.m_strName == patternName) {
                    part->m_pPattern = pattern.get();
                    break;
                }
            }
        }
        part->m_nPinSides = part->ComputePinSides();
        m_Lib.m_Entries.push_back(std::make_unique<CPartIndex>(name, part.get()));
        m_Lib.m_Parts.push_back(std::move(part));
        return end;
    }

    // One pin for `blocks` blocks. The side letter is "L", "T", "R" or "B"; any other letter
    // puts the pin on the left.
    End ReadPin(int blocks, CPartPin& pin) {
        m_nNumberTexts += static_cast<std::size_t>(blocks);
        if (m_nNumberTexts > kLb3MaxNumberTexts) {
            platform::trace::Trace("too many pins", "CPartLib::ReadPin()");
            return End::Failed;
        }
        pin.SetBlock(blocks);
        std::uint32_t status = 0;
        bool hide = false;
        int nextBlock = 0;
        for (;;) {
            Got got = Next();
            if (got == Got::Error) return End::Failed;
            if (got == Got::End) {
                pin.SetStatus(status);
                return End::Input;
            }
            if (IsOpener()) {
                if (Skip() != End::Closed) return End::Failed;
                continue;
            }
            if (IsCloser()) {
                if (m_strToken != "-PIN") return End::Failed;
                pin.SetStatus(status);
                return End::Closed;
            }
            std::string_view key, value;
            if (!SplitKeyField(m_strToken, key, value) || value.empty()) continue;
            if (key == "N") {
                pin.SetName(value);
            } else if (key == "L") {
                std::size_t letter = std::string_view("LTRB").find(value[0]);
                std::uint32_t side = letter == std::string_view::npos ? 0 : letter;
                status = (status & ~kPinSideMask) | side << kPinSideShift;
                long long position = LeadingInt(value.substr(1));
                if (position >= 0 && position <= 255)
                    status = (status & ~kPinPositionMask) | static_cast<std::uint32_t>(position);
            } else if (key == "T") {
                for (std::size_t i = 0; i < value.size();
                     i += platform::text::CharLength(value, i)) {
                    char c = value[i];
                    if (c == 'C')
                        status |= kPinClock;
                    else if (c == 'N')
                        status |= kPinNegation;
                    else if (c == 'S')
                        status |= kPinShort;
                    else if (c == 'm')
                        hide = true;
                }
            } else if (key == "M") {
                if (nextBlock < blocks) pin.SetNum(nextBlock++, !hide, value);
            }
        }
    }

    // An alias: a further name for a part of this library.
    End ReadAlias() {
        std::string name, alias;
        End end;
        for (;;) {
            Got got = Next();
            if (got == Got::Error) return End::Failed;
            if (got == Got::End) {
                end = End::Input;
                break;
            }
            if (IsOpener()) {
                if (Skip() != End::Closed) return End::Failed;
                continue;
            }
            if (IsCloser()) {
                if (m_strToken != "-ALIAS" || name.empty() || alias.empty()) return End::Failed;
                end = End::Closed;
                break;
            }
            std::string_view key, value;
            if (!SplitKeyField(m_strToken, key, value) || value.empty()) continue;
            if (key == "N")
                name = value;
            else if (key == "A")
                alias = value;
        }
        if (!name.empty() && !alias.empty()) {
            if (CPartIndex* entry = m_Lib.FindEntry(name))
                m_Lib.m_Entries.push_back(std::make_unique<CPartIndex>(alias, entry->GetPart()));
        }
        return end;
    }

    CPartLib& m_Lib;
    CQx3Reader& m_Reader;
    platform::fs::CWholeFileWrite* m_pVecFile;  // "allpattern.vec" of the table's load, or null
    std::string m_strToken;
    std::size_t m_nPatternBytes = 0;  // bitmap bytes of the library so far
    std::size_t m_nNumberTexts = 0;   // pin-number slots of the library so far
};

int CPartLib::ReadLb3(const std::string& fsPath, platform::fs::CWholeFileWrite* vecFile) {
    auto bytes = platform::fs::ReadFile(fsPath, kLb3MaxFileBytes);
    if (!bytes) return 0;
    CQx3Reader reader;
    reader.AttachBytes(*bytes);
    int result = TextReader(*this, reader, vecFile).Read();
    if (reader.IsBroken()) platform::trace::Trace(reader.ErrorText(), "CPartLib::ReadLb3()");
    return result;
}
