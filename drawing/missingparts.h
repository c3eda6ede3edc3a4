// The missing-parts report of a drawing load: the set of library part names already reported
// in this read, and the report file "abc.txt" in the program folder (kMissingReportFile).
//
// The load cycle opens the report (its first line "部品がありません。" CR LF), the part record
// reader reports each part whose library part name no loaded library holds, and the load
// closes the report and shows it in the outside text viewer when something was reported. The
// report lives with the load; reads without one (a paste, the reload after a save) report
// nothing.
#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

class CMissingPartSet {
public:
    // Forgets every remembered name; enabled = false makes Contains answer true for every name
    // (nothing gets reported).
    void Reset(bool enabled);
    // True when the set is disabled or the name (compared byte for byte) was remembered.
    bool Contains(std::string_view name) const;
    // Remembers a copy of the name. Always true.
    bool Add(std::string_view name);
    // The remembered names, in the order they were added.
    std::vector<std::string> Names() const { return {m_Names.begin(), m_Names.end()}; }

private:
    bool m_bEnabled = true;
    std::list<std::string> m_Names;
};

// The report of one drawing load. The load opens it and hands it to the stream it reads
// (CQarnFile::SetMissingReport); the part record reader reports each part whose library part
// name no loaded library holds.
class CMissingPartReport {
public:
    // Deletes and recreates the report file with its first line and opens it for the load.
    void Open();
    // Closes the report file; what was reported stays known.
    void Close();
    // The stream reader's start of a read: forgets the names reported so far (enabled).
    void StartRead() { m_Names.Reset(true); }
    // A part whose library name is missing: unless the name was reported in this read, it is
    // remembered, noted as missing and appended with CR LF to the open report file.
    void Report(std::string_view name);
    // Something was reported since Open: the load shows the report.
    bool HasMissingParts() const { return m_bMissingParts; }
    // The names reported in the current read, in the order they were found (CP932).
    std::vector<std::string> Names() const { return m_Names.Names(); }

private:
    CMissingPartSet m_Names;
    // The open report file (full path); empty while none is open.
    std::string m_strPath;
    bool m_bMissingParts = false;
};

// The question before a save that would leave out `count` parts missing from the libraries
// (UTF-8; CDocServices::AskSaveWithoutMissingParts).
std::string MissingPartsQuestion(int count);
