// The reference-numbering tables: which number and block the next placement of each library
// part gets, and the next number of each reference prefix. One set for the whole program,
// shared by every open drawing, saved inside each drawing (as its ".por" side file) and
// restored when a drawing is read.
//
// Part row:   name ":" number "," block ",+*@," prefix       ("74LS04:3,1,+*@,U")
//             (an older form carries one more field: name ":" number ",1" ",0" ",+*@," prefix)
// Prefix row: prefix ":" counter                              ("U:4")
// Each table ends with its end row; the rows held here do not include it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// End rows of the two tables.
inline constexpr std::string_view kPartEndRow = "endendend99:";
inline constexpr std::string_view kPrefixEndRow = "endendend99M:";
// Text before the ':' of the part table's end row.
inline constexpr std::string_view kPartEndName = "endendend99";
// A table holds at most this many rows, its end row included; a row at most this many bytes.
inline constexpr std::size_t kRefTableRows = 1000;
inline constexpr std::size_t kRefRowText = 99;

struct RefNumberTables {
    std::vector<std::string> m_PartRows;    // CP932, end row not included
    std::vector<std::string> m_PrefixRows;  // CP932, end row not included

    // Both tables hold only their end rows.
    void Clear() {
        m_PartRows.clear();
        m_PrefixRows.clear();
    }
    friend bool operator==(const RefNumberTables&, const RefNumberTables&) = default;
};

// The numbering state beside the tables.
struct RefNumberState {
    // 0 after the tables were reset; 1 once numbering has started or tables were read.
    bool m_bInitialised = false;
    // Part rows may be appended (the tables are open for new rows).
    bool m_bRowPending = false;
    // Undo may restore the tables from snapshot 1 and snapshot 2.
    bool m_bUndo1 = false;
    bool m_bUndo2 = false;
    // Library name of the part being placed or pasted (CP932).
    std::string m_strFloatingPartName;
    int m_nCurrentBlock = 0;
    int m_nCurrentCounter = 1;
    std::string m_strNumber = "1";
    std::string m_strLastRef;
};

// The live tables, the two undo snapshots and the state.
extern RefNumberTables g_RefTables;
extern RefNumberTables g_RefSnapshot1;
extern RefNumberTables g_RefSnapshot2;
extern RefNumberState g_RefState;

// The start form: empty tables and snapshots, tables not initialised, next number "1".
void ResetRefNumbering();

// The text before the first ':' of a row (the whole row when it has none).
std::string_view RefRowName(std::string_view row);

// --- The ".por" side file --------------------------------------------------------------------
// Fixed-size rows, each a zero-terminated text zero-filled to the row size: the part rows and
// "endendend99:", then the prefix rows and "endendend99M:". Written with 100-byte rows; drawings
// of the oldest versions carry 25-byte rows.
inline constexpr std::size_t kPorRowSize = 100;
inline constexpr std::size_t kPorOldRowSize = 25;

// The file's bytes for these tables (100-byte rows). A row longer than 99 bytes is cut at a
// character boundary (the numbering never makes one).
std::string EncodePorFile(const RefNumberTables& tables);

// The result of reading ".por" bytes.
struct PorContents {
    RefNumberTables m_Tables;
    // Text before ':' of the last part row before the end row; empty when there is none.
    std::string m_strLastPartName;
    // For 25-byte rows: an empty row came before the part table's end row; the tables are
    // then empty and the file is to be dropped.
    bool m_bTruncated = false;
};
// Reads rows of `rowSize` bytes. Each row's text ends at its first zero byte and at most at
// its last byte; a short last row is taken as it is. Rows beyond the table size are skipped.
PorContents DecodePorFile(std::string_view bytes, std::size_t rowSize);

// The ".por" file name of a drawing file name: up to and including its last '.', then "por"
// ("A.drw" -> "A.por"); a name without '.' gets ".por". Writer and reader use this one rule.
std::string PorFileName(std::string_view drawingFileName);
