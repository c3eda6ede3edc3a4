// ".LB3" text libraries: records of CQx3Reader/CQx3Writer fields in blocks.
//
//   +QARN3_LIB_V.1.0
//   +PTN,N:name,X:width,Y:height      patterns first, in list order
//   +BMP / one row per line / -BMP    a row byte is two characters "@"+high nibble, "@"+low
//   -PTN
//   +COMP,N:name                      one per main name, in name-list order
//   D:half pitch,X:,Y:,B:blocks
//   R:prefix
//   P:pattern name                    only with a pattern
//   +PIN,N:,L:side+position,T:marks,M:number...,-PIN
//   -COMP
//   +ALIAS,A:alias,N:main name,-ALIAS for each further name of a part, in name-list order
//   -QARN3_LIB_V.1.0
//
// The file is CP932 with CR LF line ends; readers accept LF too and do not care how the tokens
// are spread over lines. Keys are compared exactly. Unknown keys and blocks are skipped.
#include <cerrno>

#include "libstore/dvodata.h"
#include "libstore/lb3limits.h"
#include "libstore/qx3reader.h"
#include "libstore/qx3writer.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/text/cp932.h"
#include "platform/text/leadingint.h"

namespace {

constexpr const char* kHeader = "+QARN3_LIB_V.1.0";
constexpr const char* kTrailer = "-QARN3_LIB_V.1.0";

constexpr const char* kPatternTooLarge = "パターンが大きすぎます";

using platform::text::IsHeldAtLimit;
using platform::text::LeadingInt;

enum class Kind { Opener, Closer, Field, Other };

struct Token {
    std::string text;
    int line = 0;
    Kind kind = Kind::Other;
    std::string key;
    std::string value;
};

class Lb3Reader {
public:
    Lb3Reader(CDvoData& data, std::string_view bytes) : m_Data(data) {
        m_Reader.AttachBytes(bytes);
    }

    bool Read();
    const std::string& Error() const { return m_strError; }

private:
    // Next token: 1 read, 0 end of the input, -1 damaged input.
    int Next(Token& t);
    bool Fail(int line, const std::string& what);
    bool FailEnd(const char* block);
    bool FailClosedBy(const char* opener, const Token& closer);
    bool Skip(const Token& opener);
    bool ReadPtn(int line);
    bool ReadBmp(int width, int height, std::vector<unsigned char>& bitmap);
    bool ReadComp(int line);
    bool ReadPin(int blocks, CPinInfo& pin);
    bool ReadAlias(int line);

