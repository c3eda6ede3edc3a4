/*
 * Writes fields to a file or an appended string. The record-start flag decides whether a comma
 * goes before the next field, and EndRecord sets it again.
 */
#include "libstore/qx3writer.h"

bool CQx3Writer::AttachFile(std::FILE* file) {
    m_pfile = file;
    m_pTarget = nullptr;
    m_bRecordStart = true;
    return true;
}

bool CQx3Writer::AttachString(std::string* target) {
    m_pfile = nullptr;
    m_pTarget = target;
    m_bRecordStart = true;
    return true;
}

int CQx3Writer::PutChar(unsigned char c) {
    if (m_pfile) return std::fputc(c, m_pfile) == EOF ? -1 : 0;
    if (m_pTarget) {
        m_pTarget->push_back(static_cast<char>(c));
        return 0;
    }
    return -1;
}

int CQx3Writer::WriteField(std::string_view text) {
    // This is checked before any output, so a refused field leaves nothing behind, not even its
    // comma.
    if (text.find('\0') != std::string_view::npos) return -1;
    if (m_bRecordStart) {
        m_bRecordStart = false;
    } else if (PutChar(',') < 0) {
        return -1;
    }
    static const char kHex[] = "0123456789ABCDEF";
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        // A blank is written as "%20" and a comma as "%2C". A failing byte stops mid-field, and
        // the part already written stays.
        if (c <= 0x20 || c == '%' || c == ',') {
            if (PutChar('%') < 0 || PutChar(kHex[c >> 4]) < 0 || PutChar(kHex[c & 15]) < 0)
                return -1;
        } else if (PutChar(c) < 0) {
            return -1;
        }
    }
    return 0;
}

int CQx3Writer::EndRecord() {
    m_bRecordStart = true;
    return PutChar('\n');
}
