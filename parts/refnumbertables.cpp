/*
 * Parses and builds the rows of the two reference-numbering tables, and converts the tables to and
 * from the fixed-row ".por" bytes. The row helpers split a row only by text position (the first or
 * last ':', and the commas around the marker), so they accept any text without checking it.
 * EncodePorFile writes the part rows, the part end row, the prefix rows and the prefix end row,
 * each zero-padded to 100 bytes. DecodePorFile reads them back in that order and stops each table
 * at its end row.
 */
#include "parts/refnumbertables.h"

#include <algorithm>

#include "platform/text/cp932.h"
#include "platform/text/leadingint.h"
#include "platform/trace/trace.h"

namespace {

// ParsePartRow and MakePartRow share this text, and a row counts as a part row only when it
// contains it exactly.
constexpr std::string_view kMarker = ",+*@";

}  // namespace

std::string_view RefRowName(std::string_view row) {
    const std::size_t colon = platform::text::FindChar(row, ':');
    return colon == std::string_view::npos ? row : row.substr(0, colon);
}

// Every field is a view into row, so it is valid only while row's storage lives.
// "74LS04:3,1,+*@,U" gives name "74LS04", number "3", block "1" and prefix "U". The older form
// "N:3,1,0,+*@,U" gives block "0", because the block is the field just before the marker.
std::optional<PartRowFields> ParsePartRow(std::string_view row) {
    const std::size_t marker = platform::text::FindText(row, kMarker);
    if (marker == std::string_view::npos) return std::nullopt;
    PartRowFields f;
    const std::size_t colon = platform::text::FindChar(row, ':');
    f.name = colon == std::string_view::npos ? row : row.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view afterColon = row.substr(colon + 1);
        // When no ',' follows the ':', the number runs to the end of the row. A row without ':'
        // leaves the number empty.
        f.number = afterColon.substr(0, afterColon.find(','));
    }
    const std::string_view beforeMarker = row.substr(0, marker);
    const std::size_t comma = beforeMarker.rfind(',');
    f.block = comma == std::string_view::npos ? beforeMarker : beforeMarker.substr(comma + 1);
    const std::string_view afterMarker = row.substr(marker + kMarker.size());
    // The prefix needs a ',' right after the marker; otherwise it is empty, so "N:1,2,+*@" has no
    // prefix.
    f.prefix =
        afterMarker.empty() || afterMarker[0] != ',' ? std::string_view{} : afterMarker.substr(1);
    return f;
}

// MakePartRow("U1", 3, 1, "U") gives "U1:3,1,+*@,U". ParsePartRow splits this back into the same
// fields as long as name contains no ':'.
std::string MakePartRow(std::string_view name, int number, int block, std::string_view prefix) {
    std::string row(name);
    row += ':' + std::to_string(number) + ',' + std::to_string(block);
    row += kMarker;
    row += ',';
    row += prefix;
    return row;
}

std::string_view PrefixRowPrefix(std::string_view row) {
    // The last ':' is used, so a prefix may itself contain ':'; "A:B:7" gives prefix "A:B" and
    // counter 7.
    const std::size_t colon = platform::text::FindLastChar(row, ':');
    return colon == std::string_view::npos ? row : row.substr(0, colon);
}

int PrefixRowCounter(std::string_view row) {
    const std::size_t colon = platform::text::FindLastChar(row, ':');
    // A row without ':' has counter 0, and so does "U:", because nothing follows its ':'.
    return colon == std::string_view::npos ? 0 : RowNumber(row.substr(colon + 1));
}

std::string MakePrefixRow(std::string_view prefix, int counter) {
    return std::string(prefix) + ':' + std::to_string(counter);
}

int RowNumber(std::string_view text) {
    return platform::text::LeadingInt(text);
}

