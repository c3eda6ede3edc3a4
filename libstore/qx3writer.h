// Writer of the comma-separated text records read by CQx3Reader.
//
// Each field is preceded by a comma unless it opens a record; EndRecord writes one line feed
// (0x0A; a caller that needs CR LF on disk converts the whole text, as the ".LB3" writer does).
// Bytes 0x01-0x20, "%" and "," are written as "%" and two upper-case hexadecimal digits; every
// other byte, including 0x7F and Shift-JIS bytes 0x80-0xFF, is written as it is. So a written
// field never holds a raw delimiter or whitespace, and an empty field survives a round trip
// except as the only field of a record (an empty line, which the reader skips).
//
// A zero byte cannot be written: the reader refuses it, so WriteField refuses a field that
// holds one (-1, nothing written).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class CQx3Writer {
public:
    CQx3Writer() = default;
    // Does not close an attached file.
    ~CQx3Writer() = default;
    CQx3Writer(const CQx3Writer&) = delete;
    CQx3Writer& operator=(const CQx3Writer&) = delete;

    // Writes to the stream (opened and closed by the caller); starts a record.
    bool AttachFile(std::FILE* file);
    // Appends to the caller's string, which must outlive the writing; starts a record.
    bool AttachString(std::string* target);

    // 0 on success, -1 when an output byte fails (writing stops there) or the field holds a
    // zero byte.
    int WriteField(std::string_view text);
    // Ends the record with a line feed. 0 or -1.
    int EndRecord();

private:
    int PutChar(unsigned char c);

    std::FILE* m_pfile = nullptr;
    std::string* m_pTarget = nullptr;
    bool m_bRecordStart = true;
};
