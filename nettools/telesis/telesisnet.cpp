#include "nettools/telesis/telesisnet.h"

#include "nettools/core/netbuildrun.h"
#include "nettools/core/nettoolhost.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace nettools {

namespace {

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
    if (!run.Open(input, usePwrSym, host)) return false;
    // Created anew before the work starts, so that an output that cannot be written stops the
    // run before anything is traced or reported.
    if (!platform::fs::WriteFile(output, "")) {
        host.Message(msg::Format(msg::kOpenFailed, output), EIcon::Exclamation, EButtons::Ok);
        return false;
    }
    run.PrepareWires();
    run.NameNets();

    std::string out = csvMode ? "" : "$NETS\n";
    CPinNumberTable pinTable(platform::fs::InProgramFolder("tmp.pto99"));
    run.TraceNets(reportPath, okFlag, [&](const std::string& name, std::vector<NetPin>& pins) {
        if (csvMode) {
            AppendCsvNet(out, name, pins);
            return;
        }
        for (NetPin& pin : pins) pinTable.Replace(pin.m_ref, pin.m_pinNum);
        AppendTelesisNet(out, name, pins);
    });
    if (!csvMode) out += "$END\n";

    if (!platform::fs::WriteFile(output, platform::fs::ToCrLf(out))) {
        host.Message(msg::Format(msg::kWriteFailed, output), EIcon::Exclamation, EButtons::Ok);
        return false;
    }
    return true;
}

}  // namespace nettools
