// The state of the net tools' main dialog that the jobs read and change: the two combo boxes
// (input drawing 1000, output file 1006), the work-file name (edit 1002) and the options. The Qt
// form shows it; the jobs and the tests work on it directly. Paths are UTF-8 file-system paths.
#pragma once

#include <string>
#include <vector>

namespace nettools {

struct CComboState {
    std::vector<std::string> entries;
    std::string text;

    // Removes every entry equal to `value`.
    void RemoveAll(const std::string& value);
    // Inserts `value` as entry 0 and drops entries beyond the fourth.
    void PushFront(const std::string& value);
};

struct CNetToolDlgState {
    CComboState input;       // 1000, hidden
    CComboState output;      // 1006
    std::string workName;    // 1002, hidden
    bool usePwrSym = false;  // 1004, hidden
    bool csvMode = false;    // 1005, hidden
    bool twoLayer = true;    // 1010 (1011 is its opposite)
    std::string commandLineFile;
};

}  // namespace nettools