    CDvoData& m_Data;
    CQx3Reader m_Reader;
    std::string m_strError;
    std::size_t m_nPatternBytes = 0;
    std::size_t m_nNumberTexts = 0;
};

int Lb3Reader::Next(Token& t) {
    int r = m_Reader.ReadToken(t.text);
    if (r == CQx3Reader::kBroken) {
        m_strError = m_Reader.ErrorText();
        return -1;
    }
    if (r < 0) return 0;
    t.line = r;
    t.key.clear();
    t.value.clear();
    if (!t.text.empty() && t.text[0] == '+') {
        t.kind = Kind::Opener;
    } else if (!t.text.empty() && t.text[0] == '-') {
        t.kind = Kind::Closer;
    } else if (std::size_t colon = t.text.find(':'); colon != std::string::npos) {
        t.kind = Kind::Field;
        t.key = t.text.substr(0, colon);
        t.value = t.text.substr(colon + 1);
    } else {
        t.kind = Kind::Other;
    }
    return 1;
}

bool Lb3Reader::Fail(int line, const std::string& what) {
    m_strError = CQx3Reader::LineError(line, what);
    return false;
}

// A block closed by another block's closer.
bool Lb3Reader::FailClosedBy(const char* opener, const Token& closer) {
    return Fail(closer.line, std::string(opener) + " が " +
                                 platform::text::Cp932ToUtf8(closer.text) + " で閉じられています");
}

// The file ends inside a block: the library is cut short, which is a failed read.
bool Lb3Reader::FailEnd(const char* block) {
    m_strError = std::string("ファイルが ") + block + " ブロックの途中で終わっています";
    return false;
}

// Skips an unknown block up to the closer of the same name.
bool Lb3Reader::Skip(const Token& opener) {
    std::string closer = "-" + opener.text.substr(1);
    int r = m_Reader.SkipTo(closer);
    if (r == 0) return true;
    if (r == CQx3Reader::kBroken) {
        m_strError = m_Reader.ErrorText();
        return false;
    }
    return Fail(opener.line, platform::text::Cp932ToUtf8(opener.text) + " を閉じる " +
                                 platform::text::Cp932ToUtf8(closer) + " がありません");
}

bool Lb3Reader::Read() {
    Token t;
    int r = Next(t);
    if (r < 0) return false;
    if (r == 0 || t.text != kHeader)
        return Fail(r == 0 ? 1 : t.line, "ライブラリの見出しがありません");
    for (;;) {
        r = Next(t);
        if (r < 0) return false;
        if (r == 0) return true;  // the trailer is not required
        if (t.kind != Kind::Opener) continue;
        bool ok = t.text == "+PTN"     ? ReadPtn(t.line)
                  : t.text == "+COMP"  ? ReadComp(t.line)
                  : t.text == "+ALIAS" ? ReadAlias(t.line)
                                       : Skip(t);
        if (!ok) return false;
    }
}

bool Lb3Reader::ReadPtn(int line) {
    std::string name;
    int width = 0, height = 0;
    // The size the bitmap was read with: an "X:" or "Y:" after "+BMP" does not change it, so
    // the bitmap always holds the rows its size asks for.
    int bitmapWidth = 0, bitmapHeight = 0;
    std::vector<unsigned char> bitmap;
    bool haveBitmap = false;
    Token t;
    for (;;) {
        int r = Next(t);
        if (r < 0) return false;
        if (r == 0) return FailEnd("+PTN");
        switch (t.kind) {
            case Kind::Opener:
                if (t.text == "+BMP" && width > 0 && height > 0 && !name.empty() && !haveBitmap) {
                    if (width > kLb3MaxPatternSide || height > kLb3MaxPatternSide)
                        return Fail(t.line, kPatternTooLarge);
                    std::size_t bytes =
                        static_cast<std::size_t>(CPtnData::RowBytes(width)) * height;
                    if (bytes > kLb3MaxPatternBytes ||
                        m_nPatternBytes + bytes > kLb3MaxAllPatternBytes)
                        return Fail(t.line, kPatternTooLarge);
                    m_nPatternBytes += bytes;
                    if (!ReadBmp(width, height, bitmap)) return false;
                    haveBitmap = true;
                    bitmapWidth = width;
                    bitmapHeight = height;
                } else if (!Skip(t)) {
                    return false;
                }
                break;
            case Kind::Closer: {
                if (t.text != "-PTN") return FailClosedBy("+PTN", t);
                if (!haveBitmap) return Fail(line, "パターンにビットマップがありません");
                auto p = std::make_unique<CPtnData>();
                p->m_strName = name;
                p->m_nWidth = bitmapWidth;
                p->m_nHeight = bitmapHeight;
                p->m_Bitmap = std::move(bitmap);
                m_Data.m_Patterns.push_back(std::move(p));
                return true;
            }
            case Kind::Field: {
                if (t.key.empty() || t.value.empty()) break;
                if (t.key == "N") {
                    name = t.value;
                } else if (t.key == "X" || t.key == "Y") {
                    const int v = LeadingInt(t.value);
                    if (IsHeldAtLimit(v)) return Fail(t.line, kPatternTooLarge);
                    (t.key == "X" ? width : height) = v;
                }
                break;
            }
            case Kind::Other:
                break;
        }
    }
}

bool Lb3Reader::ReadBmp(int width, int height, std::vector<unsigned char>& bitmap) {
    const int stride = CPtnData::RowBytes(width);
    const std::size_t rowBytes = static_cast<std::size_t>((width + 7) / 8);
    bitmap.assign(static_cast<std::size_t>(stride) * height, 0);
    int row = 0;
    Token t;
    for (;;) {
        int r = Next(t);
        if (r < 0) return false;
        if (r == 0) return FailEnd("+BMP");
        if (t.kind == Kind::Opener) {
            if (!Skip(t)) return false;
        } else if (t.kind == Kind::Closer) {
            if (t.text == "-BMP") return true;
            return FailClosedBy("+BMP", t);
        } else if (row < height) {
            // Two characters a byte, "@" + nibble, high nibble first; a pair out of range is 0.
            for (std::size_t i = 0; i < rowBytes && 2 * i + 1 < t.text.size(); ++i) {
                int hi = static_cast<unsigned char>(t.text[2 * i]) - 0x40;
                int lo = static_cast<unsigned char>(t.text[2 * i + 1]) - 0x40;
                if (hi >= 0 && hi < 16 && lo >= 0 && lo < 16)
                    bitmap[static_cast<std::size_t>(row) * stride + i] =
                        static_cast<unsigned char>(hi * 16 + lo);
            }
            ++row;
        }
    }
}

bool Lb3Reader::ReadComp(int line) {
    std::string name, patternName;
    auto part = std::make_unique<CPartInfo>();
    part->m_nX = part->m_nY = part->m_nBlocks = 0;
    Token t;
    for (;;) {
        int r = Next(t);
        if (r < 0) return false;
        if (r == 0) return FailEnd("+COMP");
        switch (t.kind) {
            case Kind::Opener:
                if (t.text == "+PIN") {
                    if (part->m_nX <= 0 || part->m_nY <= 0 || part->m_nBlocks <= 0)
                        return Fail(t.line, "+PIN の前に X:, Y:, B: がありません");
                    m_nNumberTexts += static_cast<std::size_t>(part->m_nBlocks);
                    if (m_nNumberTexts > kLb3MaxNumberTexts)
                        return Fail(t.line, "ピンが多すぎます");
                    auto pin = std::make_unique<CPinInfo>();
                    if (!ReadPin(part->m_nBlocks, *pin)) return false;
                    part->m_Pins.push_back(std::move(pin));
                } else if (!Skip(t)) {
                    return false;
                }
                break;
            case Kind::Closer: {
                if (t.text != "-COMP") return FailClosedBy("+COMP", t);
                if (name.empty() || part->m_nX <= 0 || part->m_nY <= 0 || part->m_nBlocks <= 0)
                    return Fail(line, "部品の名前、X:, Y:, B: のいずれかがありません");
                if (!patternName.empty()) {
                    for (auto& p : m_Data.m_Patterns) {
                        if (p->m_strName == patternName) {
                            part->m_pPattern = p.get();
                            break;
                        }
                    }
                }
                auto entry = std::make_unique<CNameEntry>();
                entry->m_strName = name;
                entry->m_pPart = part.get();
                m_Data.m_Parts.push_back(std::move(part));
                m_Data.m_Names.push_back(std::move(entry));
                return true;
            }
            case Kind::Field: {
                if (t.key.empty()) break;
                const std::string& k = t.key;
                if (k == "N") {
                    name = t.value;
                } else if (k == "R") {
                    part->m_strPrefix = t.value;
                } else if (k == "P") {
                    patternName = t.value;
                } else if (k == "X" || k == "Y" || k == "B" || k == "D") {
                    const int v = LeadingInt(t.value);
                    if (IsHeldAtLimit(v))
                        return Fail(t.line,
                                    "数値が大きすぎます: " + platform::text::Cp932ToUtf8(t.value));
                    if (k == "D") {
                        part->m_nHalfPitch = v;
                    } else if (k == "B") {
                        if (part->m_nBlocks != 0) return Fail(t.line, "B: が二度あります");
                        if (v < 0 || v > kLb3MaxBlocks)
                            return Fail(t.line, "ブロック数が 0～256 の外です");
                        part->m_nBlocks = v;
                    } else {
                        if (v < 0) return Fail(t.line, "部品の大きさが負です");
                        // A size beyond the format's bound would overflow the part geometry.
                        if (v > kLb3MaxBodySize) return Fail(t.line, "部品が大きすぎます");
                        (k == "X" ? part->m_nX : part->m_nY) = v;
                    }
                }
                break;
            }
            case Kind::Other:
                break;
        }
    }
}

bool Lb3Reader::ReadPin(int blocks, CPinInfo& pin) {
    pin.m_Numbers.assign(static_cast<std::size_t>(blocks), std::string());
    bool hide = false;
    int next = 0;
    Token t;
    for (;;) {
        int r = Next(t);
        if (r < 0) return false;
        if (r == 0) return FailEnd("+PIN");
        if (t.kind == Kind::Opener) {
            if (!Skip(t)) return false;
        } else if (t.kind == Kind::Closer) {
            if (t.text == "-PIN") return true;
            return FailClosedBy("+PIN", t);
        } else if (t.kind == Kind::Field && !t.key.empty() && !t.value.empty()) {
            if (t.key == "N") {
                pin.m_strName = t.value;
            } else if (t.key == "L") {
                char side = t.value[0];
                pin.m_nLTRB = side == 'L'   ? CPinInfo::kLeft
                              : side == 'T' ? CPinInfo::kTop
                              : side == 'R' ? CPinInfo::kRight
                                            : CPinInfo::kBottom;
                const int pos = LeadingInt(std::string_view(t.value).substr(1));
                if (pos >= 0 && pos <= 255) pin.m_nPos = pos;
            } else if (t.key == "T") {
                for (char c : t.value) {
                    if (c == 'C') pin.m_nFlags |= CPinInfo::kClock;
                    if (c == 'N') pin.m_nFlags |= CPinInfo::kNegation;
                    if (c == 'S') pin.m_nFlags |= CPinInfo::kShort;
                    if (c == 'm') hide = true;
                }
            } else if (t.key == "M") {
                // "m" acts on the numbers after it only.
                if (next < blocks)
                    pin.m_Numbers[static_cast<std::size_t>(next++)] = (hide ? "H" : "D") + t.value;
            }
        }
    }
}

bool Lb3Reader::ReadAlias(int line) {
    std::string main, alias;
    Token t;
    for (;;) {
        int r = Next(t);
        if (r < 0) return false;
        if (r == 0) return FailEnd("+ALIAS");
        if (t.kind == Kind::Opener) {
            if (!Skip(t)) return false;
        } else if (t.kind == Kind::Closer) {
            if (t.text != "-ALIAS") return FailClosedBy("+ALIAS", t);
            if (main.empty() || alias.empty()) return Fail(line, "+ALIAS に N: か A: がありません");
            for (auto& e : m_Data.m_Names) {
                if (e->m_strName == main) {
                    auto entry = std::make_unique<CNameEntry>();
                    entry->m_strName = alias;
                    entry->m_pPart = e->m_pPart;
                    m_Data.m_Names.push_back(std::move(entry));
                    break;
                }
            }
            return true;  // an alias of an unknown name is dropped; the read goes on
        } else if (t.kind == Kind::Field && !t.key.empty() && !t.value.empty()) {
            if (t.key == "N") main = t.value;
            if (t.key == "A") alias = t.value;
        }
    }
}

// The marks and numbers of one pin line: "T:" marks, then "M:" per block. A block's text is
// "D" or "H" and its number; the "M:" field holds the number without that letter, and every
// block whose text is not empty gets one, even "D" alone (an "M:" without value, which the
// readers skip). "T:" ends in "m" when block 1 is hidden and in a blank when block 1's text is
// empty. Only "M:" fields with a value are read, and a "T:" holding "m" makes every later "M:"
// hidden until the pin ends; so a "T:m" goes before the first hidden number when block 1 is
// shown. What the readers cannot take back stays as it was: a shown number after a hidden one
// reads as hidden, and a block without a number before a numbered one moves the later numbers
// up one block.
bool WritePinMarks(CQx3Writer& w, const CPinInfo& pin) {
    auto hidden = [](const std::string& s) { return !s.empty() && s[0] == 'H'; };
    const std::string first = pin.m_Numbers.empty() ? std::string() : pin.m_Numbers[0];
    std::string marks;
    if (pin.m_nFlags & CPinInfo::kNegation) marks += 'N';
    if (pin.m_nFlags & CPinInfo::kShort) marks += 'S';
    if (pin.m_nFlags & CPinInfo::kClock) marks += 'C';
    if (hidden(first))
        marks += 'm';
    else if (first.empty())
        marks += ' ';
    if (w.WriteField("T:" + marks) < 0) return false;
    bool hideOn = hidden(first);
    for (const auto& n : pin.m_Numbers) {
        if (n.empty()) continue;
        const std::string text = n.substr(1);
        if (!text.empty() && hidden(n) && !hideOn) {
            if (w.WriteField("T:m") < 0) return false;
            hideOn = true;
        }
        if (w.WriteField("M:" + text) < 0) return false;
    }
    return true;
}

// The records of a whole library, in the order of the layout at the top of this file. Each
// step returns false with the reason in Error().
class Lb3Writer {
public:
    explicit Lb3Writer(std::string* text) { m_Writer.AttachString(text); }

