// The missing-parts report of a drawing load: the set of library part names already reported
// in this read, and the report file "abc.txt" in the program folder.
//
// The load cycle opens the report (its first line "部品がありません。" CR LF), the part record
// reader reports each part whose library part name no loaded library holds, and the load
// closes the report and shows it in the outside text viewer when something was reported.
#pragma once

#include <list>
#include <string>
#include <string_view>

// The report file, in the program folder.
inline constexpr char kMissingReportFile[] = "abc.txt";

class CMissingPartSet {
public:
    // Forgets every remembered name; enabled = false makes Contains answer true for every name
    // (nothing gets reported).
    void Reset(bool enabled);
    // True when the set is disabled or the name (compared byte for byte) was remembered.
    bool Contains(std::string_view name) const;
    // Remembers a copy of the name. Always true.
    bool Add(std::string_view name);

private:
    bool m_bEnabled = true;
    std::list<std::string> m_Names;
};

// The one set of the process; the stream reader resets it, enabled, at the start of every read.
extern CMissingPartSet g_MissingParts;

// The report file open for the load in progress (full path), empty while none is open. Stands
// for the open handle of the report.
extern std::string g_strMissingReport;

// Deletes and recreates the report with its first line and opens it for the load.
void OpenMissingReport();
// Closes the report of the load.
void CloseMissingReport();
// What the part reader does for a part whose library name is missing: unless the name was
// reported in this read, remember it, set g_bMissingParts and append the name and CR LF to the
// open report.
void ReportMissingPart(std::string_view name);

// The question before a save that would leave out `count` parts missing from the libraries
// (UTF-8; CDocServices::AskSaveWithoutMissingParts).
std::string MissingPartsQuestion(int count);
