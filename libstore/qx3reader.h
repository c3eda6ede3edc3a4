// Reader of the comma-separated text records of ".LB3" libraries and of every other text that is
// scanned with the same tokens.
//
// The input is a stream of fields separated by commas; line feeds and carriage returns also end
// a field. A field may hold any byte: the writer escapes 0x01-0x20, "%" and "," as "%" and two
// hexadecimal digits, which the reader decodes. Whitespace (blank, TAB, LF, CR) before a field
// is skipped; blanks and tabs inside a field are kept. Lines are counted at line feeds only, so
// CR LF and LF texts read alike. The reader hands out one field per call; record and block
// structure is the caller's.
//
// Bytes are unsigned throughout: Shift-JIS lead and trail bytes (0x81-0xFC) are ordinary field
// bytes.
//
// Damaged input is an error, never a silent end: a "%" that is not followed by two characters
// before a delimiter or the end of the input, an escape whose value is 0 and a raw zero byte
// inside a file's bytes all make ReadToken return kBroken; the reader then stays broken (every
// further call returns kBroken) and ErrorText() says what and where. Fields are not cut at any
// length.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class CQx3Reader {
public:
    // Results of ReadToken besides a line number (1 or more).
    static constexpr int kEnd = -1;     // only whitespace was left before the end of the input
    static constexpr int kBroken = -2;  // damaged input; see ErrorText()

    CQx3Reader() = default;
    // Does not close an attached file.
    ~CQx3Reader() = default;
    CQx3Reader(const CQx3Reader&) = delete;
    CQx3Reader& operator=(const CQx3Reader&) = delete;

    // Reads from the stream's current position; the caller opens and closes it. Line = 1.
    bool AttachFile(std::FILE* file);
    // Reads a zero-terminated text; its terminating zero ends the input. Not copied: the text
    // must outlive the reading.
    bool AttachString(const char* text);
    // Reads a file's bytes held in memory: the end of the view ends the input, and a zero byte
    // inside it is damaged input, as in a file. Not copied.
    bool AttachBytes(std::string_view bytes);

    // The next field, decoded, into `token`. Returns the line on which the field began, kEnd,
    // or kBroken. Callers loop while the result is greater than 0.
    int ReadToken(std::string& token);

    // Reads fields until one equals `skipTo` (exact bytes) and returns 0; kEnd or kBroken when
    // the input ends or breaks first. Used to skip a block up to its closer ("-" + block name).
    int SkipTo(std::string_view skipTo);
    int SkipToEnd(const std::string& skipTo) { return SkipTo(skipTo); }

    // Line counter: the line of the next unread character (1 after attaching).
    int GetLine() const { return m_nLine; }
    bool IsBroken() const { return m_bBroken; }
    // What broke the input, with its line (UTF-8, for the user: "3行目: ..."); empty while nothing
    // is broken.
    const std::string& ErrorText() const { return m_strError; }
    // The error text of a fault found at `line` of a library text: "3行目: " + what.
    static std::string LineError(int line, std::string_view what) {
        return std::to_string(line) + "行目: " + std::string(what);
    }

private:
    // Next byte 0..255, kNoChar at the end of the input, kBadChar for a raw zero byte.
    static constexpr int kNoChar = -1;
    static constexpr int kBadChar = -2;
    void Reset();
    int GetChar();
    int Fail(const char* what, int line);

    std::FILE* m_pFile = nullptr;
    const char* m_pszText = nullptr;  // zero-terminated memory text
    std::string_view m_Bytes;         // bytes of a file held in memory
    std::size_t m_nPos = 0;           // read position in the memory text or bytes
    bool m_bBytes = false;
    int m_nLine = 0;
    bool m_bBroken = false;
    std::string m_strError;
};

// A key field "KEY:value" of a record: the key before the first ":" (at least one byte) and the
// value after it (may be empty); views into `field`. False for a field without ":" or with an
// empty key.
inline bool SplitKeyField(std::string_view field, std::string_view& key, std::string_view& value) {
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    key = field.substr(0, colon);
    value = field.substr(colon + 1);
    return true;
}
