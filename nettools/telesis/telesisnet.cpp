/*
 * Builds a Telesis or CSV netlist in memory and puts it at the output path in one step. The run
 * opens the drawing and output, names the nets, then traces them, and the callback appends each
 * net to `out`. Only a complete trace is converted to CR LF and put in place.
 */
#include "nettools/telesis/telesisnet.h"

#include "nettools/core/netbuildrun.h"
#include "nettools/core/nettoolhost.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"

namespace nettools {

namespace {

// Example: net "GND" with pins R1.1 and C1.2 gives the lines "GND","R1","1" and "GND","C1","2".
void AppendCsvNet(std::string& out, const std::string& name, const std::vector<NetPin>& pins) {
    for (const NetPin& pin : pins) {
        out += "\"" + name + "\",\"" + pin.m_ref + "\",\"" + pin.m_pinNum + "\"\n";
    }
}

}  // namespace

bool BuildTelesisNet(const std::string& input, const std::string& output,
                     const CNetBuildSettings& settings, bool usePwrSym, bool csvMode,
                     const std::string& reportPath, int& okFlag, CNetToolHost& host) {
    CNetBuildRun run(settings);
    const std::unique_ptr<platform::fs::CWholeFileWrite> file =
        run.OpenWithOutput(input, output, usePwrSym, host, output);
    // OpenWithOutput has already shown its message; nothing has been written.
    if (!file) return false;
    run.NameNets();

    std::string out = csvMode ? "" : "$NETS\n";
    CPinNumberTable pinTable(platform::fs::InProgramFolder(kPinTableFile));
    const bool reported = run.TraceNets(
        reportPath, okFlag,
        [&](const std::string& name, std::vector<NetPin>& pins) {
            if (csvMode) {
                AppendCsvNet(out, name, pins);
                return;
            }
            // Only the Telesis form rewrites pin numbers through the table, in place in `pins`,
            // before the net is appended.
            for (NetPin& pin : pins) pinTable.Replace(pin.m_ref, pin.m_pinNum);
            AppendTelesisNet(out, name, pins);
        },
        host);
    // On a failed trace the text built so far is dropped and nothing is put at the output path.
    if (!reported) return false;
    if (!csvMode) out += "$END\n";
    // ToCrLf turns every "\n" of the text into CR LF as the whole file is put in place.
    return PutInPlaceOrSay(*file, output, platform::fs::ToCrLf(out), host);
}

}  // namespace nettools
