// One run of the net builder over the hand-over drawing, in the steps that every driver takes
// in this order:
//
//   Open          load the libraries of "Tebrix_Drafter.INI", then read the drawing
//   (the output)  a driver that writes a file opens it here, before any work (OpenWithOutput)
//   PrepareWires  join the wires, cut them at junctions and pins
//   NameNets      one pin node per part pin; names from power parts, tags, labels
//   TraceNets     one net after the other, with the data-check report "work/list.txt"
//
// The drivers differ only in what they write between the steps and for each net: the
// intermediate netlist's parts section and one line per pin, or the Telesis netlist.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nettools/core/librarytable.h"
#include "nettools/core/netlistbuilder.h"
#include "nettools/core/nettracer.h"
#include "nettools/core/qarndata.h"

namespace platform::fs {
class CWholeFileWrite;
}

namespace nettools {

class CNetToolHost;

// Shows the message that belongs to a failed read of the drawing `input` (a result of
// CQarnData::ReadQX2 other than kReadOk): 104 when it cannot be opened, 102 when it is not a
// drawing, 106 when a part's library entry is missing, followed by the part it is missing for
// (`drawing`, the container the read ended in): "部品 <library part name> (参照名 <reference>)".
void ShowReadFailure(int result, const std::string& input, CNetToolHost& host,
                     const CQarnData* drawing = nullptr);

// Puts the report of a run in place; false after the write-failure message (105) naming it,
// with the reason where it lies not in the file.
[[nodiscard]] bool CloseReportOrSay(const CCheckReport& report, CNetToolHost& host);

class CNetBuildRun {
public:
    // Called for every net of two or more pins, in the order traced, with its name (the first
    // name that reached it, else "N%05d" counted over the unnamed nets written) and its pins
    // as collected. The pins may be changed (pin-number swaps).
    using NetWriter = std::function<void(const std::string& name, std::vector<NetPin>& pins)>;

    explicit CNetBuildRun(const CNetBuildSettings& settings);

    // Loads the libraries and reads the drawing (a file-system path). False after the message
    // of the failure has been shown: 107 for the libraries, see ShowReadFailure for the drawing.
    [[nodiscard]] bool Open(const std::string& input, bool usePwrSym, CNetToolHost& host);
    // Open, then the whole-file write of `output` (a file-system path), then PrepareWires. The
    // output is opened before the work starts, so that one that cannot be made stops the run
    // before anything is traced or reported (message 104 naming `named`, the file the user knows
    // it as, with the reason where it lies not in the file); an earlier file of that name stays
    // until the new one is put in place. Null after the message of the failure.
    [[nodiscard]] std::unique_ptr<platform::fs::CWholeFileWrite> OpenWithOutput(
        const std::string& input, const std::string& output, bool usePwrSym, CNetToolHost& host,
        const std::string& named);
    // JoinWires, then the cuts at junctions and pins.
    void PrepareWires();
    void JoinWires();
    // With `powerNamesAlongWires` false a power part names only the wires that end at its pins.
    void NameNets(bool powerNamesAlongWires = true);
    // Traces every net. `okFlag` receives the tracer's ok flag after every tracing call. When
    // nothing was reported, the report gets a line end and "データチェック結果 OK." at its end.
    // False after the write-failure message (105) when the report could not be written whole;
    // the earlier report then stays as it was.
    [[nodiscard]] bool TraceNets(const std::string& reportPath, int& okFlag, const NetWriter& write,
                                 CNetToolHost& host);

    const CQarnData& Drawing() const { return m_drawing; }
    // The drawing being prepared and traced, and the drawing as read.
    CQarnData& Drawing() { return m_drawing; }
    const CQarnData& AsDrawn() const { return m_asDrawn; }

private:
    CNetBuildSettings m_settings;
    // Declared before the drawings: their parts point into the libraries.
    CLibraryTable m_libraries;
    CQarnData m_drawing;  // joined, cut and consumed by the tracing
    CQarnData m_asDrawn;  // as read, for the report's data-error list
};

// Appends one net in the Telesis line form: the name, ";" and three blanks, then each pin as
// "REF.PIN" followed by a blank; after the 4th, 8th, ... pin, when more pins follow, " ," and
// a line end and five blanks start the next line instead. The net ends with a line end:
//
//   SIG;   U1.1 U1.2 U1.3 U1.4 ,
//        U1.5 U1.6
//
// ("\n" line ends; every line but the last of a net ends in " ,", the last in a blank.)
void AppendTelesisNet(std::string& out, const std::string& name, const std::vector<NetPin>& pins);

}  // namespace nettools
