/*
 * Decodes comma-separated fields from the source chosen by the last Attach call: a file, a byte
 * view or a zero-terminated text. GetChar hands out bytes, ReadToken builds fields and decodes
 * escapes, and Fail latches the broken state with its message. Reset runs on every attach, so the
 * line count restarts at 1 and an earlier error is cleared.
 */
#include "libstore/qx3reader.h"

namespace {

bool IsWhite(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDelimiter(int c) {
    return c == ',' || c == '\n' || c == '\r';
}

// Value of a hexadecimal digit, or -1.
int HexValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

void CQx3Reader::Reset() {
    m_pFile = nullptr;
    m_pszText = nullptr;
    m_Bytes = {};
    m_nPos = 0;
    m_bBytes = false;
    m_nLine = 1;
    m_bBroken = false;
    m_strError.clear();
}

bool CQx3Reader::AttachFile(std::FILE* file) {
    Reset();
    m_pFile = file;
    return true;
}

bool CQx3Reader::AttachString(const char* text) {
    Reset();
    m_pszText = text;
    return true;
}

bool CQx3Reader::AttachBytes(std::string_view bytes) {
    Reset();
    m_Bytes = bytes;
    m_bBytes = true;
    return true;
}

int CQx3Reader::GetChar() {
    if (m_pFile) {
        int c = std::fgetc(m_pFile);
        // In a file, EOF ends the input, while a zero byte is damaged input rather than an end.
        if (c == EOF) return kNoChar;
        return c == 0 ? kBadChar : c;
    }
    if (m_bBytes) {
        if (m_nPos >= m_Bytes.size()) return kNoChar;
        unsigned char c = static_cast<unsigned char>(m_Bytes[m_nPos++]);
        return c == 0 ? kBadChar : c;
    }
    if (m_pszText) {
        unsigned char c = static_cast<unsigned char>(m_pszText[m_nPos]);
        if (c == 0) return kNoChar;  // the position stays on the terminator
        ++m_nPos;
        return c;
    }
    return kNoChar;
}

int CQx3Reader::Fail(const char* what, int line) {
    m_bBroken = true;
    m_strError = LineError(line, what);
    return kBroken;
}

int CQx3Reader::ReadToken(std::string& token) {
    token.clear();
    if (m_bBroken) return kBroken;
    int c = GetChar();
    while (IsWhite(c)) {
        if (c == '\n') ++m_nLine;
        c = GetChar();
    }
    if (c == kNoChar) return kEnd;
    // The line is taken after the skipped whitespace, so a field that follows empty lines reports
    // the line it stands on.
    const int line = m_nLine;
    // A comma met at once gives an empty field: ",," yields an empty token with a positive line.
    while (c != kNoChar && !IsDelimiter(c)) {
        if (c == kBadChar) return Fail("テキスト中にゼロのバイトがあります", m_nLine);
        if (c == '%') {
            int hi = GetChar();
            // The low digit is read only when the high one is a field byte; "%2C" decodes to 0x2C,
            // a comma.
            int lo = hi == kNoChar || IsDelimiter(hi) ? kNoChar : GetChar();
            if (hi == kNoChar || IsDelimiter(hi) || lo == kNoChar || IsDelimiter(lo) ||
                hi == kBadChar || lo == kBadChar)
                return Fail("% エスケープが壊れています", m_nLine);
            // Digits are taken up to the first character that is none: "%4G" is 4.
            int value = 0;
            if (HexValue(hi) >= 0) {
                value = HexValue(hi);
                if (HexValue(lo) >= 0) value = value * 16 + HexValue(lo);
            }
            // A first character that is not a hexadecimal digit also leaves 0, so "%G4" fails like
            // "%00".
            if (value == 0) return Fail("値 0 の % エスケープがあります", m_nLine);
            token += static_cast<char>(value);
        } else {
            token += static_cast<char>(c);
        }
        c = GetChar();
    }
    // The delimiter that ended the field is consumed, and a line feed among them still advances
    // the count.
    if (c == '\n') ++m_nLine;
    return line;
}

int CQx3Reader::SkipTo(std::string_view skipTo) {
    std::string token;
    for (;;) {
        int r = ReadToken(token);
        // A field's line is always at least 1, so only kEnd and kBroken are negative here.
        if (r < 0) return r;
        if (token == skipTo) return 0;
    }
}
