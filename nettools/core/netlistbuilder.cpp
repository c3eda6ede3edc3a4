#include "nettools/core/netlistbuilder.h"

#include <cstdio>

#include "nettools/core/netnaming.h"
#include "nettools/core/netprep.h"
#include "nettools/core/nettoolhost.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/trace/trace.h"

namespace nettools {

void CPinNumberTable::Replace(const std::string& ref, std::string& pin) {
    if (!m_text) {
        using platform::fs::CreateResult;
        // Opened with create-if-missing: a missing table is left behind empty and replaces
        // nothing.
        if (platform::fs::CreateExclusive(m_path) == CreateResult::AlreadyThere) {
            m_text = platform::fs::ReadFile(m_path).value_or(std::string());
        } else {
            m_text = std::string();
        }
    }
    std::string_view rest = *m_text;
    for (;;) {
        const std::size_t cr = rest.find('\r');
        if (cr == 0 || cr == std::string_view::npos) return;
        const std::string_view line = rest.substr(0, cr);
        rest = cr + 2 <= rest.size() ? rest.substr(cr + 2) : std::string_view();
        const std::size_t blank1 = line.find(' ');
        if (blank1 == std::string_view::npos) continue;
        const std::size_t blank2 = line.find(' ', blank1 + 1);
        if (blank2 == std::string_view::npos) continue;
        if (line.substr(0, blank1) == ref && line.substr(blank1 + 1, blank2 - blank1 - 1) == pin) {
            pin.assign(line.substr(blank2 + 1));
            return;
        }
    }
}

void WritePackages(const CObList<CQarnPart>& parts, std::string& out) {
    for (const auto& part : parts) {
        if (IsSupplyPart(*part)) continue;
        out += part->GetName() + " " + part->GetRef() + "\n";
    }
}

namespace {

void TraceCount(const char* what, std::size_t n) {
    if (platform::trace::Enabled()) {
        platform::trace::TraceRaw(std::string(what) + std::to_string(n) + "\n");
    }
}

// Loads the libraries and reads the drawing, and again, from the same bytes, as the data check
// sees it (as drawn), so that both always agree. False after the message.
bool LoadDrawing(const std::string& input, bool usePwrSym, CLibraryTable& libraries,
                 CQarnData& drawing, CQarnData& asDrawn, CNetToolHost& host) {
    if (!libraries.LoadLibraries(input, usePwrSym, host)) {
        host.Message(msg::kLibraryFailed, EIcon::Exclamation, EButtons::Ok);
        return false;
    }
    auto bytes = platform::fs::ReadFile(input);
    const int read = bytes ? drawing.ReadQX2Bytes(*bytes, libraries) : kReadCannotOpen;
    if (read == kReadOk) {
        asDrawn.ReadQX2Bytes(*bytes, libraries);
        return true;
    }
    if (read == kReadCannotOpen) {
        host.Message(msg::Format(msg::kOpenFailed, input), EIcon::Exclamation, EButtons::Ok);
    } else if (read == kReadBadData) {
        host.Message(msg::Format(msg::kReadFailed, input), EIcon::Exclamation, EButtons::Ok);
    } else {
        host.Message(msg::kPartMissing, EIcon::Exclamation, EButtons::Ok);
    }
    return false;
}

// Joins and cuts the wires, writes the parts section, makes the pin nodes and names wires and
// pins from power parts, tags and labels, in that order.
void PrepareNets(CQarnData& drawing, const CNetBuildSettings& settings, bool directMode,
                 std::string& out) {
    s_JointWire(drawing.m_wires);
    TraceCount("JOINT WIRE-", drawing.m_wires.size());
    DivideWires(drawing.m_wires, drawing, settings.divideAtPowerPins);
    TraceCount("DIVIDE WIRE-", drawing.m_wires.size());
    if (!directMode) {
        out += "$PACKAGES\n";
        WritePackages(drawing.m_parts, out);
    }
    MakePinNodes(drawing.m_parts, drawing.m_pinNodes);
    NameFromPowerPart(drawing.m_wires, drawing.m_pinNodes, drawing.m_powerParts);
    NameFromTag(drawing.m_wires, drawing.m_pinNodes, drawing.m_tags);
    NameFromLabel(drawing.m_wires, drawing.m_labels);
}

// One net of the nets section: "NAME REF PIN" per pin, pin numbers changed by the table.
void WriteNetLines(const std::string& name, std::vector<NetPin>& pins, CPinNumberTable& pinTable,
                   std::string& out) {
    for (NetPin& pin : pins) {
        pinTable.Replace(pin.m_ref, pin.m_pinNum);
        out += name + " " + pin.m_ref + " " + pin.m_pinNum + "\n";
    }
}

// One net in direct mode: "NAME;   " and "REF.PIN " per pin, four to a line, a continuation
// line starting after " ,\n     "; pin numbers as they are.
void WriteDirectNet(const std::string& name, const std::vector<NetPin>& pins, std::string& out) {
    out += name + ";   ";
    int onLine = 0;
    for (std::size_t i = 0; i < pins.size(); ++i) {
        out += pins[i].m_ref + "." + pins[i].m_pinNum;
        if (++onLine == 4 && i + 1 < pins.size()) {
            out += " ,\n     ";
            onLine = 0;
        } else {
            out += " ";
        }
    }
    if (onLine > 0) out += "\n";
}

// Traces every net and writes those of two pins or more; unnamed ones are counted "N%05d".
// `okFlag` follows the tracer's ok flag after every call. Returns the job's flags.
CCheckFlags TraceNets(CQarnData& drawing, const CQarnData& asDrawn, bool directMode,
                      const std::string& reportPath, int& okFlag, std::string& out) {
    CPinNumberTable pinTable(platform::fs::InProgramFolder("tmp.pto99"));
    const CCheckReport report(reportPath);
    CCheckFlags flags;
    CNetTracer tracer;
    int counter = 1;
    for (bool first = true;; first = false) {
        tracer.ResetNetLists();
        const bool more = tracer.ExtractNet(drawing, asDrawn, first, report, flags);
        okFlag = flags.ok;
        if (!more) break;
        if (tracer.m_currentNetPins.size() < 2) continue;
        std::string name;
        if (!tracer.m_netNames.empty()) {
            name = tracer.m_netNames.front();
        } else {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "N%05d", counter++);
            name = buffer;
        }
        if (directMode) {
            WriteDirectNet(name, tracer.m_currentNetPins, out);
        } else {
            WriteNetLines(name, tracer.m_currentNetPins, pinTable, out);
        }
    }
    tracer.ResetNetLists();
    return flags;
}

}  // namespace

