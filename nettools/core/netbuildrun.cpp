/*
 * Carries out the shared steps of one net-builder run and the failure messages its drivers show.
 * CNetBuildRun holds the settings, the library table and two drawings parsed from the same bytes.
 * m_drawing is joined, cut, named and consumed by tracing, while m_asDrawn stays as read for the
 * report. A driver calls Open or OpenWithOutput, then NameNets, then TraceNets with a NetWriter
 * that formats each net. Each step that fails shows its message through the host and returns false
 * or null.
 */
#include "nettools/core/netbuildrun.h"

#include <cstdio>

#include "nettools/core/netnaming.h"
#include "nettools/core/netprep.h"
#include "nettools/core/nettoolhost.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/wholefile.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace nettools {

namespace {

// The text is built only when tracing is enabled, so a disabled trace costs no string work.
void TraceCount(const char* what, std::size_t n) {
    if (platform::trace::Enabled()) {
        platform::trace::TraceRaw(std::string(what) + std::to_string(n) + "\n");
    }
}

}  // namespace

void ShowReadFailure(int result, const std::string& input, CNetToolHost& host,
                     const CQarnData* drawing) {
    // Any result other than cannot-open or bad-data falls through to the missing-part message.
    if (result == kReadCannotOpen) {
        host.Message(msg::Format(msg::kOpenFailed, input), Icon::Exclamation, Buttons::Ok);
    } else if (result == kReadBadData) {
        host.Message(platform::fs::LoadFailedMessage(input), Icon::Exclamation, Buttons::Ok);
    } else {
        std::string text(msg::kPartMissing);
        // The part detail is added only when a drawing was passed and its read recorded a missing
        // part name. Both names are converted from CP932 for the message.
        if (drawing && !drawing->m_missingPart.empty()) {
            text += "\n部品 " + platform::text::Cp932ToUtf8(drawing->m_missingPart) + " (参照名 " +
                    platform::text::Cp932ToUtf8(drawing->m_missingRef) + ")";
        }
        host.Message(text, Icon::Exclamation, Buttons::Ok);
    }
}

bool CloseReportOrSay(const CCheckReport& report, CNetToolHost& host) {
    // Close puts the report in place; on failure the message names the report's path with its
    // error.
    if (report.Close()) return true;
    host.Message(msg::WriteFailed(report.Path(), report.Error()), Icon::Exclamation, Buttons::Ok);
    return false;
}

CNetBuildRun::CNetBuildRun(const CNetBuildSettings& settings)
    : m_settings(settings), m_libraries(settings.generation, settings.libraryFailure) {}

bool CNetBuildRun::Open(const std::string& input, bool usePwrSym, CNetToolHost& host) {
    // Libraries load before the drawing because the drawing's parts point into the library table.
    if (!m_libraries.LoadLibraries(input, usePwrSym, host)) {
        host.Message(msg::kLibraryFailed, Icon::Exclamation, Buttons::Ok);
        return false;
    }
    // The drawing is read once; the report's view of it as drawn is parsed from the same bytes,
    // so both always agree.
    std::string bytes;
    int read = ReadDrawingFile(input, bytes);
    // The bytes are parsed only if the raw read succeeded, so `read` carries the result of
    // whichever step failed first.
    if (read == kReadOk) read = m_drawing.ReadQX2Bytes(bytes, m_libraries);
    if (read != kReadOk) {
        ShowReadFailure(read, input, host, &m_drawing);
        // The partial drawing is deleted before the libraries its parts point into are freed.
        m_drawing.DeleteAll();
        m_libraries.FreeLibraries();
        return false;
    }
    // Its result is not checked; these are the bytes and libraries m_drawing was just read from
    // without error.
    m_asDrawn.ReadQX2Bytes(bytes, m_libraries);
    return true;
}

std::unique_ptr<platform::fs::CWholeFileWrite> CNetBuildRun::OpenWithOutput(
    const std::string& input, const std::string& output, bool usePwrSym, CNetToolHost& host,
    const std::string& named) {
    if (!Open(input, usePwrSym, host)) return nullptr;
    // Created only after Open succeeded. When it is not open, the message names `named` rather
    // than the path on disk.
    auto file = std::make_unique<platform::fs::CWholeFileWrite>(output);
    if (!file->IsOpen()) {
        host.Message(msg::OpenFailed(named, file->Error()), Icon::Exclamation, Buttons::Ok);
        return nullptr;
    }
    // The wires are joined and cut only once the output is known to be open.
    PrepareWires();
    return file;
}

void CNetBuildRun::JoinWires() {
    s_JointWire(m_drawing.m_wires);
    TraceCount("JOINT WIRE-", m_drawing.m_wires.size());
}

void CNetBuildRun::PrepareWires() {
    JoinWires();
    DivideWires(m_drawing.m_wires, m_drawing, m_settings.divideAtPowerPins);
    TraceCount("DIVIDE WIRE-", m_drawing.m_wires.size());
}

void CNetBuildRun::NameNets(bool powerNamesAlongWires) {
    MakePinNodes(m_drawing.m_parts, m_drawing.m_pinNodes);
    NameFromPowerPart(m_drawing.m_wires, m_drawing.m_pinNodes, m_drawing.m_powerParts,
                      powerNamesAlongWires);
    NameFromTag(m_drawing.m_wires, m_drawing.m_pinNodes, m_drawing.m_tags);
    NameFromLabel(m_drawing.m_wires, m_drawing.m_labels);
}

bool CNetBuildRun::TraceNets(const std::string& reportPath, int& okFlag, const NetWriter& write,
                             CNetToolHost& host) {
    const CCheckReport report(reportPath);
    CCheckFlags flags;
    CNetTracer tracer;
    // The counter advances only after the two-pin check and only for unnamed nets. For example, an
    // unnamed net, a one-pin net, then an unnamed net give N00001 and N00002.
    int counter = 1;
    // `first` is true only for the first ExtractNet call of the loop.
    for (bool first = true;; first = false) {
        tracer.ResetNetLists();
        const bool more = tracer.ExtractNet(m_drawing, m_asDrawn, first, report, flags);
        // Copied after every call, including the last one, which reports no more nets.
        okFlag = flags.ok;
        if (!more) break;
        // Nets with fewer than two pins are skipped with no name taken and no counter change.
        if (tracer.m_currentNetPins.size() < 2) continue;
        std::string name;
        if (!tracer.m_netNames.empty()) {
            name = tracer.m_netNames.front();
        } else {
            // Sixteen bytes hold "N%05d" for any int; counts above 99999 simply widen, as in
            // N100000.
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "N%05d", counter++);
            name = buffer;
        }
        write(name, tracer.m_currentNetPins);
    }
    tracer.ResetNetLists();
    report.AppendAllClearUnlessFound(flags);
    return CloseReportOrSay(report, host);
}

void AppendTelesisNet(std::string& out, const std::string& name, const std::vector<NetPin>& pins) {
    out += name + ";   ";
    for (std::size_t i = 0; i < pins.size(); ++i) {
        out += pins[i].m_ref + "." + pins[i].m_pinNum;
        // For five pins, after the fourth (i = 3) the line is full and a fifth follows, so " ,\n
        // " is written. With exactly four pins the last gets a plain blank.
        const bool lineFull = (i + 1) % 4 == 0;
        out += lineFull && i + 1 < pins.size() ? " ,\n     " : " ";
    }
    out += "\n";
}

}  // namespace nettools