    bool Write(const CDvoData& data) {
        if (!Field(kHeader) || !End()) return Failed();
        for (const auto& p : data.m_Patterns)
            if (!WritePattern(*p)) return false;
        // A name whose part an earlier name already has is an alias of that name.
        for (std::size_t i = 0; i < data.m_Names.size(); ++i) {
            const CNameEntry& e = *data.m_Names[i];
            if (!e.m_pPart)
                return Failed("名前 \"" + platform::text::Cp932ToUtf8(e.m_strName) +
                              "\" に部品がありません");
            const CNameEntry* main = nullptr;
            for (std::size_t j = 0; j < i && !main; ++j)
                if (data.m_Names[j]->m_pPart == e.m_pPart) main = data.m_Names[j].get();
            if (!(main ? WriteAlias(e, *main) : WritePart(e))) return false;
        }
        if (!Field(kTrailer) || !End()) return Failed();
        return true;
    }
    const std::string& Error() const { return m_strError; }

private:
    bool Field(const std::string& s) { return m_Writer.WriteField(s) == 0; }
    bool End() { return m_Writer.EndRecord() == 0; }
    bool Failed(std::string why = "書き込めないデータがあります") {
        m_strError = std::move(why);
        return false;
    }
    static std::string Number(int v) { return std::to_string(v); }

