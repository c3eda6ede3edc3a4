// One loaded part library of the editor's library table: its name entries, part bodies and
// patterns, read once from a ".LB3" text library or a ".LIB" binary library.
//
// The editor's readers differ from the library editor's on purpose: an unknown side letter
// puts a pin on the left, an empty binary library is refused, binary pin names are cut to 63
// bytes, and text libraries may carry vector footprints ("+VEC") that only the editor reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/partdata.h"
#include "drawing/partindex.h"

class CDocMessageSink;

namespace platform::fs {
class CWholeFileWrite;
}

class CPartLib {
public:
    CPartLib();
    ~CPartLib();
    CPartLib(const CPartLib&) = delete;
    CPartLib& operator=(const CPartLib&) = delete;

    // Loads one library file; `path` is CP932 as the settings hold it, with "\" or "/", and
    // is found without regard to letter case. ".LB3" in any case is read as text, anything
    // else as binary. 1 on success (the library keeps the path), 0 on failure: the failure is
    // reported once to `messages`, and not at all when that is null (a quiet load). A library
    // loads once: a second call is refused.
    // `vecFile` is "allpattern.vec" while the library table loads: the "+VEC" tokens of a text
    // library go there, one per line (null: nowhere). The table's load puts the file in place
    // whole when it ends (or, when a write failed, not at all).
    int ReadLibraryName(const std::string& path, CDocMessageSink* messages,
                        platform::fs::CWholeFileWrite* vecFile = nullptr);

    // The path the library was loaded from (CP932), empty before a successful load.
    const std::string& GetFileName() const { return m_strPath; }
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    // The entry at `index` in file order; null (with a trace) when out of range.
    CPartIndex* GetPartIndex(int index) const;

    // The text reader: `fsPath` is a file-system path; footprints go to `vecFile` as above.
    // 1 or 0.
    int ReadLb3(const std::string& fsPath, platform::fs::CWholeFileWrite* vecFile = nullptr);
    // The binary reader: the whole file image, header included. 1 or 0.
    int ReadLibBinary(std::string_view image);

    // Binary pin word -> pin status word (PinStatusFromLibWord).
    static std::uint32_t DecodePinStatus(std::uint16_t word);
    // Binary pin-number word -> number text ("A3"); the result is 1 when the number is shown.
    static int DecodePinNum(std::uint16_t word, std::string& text);

    // Index of the entry last selected in this library by the part dialog and placement.
    int m_nLastPart = 0;

private:
    class TextReader;
    friend class TextReader;

    CPartIndex* FindEntry(std::string_view name) const;

    std::string m_strPath;
    std::vector<std::unique_ptr<CPartIndex>> m_Entries;  // file order
    std::vector<std::unique_ptr<CPartData>> m_Parts;
    std::vector<std::unique_ptr<CLibPattern>> m_Patterns;
};