bool BuildNetList(const std::string& input, const std::string& output,
                  const CNetBuildSettings& settings, bool usePwrSym, bool directMode,
                  const std::string& reportPath, int& okFlag, CNetToolHost& host) {
    CLibraryTable libraries(settings.generation, settings.libraryFailure);
    CQarnData drawing, asDrawn;
    if (!LoadDrawing(input, usePwrSym, libraries, drawing, asDrawn, host)) return false;
    if (!platform::fs::WriteFile(output, "")) {
        host.Message(msg::Format(msg::kOpenFailed, output), EIcon::Exclamation, EButtons::Ok);
        return false;
    }

    std::string out;
    PrepareNets(drawing, settings, directMode, out);
    if (!directMode) out += "$NETS\n";
    const CCheckFlags flags = TraceNets(drawing, asDrawn, directMode, reportPath, okFlag, out);
    okFlag = flags.ok;
    if (!directMode) out += "$END\n";
    libraries.FreeLibraries();
    if (flags.finding == 0) CCheckReport(reportPath).Append("\n" + ReportTexts().allClear);
    if (!platform::fs::WriteFile(output, platform::fs::ToCrLf(out))) {
        host.Message(msg::Format(msg::kWriteFailed, output), EIcon::Exclamation, EButtons::Ok);
        return false;
    }
    return true;
}

}  // namespace nettools