    // "+PTN" with its size, then "+BMP" with one row a record.
    bool WritePattern(const CPtnData& p) {
        if (!Field("+PTN") || !Field("N:" + p.m_strName) || !Field("X:" + Number(p.m_nWidth)) ||
            !Field("Y:" + Number(p.m_nHeight)) || !End() || !Field("+BMP") || !End())
            return Failed();
        const int bytes = p.m_nWidth > 0 ? (p.m_nWidth + 7) / 8 : 0;
        const int stride = p.GetRowBytes();
        for (int y = 0; y < p.m_nHeight; ++y) {
            std::string row;
            for (int i = 0; i < bytes; ++i) {
                std::size_t k = static_cast<std::size_t>(y) * stride + i;
                unsigned char b = k < p.m_Bitmap.size() ? p.m_Bitmap[k] : 0;
                row += static_cast<char>(0x40 + (b >> 4));
                row += static_cast<char>(0x40 + (b & 15));
            }
            if (!Field(row) || !End()) return Failed();
        }
        if (!Field("-BMP") || !End() || !Field("-PTN") || !End()) return Failed();
        return true;
    }

    bool WriteAlias(const CNameEntry& alias, const CNameEntry& main) {
        if (!Field("+ALIAS") || !Field("A:" + alias.m_strName) || !Field("N:" + main.m_strName) ||
            !Field("-ALIAS") || !End())
            return Failed();
        return true;
    }

