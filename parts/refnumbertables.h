// The reference-numbering tables: which number and block the next placement of each library
// part gets, and the next number of each reference prefix. Each drawing keeps its own set
// (CPartNumbering), saved inside the drawing (as its ".por" side file) and restored when the
// drawing is read.
//
// Part row:   name ":" number "," block ",+*@," prefix       ("74LS04:3,1,+*@,U")
//             (an older form carries one more field: name ":" number ",1" ",0" ",+*@," prefix)
// Prefix row: prefix ":" counter                              ("U:4")
// Each table ends with its end row; the rows held here do not include it.
#pragma once

#include <cstddef>
#include <optional>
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

// The text before the first ':' of a row (the whole row when it has none).
std::string_view RefRowName(std::string_view row);

// The fields of a part row, found by text position: the name before the first ':', the number
// between that ':' and the next ',', the block between the last ',' before ",+*@" and
// ",+*@", the prefix after ",+*@,". nullopt for a row without ",+*@" (every search that
// needs the block passes such a row over).
struct PartRowFields {
    std::string_view name;
    std::string_view number;
    std::string_view block;
    std::string_view prefix;
};
std::optional<PartRowFields> ParsePartRow(std::string_view row);
// name ":" number "," block ",+*@," prefix
std::string MakePartRow(std::string_view name, int number, int block, std::string_view prefix);

// A prefix row: prefix ":" counter; the counter is the text after the last ':', the prefix
// the text before it.
std::string_view PrefixRowPrefix(std::string_view row);
int PrefixRowCounter(std::string_view row);
std::string MakePrefixRow(std::string_view prefix, int counter);

// A decimal number of a row as the numbering reads it: the leading decimal integer
// (platform::text::LeadingInt), 0 when there are none; held within int.
int RowNumber(std::string_view text);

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
