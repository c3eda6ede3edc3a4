/*
 * Empties a library and gives the user text of each WriteQxLibrary error number.
 */
#include "libstore/dvodata.h"

// Leaves the last error text and write-error number as they were.
void CDvoData::RemoveAll() {
    m_Names.clear();
    m_Parts.clear();
    m_Patterns.clear();
    m_strTitle.clear();
    m_strPath.clear();
    m_bModified = 0;
    m_bNamed = 0;
}

bool CDvoData::Fail(std::string text) {
    m_strLastError = std::move(text);
    return false;
}

std::string CDvoData::LibWriteMessage(int error) {
    switch (error) {
        case kLibTooLarge:
            return "データのサイズが大きすぎます。\n分割してください。";
        case kLibInconsistent:
            return "データの不整合を発生しました";
        case kLibWriteFailed:
            return "ファイルへの書き込みに失敗しました";
        case kLibCannotHold:
            return "LIB 形式では保存できないデータがあります。";
        // kLibOk and any unknown number give an empty text.
        default:
            return "";
    }
}