    // "+COMP" under the part's main name, its sizes, prefix, pattern and pins.
    bool WritePart(const CNameEntry& e) {
        const CPartInfo& part = *e.m_pPart;
        if (!Field("+COMP") || !Field("N:" + e.m_strName) || !End() ||
            !Field("D:" + Number(part.m_nHalfPitch)) || !Field("X:" + Number(part.m_nX)) ||
            !Field("Y:" + Number(part.m_nY)) || !Field("B:" + Number(part.m_nBlocks)) || !End() ||
            !Field("R:" + part.m_strPrefix) || !End())
            return Failed();
        if (part.m_pPattern && (!Field("P:" + part.m_pPattern->m_strName) || !End()))
            return Failed();
        for (const auto& pin : part.m_Pins) {
            if (pin->m_nLTRB < 0 || pin->m_nLTRB > 3)
                return Failed("部品 \"" + platform::text::Cp932ToUtf8(e.m_strName) +
                              "\" のピンの辺が不正です");
            std::string side(1, "LTRB"[pin->m_nLTRB]);
            if (!Field("+PIN") || !Field("N:" + pin->m_strName) ||
                !Field("L:" + side + Number(pin->m_nPos)) || !WritePinMarks(m_Writer, *pin) ||
                !Field("-PIN") || !End())
                return Failed();
        }
        if (!Field("-COMP") || !End()) return Failed();
        return true;
    }

