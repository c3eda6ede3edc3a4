// The data-check report "work/list.txt": CP932 text with CR LF line ends.
//
// The first tracing call of a job rewrites it with the data-error list (DataErrorList); later
// steps append the signal-name and single-name lines; the driver closes it with
// "データチェック結果 OK." when nothing was found. Positions are written as "[XY座標] x y'" and
// "[ページ] p", where p is the page of the drawing y (pages 5000 units apart) and y' the y on
// that page.
//
// The report of a run is written whole or not at all: a rewritten report goes to a temporary
// beside "list.txt", which Close() puts in place, so a run that fails or stops half-way leaves
// the earlier report as it was. Close() says whether everything reached the disk.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "nettools/core/qarndata.h"
#include "platform/fs/textfilewriter.h"

namespace nettools {

// The three integers a driver keeps for a whole job, and the form of the report's heading.
struct CCheckFlags {
    int ok = 1;       // cleared by data errors that forbid the netlist
    int finding = 0;  // set by every report line
    int heading = 0;  // set once the heading has been written
    // The drawing check's report writes an empty line before the heading: there the list
    // follows the check's own sections.
    bool blankLineBeforeHeading = false;
};

// A two-pin part whose pin 0 is named "VCC", "GND", "V+" or "V-" (exact letter case): it takes
// part in neither pair check of the report and is left out of the netlist's parts section.
bool IsSupplyPart(const CQarnPart& part);

// The report's fixed texts in CP932, converted once for the whole process.
struct CReportTexts {
    std::string heading;  // the heading line and an empty line
    std::string position, page;
    // Pin without number: pinWithoutNumber + part name + reference + reference + noNumber +
    // pin name (or noPinName) + position and page.
    std::string pinWithoutNumber, reference, noNumber, noPinName;
    // Pair entries: their title line, then one part line each.
    std::string sameReference, samePartTwice;
    std::string partName, noPartName, noReference, block;
    std::string unnamedBusWire;
    std::string signalName1, signalName2;
    std::string singleName, pinNumber, signalName;
    std::string allClear;  // the driver's closing line
};
const CReportTexts& ReportTexts();

// A pin's name as the report prints it: every byte masked to 7 bits, or "ﾋﾟﾝ名なし" when the pin
// has no name.
std::string ReportPinName(const CQarnPart& part, int pin);

// The writing is not part of the report's value: a report passed as const takes lines.
class CCheckReport {
public:
    explicit CCheckReport(std::string path);
    // Closes as Close() does; a failure here is not reported (use Close()).
    ~CCheckReport();
    CCheckReport(const CCheckReport&) = delete;
    CCheckReport& operator=(const CCheckReport&) = delete;

    const std::string& Path() const { return m_path; }
    // Starts the report anew (the first tracing call); its text follows on the writer. Text is
    // CP932 with "\n", written as CR LF.
    platform::fs::CTextFileWriter& Rewrite() const;
    // Adds text after what this run wrote; without a rewrite first, after the file's bytes
    // (its folder is made when missing).
    void Append(const std::string& text) const;
    // Puts the report in place. False when any of its text did not reach the disk: a
    // rewritten report is then left as it was before the run.
    [[nodiscard]] bool Close() const;
    // Why Close() failed (errno of the first failing step; 0 while none has).
    int Error() const { return m_error; }
    // "[XY座標] x y'" and "[ページ] p" for a drawing point.
    static std::string Position(CPoint p);
    static std::string Page(int y);
    // The heading when it has not been written yet.
    static std::string HeadingOnce(CCheckFlags& flags);
    // The driver's closing line: a line end and "データチェック結果 OK.", when nothing was found.
    void AppendAllClearUnlessFound(const CCheckFlags& flags) const;

private:
    std::string m_path;
    mutable std::unique_ptr<platform::fs::CTextFileWriter> m_out;
    mutable bool m_failed = false;
    mutable int m_error = 0;
};

}  // namespace nettools
