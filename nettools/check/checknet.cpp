/*
 * Runs the drawing check. CheckDrawing opens and prepares the drawing, then calls CheckNet until a
 * call returns false. The first call writes the fixed report sections, and each call traces one
 * net.
 */
#include "nettools/check/checknet.h"

#include "nettools/check/checksections.h"
#include "nettools/core/dataerrorlist.h"
#include "nettools/core/netbuildrun.h"
#include "nettools/core/netprep.h"
#include "platform/fs/textfilewriter.h"

namespace nettools {

bool CheckNet(CQarnData& drawing, const CQarnData& asDrawn, CNetTracer& tracer, bool firstCall,
              const CCheckReport& report, CCheckFlags& flags) {
    if (firstCall) {
        platform::fs::CTextFileWriter& out = report.Rewrite();
        out.Write("\n");
        // The report then holds only the empty line, and the caller's loop stops after this first
        // call.
        if (drawing.m_pinNodes.empty()) return false;
        CPinNumberChanges changes;
        WriteFreePins(drawing.m_wires, drawing.m_pinNodes, asDrawn, changes, out, flags);
        out.Write("\n");
        WriteWiresThroughPins(drawing.m_wires, drawing.m_pinNodes, asDrawn, out);
        // Free pins and wires through pins are reported on the joined wires. Antenna ends are
        // found after the cut, which here also divides at power-part pins because kCheckBuild's
        // divideAtPowerPins is true.
        DivideWires(drawing.m_wires, asDrawn, kCheckBuild.divideAtPowerPins);
        WriteAntennaEnds(drawing.m_wires, drawing.m_pinNodes, asDrawn, out, flags);
        WriteDataErrorEntries(asDrawn, out, flags, true);
        out.Write("\n");
    }
    return tracer.TraceNet(drawing, asDrawn, firstCall, report, flags);
}

bool CheckDrawing(const std::string& input, bool usePwrSym, const std::string& reportPath,
                  int& okFlag, CNetToolHost& host) {
    CNetBuildRun run(kCheckBuild);
    if (!run.Open(input, usePwrSym, host)) return false;
    run.JoinWires();
    run.NameNets(false);

    const CCheckReport report(reportPath);
    CCheckFlags flags;
    flags.blankLineBeforeHeading = true;  // the list follows the check's sections
    CNetTracer tracer({.followWiresOverPoints = true, .exemptPowerPartNames = false});
    for (bool first = true;; first = false) {
        // ResetNetLists runs before every step and once more after the last, before the all-clear
        // line is appended.
        tracer.ResetNetLists();
        const bool more = CheckNet(run.Drawing(), run.AsDrawn(), tracer, first, report, flags);
        okFlag = flags.ok;
        if (!more) break;
    }
    tracer.ResetNetLists();
    report.AppendAllClearUnlessFound(flags);
    return CloseReportOrSay(report, host);
}

}  // namespace nettools