namespace {

void PutRow(std::string& out, std::string_view text) {
    // The text is cut to at most 99 bytes, so at least one zero byte always follows it inside the
    // 100-byte row. DecodePorFile ends a row's text at that zero byte.
    std::string_view cut = platform::text::CutToBytes(text, kRefRowText);
    if (cut.size() != text.size())
        platform::trace::Trace("Numbering row too long.", "EncodePorFile()");
    out += cut;
    out.append(kPorRowSize - cut.size(), '\0');
}

}  // namespace

std::string EncodePorFile(const RefNumberTables& tables) {
    std::string out;
    // The two extra rows are the end rows; every row takes exactly kPorRowSize bytes.
    out.reserve((tables.m_PartRows.size() + tables.m_PrefixRows.size() + 2) * kPorRowSize);
    for (const std::string& row : tables.m_PartRows) PutRow(out, row);
    PutRow(out, kPartEndRow);
    for (const std::string& row : tables.m_PrefixRows) PutRow(out, row);
    PutRow(out, kPrefixEndRow);
    return out;
}

// Only 25-byte rows are checked for truncation: an empty row, or no part end row before the bytes
// run out, discards everything. With 100-byte rows the part rows read so far are kept.
PorContents DecodePorFile(std::string_view bytes, std::size_t rowSize) {
    PorContents result;
    std::size_t pos = 0;
    // The next row's text, or nullopt at the end of the bytes.
    auto nextRow = [&]() -> std::optional<std::string> {
        if (pos >= bytes.size()) return std::nullopt;
        std::string_view row = bytes.substr(pos, rowSize);
        pos += row.size();
        // The last byte of a full row is its terminator, whatever the file holds there.
        if (row.size() == rowSize) row.remove_suffix(1);
        // The min keeps the whole row when it has no zero byte, because find then returns npos.
        return std::string(row.substr(0, std::min(row.find('\0'), row.size())));
    };

    // Part rows, up to and including the end row.
    std::size_t rowsRead = 0;
    // previous is updated even for rows dropped because the table is full. rowsRead counts the end
    // row too. So rows "A:…", "B:…" and the end row give rowsRead 3 and a last name of "B".
    std::string previous;
    bool ended = false;
    while (std::optional<std::string> row = nextRow()) {
        if (rowSize == kPorOldRowSize && row->empty()) {
            result = PorContents{};
            result.m_bTruncated = true;
            return result;
        }
        ++rowsRead;
        // The part end row is matched by its name before ':', so any text after its ':' is
        // ignored.
        if (RefRowName(*row) == kPartEndName) {
            ended = true;
            break;
        }
        previous = RefRowName(*row);
        // The condition size + 1 < 1000 leaves room for the end row, so at most 999 rows are kept.
        // Extra rows are traced and dropped, but reading continues to the end row.
        if (result.m_Tables.m_PartRows.size() + 1 < kRefTableRows)
            result.m_Tables.m_PartRows.push_back(std::move(*row));
        else
            platform::trace::Trace("Too many numbering rows.", "DecodePorFile()");
    }
    if (!ended && rowSize == kPorOldRowSize) {
        result = PorContents{};
        result.m_bTruncated = true;
        return result;
    }
    if (rowsRead > 1) result.m_strLastPartName = previous;

    // Prefix rows, up to and including their end row or the end of the bytes.
    while (std::optional<std::string> row = nextRow()) {
        // Unlike the part end row, the prefix end row must match as a whole.
        if (*row == kPrefixEndRow) break;
        if (result.m_Tables.m_PrefixRows.size() + 1 < kRefTableRows)
            result.m_Tables.m_PrefixRows.push_back(std::move(*row));
        else
            platform::trace::Trace("Too many numbering rows.", "DecodePorFile()");
    }
    return result;
}

// "A.b.drw" gives "A.b.por" and "A" gives "A.por".
std::string PorFileName(std::string_view drawingFileName) {
    const std::size_t dot = drawingFileName.rfind('.');
    if (dot == std::string_view::npos) return std::string(drawingFileName) + ".por";
    return std::string(drawingFileName.substr(0, dot + 1)) + "por";
}