    CQx3Writer m_Writer;
    std::string m_strError;
};

// What of the library the reader would refuse, as the text of the writer's error; empty when
// everything can be written. A binary library may hold such data (sizes of 0, empty names);
// written as text it would make the whole file unreadable.
std::string WhatTextCannotHold(const CDvoData& library) {
    for (const auto& p : library.m_Patterns) {
        if (p->m_strName.empty() || p->m_nWidth < 1 || p->m_nHeight < 1 ||
            p->m_nWidth > kLb3MaxPatternSide || p->m_nHeight > kLb3MaxPatternSide)
            return "パターン \"" + platform::text::Cp932ToUtf8(p->m_strName) +
                   "\" は名前か大きさが不正なため、書き込めません";
    }
    for (const auto& e : library.m_Names) {
        if (e->m_strName.empty()) return "名前のない部品は書き込めません";
        const CPartInfo* part = e->m_pPart;
        if (part && (part->m_nX < 1 || part->m_nY < 1 || part->m_nX > kLb3MaxBodySize ||
                     part->m_nY > kLb3MaxBodySize || part->m_nBlocks < 1 ||
                     part->m_nBlocks > kLb3MaxBlocks))
            return "部品 \"" + platform::text::Cp932ToUtf8(e->m_strName) +
                   "\" は X:, Y:, B: のいずれかが不正なため、書き込めません";
    }
    return {};
}

}  // namespace

bool CDvoData::ReadLb3(const std::string& path) {
    RemoveAll();
    m_strLastError.clear();
    auto bytes = platform::fs::ReadFile(path, kLb3MaxFileBytes);
    if (!bytes) return Fail("ファイルを読めません");
    Lb3Reader reader(*this, *bytes);
    if (!reader.Read()) return Fail(reader.Error());
    return true;
}

bool CDvoData::WriteLb3(const std::string& path, platform::fs::EWriteName name) {
    m_strLastError.clear();
    if (std::string why = WhatTextCannotHold(*this); !why.empty()) return Fail(why);
    std::string text;
    Lb3Writer writer(&text);
    if (!writer.Write(*this)) return Fail(writer.Error());
    if (!platform::fs::ReplaceFile(path, platform::fs::ToCrLf(text), name))
        return Fail(platform::fs::WithWriteErrorReason(LibWriteMessage(kLibWriteFailed), errno));
    return true;
}
