// The net builder's driver for the Mentor-style and native programs: load the libraries, read
// "tmp.drw", join and cut the wires, make the pin nodes, name and trace every net and write the
// intermediate text netlist:
//
//   $PACKAGES
//   <part name> <reference>           one per part, in the order of the part list
//   $NETS
//   <net name> <reference> <pin>      one per pin; nets in the order traced, pins as collected
//   $END
//
// Nets of fewer than two pins are not written; an unnamed net is "N%05d", counted over the
// unnamed nets written. In direct mode (the CSV option) there are no section lines and each net
// is one or more lines "NAME;   U1.1 U1.2 U1.3 U1.4 ,\n     U1.5 ". Text is CP932 with CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "nettools/core/librarytable.h"
#include "nettools/core/nettracer.h"
#include "nettools/core/qarndata.h"

namespace platform::fs {
class CWholeFileWrite;
}

namespace nettools {

class CNetToolHost;

// What differs among the programs that carry the net builder.
struct CNetBuildSettings {
    ECodeGeneration generation = ECodeGeneration::A;
    ELibraryFailure libraryFailure = ELibraryFailure::Stop;
    bool divideAtPowerPins = true;  // the Telesis programs leave wires whole at power pins
};

// A table of pin-number changes such as "tmp.pto99" in the program folder: lines
// "REF PIN NEWPIN" ended by CR LF (the replacement is the rest of the line); an empty line ends
// the table and a last line without line end is not used. The net builder creates a missing
// table empty; the drawing check only reads (`createWhenMissing` false).
class CPinNumberTable {
public:
    explicit CPinNumberTable(std::string path, bool createWhenMissing = true)
        : m_path(std::move(path)), m_create(createWhenMissing) {}
    // Replaces `pin` by the first matching line's replacement; true when a line matched.
    bool Replace(const std::string& ref, std::string& pin);

private:
    std::string m_path;
    bool m_create;
    std::optional<std::string> m_text;  // read once, on first use
};

// Writes the part lines of the parts section.
void WritePackages(const CObList<CQarnPart>& parts, std::string& out);

// Returns true after a completed run, false when the libraries, the drawing, the output file or
// the report were unusable (the message has been shown through `host`: 104 for an output that
// cannot be made, 105 for an output or report that cannot be written, each with the reason in
// brackets where it lies not in the file: msg::WriteFailed). The output is written whole or not
// at all: on any failure an earlier file of its name stays as it was. `okFlag` receives the
// tracer's ok flag after every tracing call and is left unchanged on failure. Paths are
// file-system paths. `named` is the name a failure of the output names, where the output is a
// work file that a job turns into the file the user knows (its netlist); empty: `output`.
bool BuildNetList(const std::string& input, const std::string& output,
                  const CNetBuildSettings& settings, bool usePwrSym, bool directMode,
                  const std::string& reportPath, int& okFlag, CNetToolHost& host,
                  const std::string& named = {});

// Writes `bytes` to a file opened at the start of a run and puts it in place. False after the
// write-failure message (105) naming `named`, with the reason where it lies not in the file; an
// earlier file then stays.
[[nodiscard]] bool PutInPlaceOrSay(platform::fs::CWholeFileWrite& file, const std::string& named,
                                   std::string_view bytes, CNetToolHost& host);

}  // namespace nettools
