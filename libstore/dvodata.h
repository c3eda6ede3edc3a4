// The library editor's part library: patterns, parts with their pins, and the list of part
// names (several names may share one part: aliases). Read from and written to ".LB3" text
// files (dvodata_lb3.cpp) and ".LIB" binary files (dvodata_lib.cpp).
//
// Invariants kept by the readers and expected by the writers: every name entry points at a
// part of m_Parts; a part's pattern is one of m_Patterns or none. The order of m_Names is the
// order the user sees and the order written.
//
// Messages: this library shows none (it does not link Qt Widgets). Every read and write that
// fails leaves the reason in GetLastError(), a UTF-8 text for the user; for WriteQxLibrary it is
// the whole text of the box with an OK button that the caller shows, and
// GetLastWriteError() gives its number.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "libstore/nameentry.h"
#include "libstore/partinfo.h"
#include "libstore/ptndata.h"
#include "platform/fs/wholefile.h"

class CDvoData {
public:
    // Results of GetLastWriteError() after WriteQxLibrary.
    enum LibWriteError {
        kLibOk = 0,
        kLibTooLarge = 1,      // a pool, a pattern or the whole file exceeds the format's size
        kLibInconsistent = 2,  // a name or pattern points outside this library
        kLibWriteFailed = 3,   // the file could not be created or written
        kLibCannotHold = 4,    // data that ".LIB" cannot hold; the text names part and field
    };

    CDvoData() = default;
    CDvoData(const CDvoData&) = delete;
    CDvoData& operator=(const CDvoData&) = delete;
    virtual ~CDvoData() = default;

    // Destroys every pattern, part and name; empties title and path; clears both flags.
    void RemoveAll();

    // Paths are UTF-8 file-system paths. Each returns true on success. A write goes under a name
    // the user gave (the library saved) or under one of the suite's own (a backup copy), which
    // a link never carries onto a library or a drawing (platform/fs/wholefile.h).
    // Empties the library first; on failure the blocks read before the failing one stay.
    bool ReadLb3(const std::string& path);
    // Writes the whole file or nothing: the old file is replaced only once the new one is
    // complete.
    bool WriteLb3(const std::string& path,
                  platform::fs::EWriteName name = platform::fs::EWriteName::Given);
    // When the file cannot be opened the library stays as it was; otherwise it is emptied
    // first and stays empty after a failure (except an unknown pattern index: what was read
    // before it stays).
    bool ReadQxLibrary(const std::string& path);
    // Refuses, before touching any file, a library that ".LIB" cannot hold as it is. The
    // existing file is kept under the same name with the extension ".$ib" (an older ".$ib" is
    // removed) and the new file replaces it whole.
    bool WriteQxLibrary(const std::string& path,
                        platform::fs::EWriteName name = platform::fs::EWriteName::Given);

    const std::string& GetLastError() const { return m_strLastError; }
    int GetLastWriteError() const { return m_nLastWriteError; }
    // The message of a WriteQxLibrary error number (UTF-8), as shown in its box.
    static std::string LibWriteMessage(int error);

    std::vector<std::unique_ptr<CPtnData>> m_Patterns;
    std::vector<std::unique_ptr<CPartInfo>> m_Parts;
    std::vector<std::unique_ptr<CNameEntry>> m_Names;
    std::string m_strTitle;  // file name with extension, for the caption
    std::string m_strPath;   // full path
    int m_bModified = 0;
    int m_bNamed = 0;  // 1 once the library has a file path

private:
    bool Fail(std::string text);

    std::string m_strLastError;
    int m_nLastWriteError = kLibOk;
};
