// Back annotation: reference renames (".ref") and pin swaps (".swp") from the board tool merged
// into one change list, which the next save applies ("tmp.bac").
//
// ".ref": records of 31 bytes; byte 0 unused, bytes 1-15 the old reference and bytes 16-30 the
// new one, each padded with blanks (a zero byte ends a field early). A shorter last record is
// used as far as it goes.
// ".swp": text lines "p reference, first pin, second pin"; blanks around the fields do not
// count.
// Change list: CR LF lines of four blank-separated fields "old-reference pin new-reference
// new-pin"; "9999" stands for no pin. A rename keeps the references padded to their 15-byte
// fields and always has a blank before each "9999", so that a 15-byte reference or one that
// holds "9999" reads back as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kRefRecordSize = 31;
inline constexpr std::size_t kRefFieldSize = 15;
inline constexpr std::string_view kNoPin = "9999";

// The rename lines of a ".ref" file's bytes. Records without an old or a new reference are
// left out (they would rename a part to nothing).
std::vector<std::string> RefRecordsToChangeLines(std::string_view refBytes);

// One swap of a ".swp" file.
struct CPinSwap {
    std::string m_strRef;
    std::string m_strPinA;
    std::string m_strPinB;
};
// The swaps of a ".swp" file's text; lines without the keyword letter p or without three
// fields are skipped.
std::vector<CPinSwap> ParseSwapFile(std::string_view text);

// A reference whose swaps could not be taken back, and which message says so.
struct CBackAnnoRefusal {
    std::string m_strRef;
    bool m_bLong = false;  // the reference is both the old and the new reference of renames
};

struct CBackAnnoChanges {
    std::vector<std::string> m_lines;         // without line ends
    std::vector<CBackAnnoRefusal> m_refused;  // in the order found, each reference once
    // The change list's bytes: every line followed by CR LF.
    std::string Text() const;
};

// Merges the renames and the swaps. A swap of R goes in as the two lines N a N b and N b N a,
// N being the new reference of the rename of R (or R itself when R is already the new reference
// of a rename). A swap of a reference that no rename mentions, or of one that is renamed while
// another rename gives that name, is refused; every line of a refused reference is dropped.
CBackAnnoChanges MergeBackAnnotation(std::vector<std::string> renames,
                                     const std::vector<CPinSwap>& swaps);

// The messages of a refusal (UTF-8).
std::string BackAnnoRefusalMessage(const CBackAnnoRefusal& refusal);
