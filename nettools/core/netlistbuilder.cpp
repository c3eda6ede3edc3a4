/*
 * Drives a net-builder run that turns the drawing into the intermediate netlist, and supplies the
 * pin-number table it applies. BuildNetList takes CNetBuildRun through its steps and collects the
 * whole output text in memory: parts section, nets through the NetWriter, and end marker. It hands
 * that text to PutInPlaceOrSay only after tracing and the report have succeeded. CPinNumberTable
 * reads its file on the first Replace and then answers every later call from the cached text.
 */
#include "nettools/core/netlistbuilder.h"

#include "nettools/core/netbuildrun.h"
#include "nettools/core/nettoolhost.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"

namespace nettools {

bool CPinNumberTable::Replace(const std::string& ref, std::string& pin) {
    // The table is loaded on the first call only; afterwards m_text holds it, possibly empty.
    if (!m_text) {
        using platform::fs::CreateResult;
        // Opened with create-if-missing: a missing table is left behind empty and replaces
        // nothing.
        if (!m_create || platform::fs::CreateExclusive(m_path) == CreateResult::AlreadyThere) {
            m_text = platform::fs::ReadFile(m_path).value_or(std::string());
        } else {
            m_text = std::string();
        }
    }
    std::string_view rest = *m_text;
    for (;;) {
        const std::size_t cr = rest.find('\r');
        // A CR at position 0 is an empty line and ends the table. No CR means the rest is an
        // unterminated last line, which is not used.
        if (cr == 0 || cr == std::string_view::npos) return false;
        const std::string_view line = rest.substr(0, cr);
        // Skips the CR and the byte after it. When the CR is the last byte, nothing remains.
        rest = cr + 2 <= rest.size() ? rest.substr(cr + 2) : std::string_view();
        const std::size_t blank1 = line.find(' ');
        // Lines with fewer than two blanks cannot match and are skipped.
        if (blank1 == std::string_view::npos) continue;
        const std::size_t blank2 = line.find(' ', blank1 + 1);
        if (blank2 == std::string_view::npos) continue;
        // For the line "U1 3 5", ref "U1" with pin "3" becomes "5". The replacement is everything
        // after the second blank, further blanks included.
        if (line.substr(0, blank1) == ref && line.substr(blank1 + 1, blank2 - blank1 - 1) == pin) {
            pin.assign(line.substr(blank2 + 1));
            return true;
        }
    }
}

void WritePackages(const CObList<CQarnPart>& parts, std::string& out) {
    for (const auto& part : parts) {
        // Supply parts are left out of the parts section.
        if (IsSupplyPart(*part)) continue;
        out += part->GetName() + " " + part->GetRef() + "\n";
    }
}

namespace {

// One net of the nets section: "NAME REF PIN" per pin, pin numbers changed by the table.
void WriteNetLines(const std::string& name, std::vector<NetPin>& pins, CPinNumberTable& pinTable,
                   std::string& out) {
    for (NetPin& pin : pins) {
        // The pin number is changed in place, so the caller's pin vector carries the new number
        // too.
        pinTable.Replace(pin.m_ref, pin.m_pinNum);
        out += name + " " + pin.m_ref + " " + pin.m_pinNum + "\n";
    }
}

}  // namespace

bool BuildNetList(const std::string& input, const std::string& output,
                  const CNetBuildSettings& settings, bool usePwrSym, bool directMode,
                  const std::string& reportPath, int& okFlag, CNetToolHost& host,
                  const std::string& named) {
    const std::string& shown = named.empty() ? output : named;
    CNetBuildRun run(settings);
    const std::unique_ptr<platform::fs::CWholeFileWrite> file =
        run.OpenWithOutput(input, output, usePwrSym, host, shown);
    if (!file) return false;
    std::string out;
    // Direct mode writes no section lines and no parts.
    if (!directMode) {
        out += "$PACKAGES\n";
        WritePackages(run.Drawing().m_parts, out);
    }
    run.NameNets();
    if (!directMode) out += "$NETS\n";

    // In direct mode the nets take the Telesis line form, with the pin numbers as they are.
    CPinNumberTable pinTable(platform::fs::InProgramFolder(kPinTableFile));
    const bool reported = run.TraceNets(
        reportPath, okFlag,
        [&](const std::string& name, std::vector<NetPin>& pins) {
            if (directMode) {
                AppendTelesisNet(out, name, pins);
            } else {
                WriteNetLines(name, pins, pinTable, out);
            }
        },
        host);
    // On a report failure the run ends before anything is written to the output file.
    if (!reported) return false;
    if (!directMode) out += "$END\n";
    // Line ends become CR LF here, once, for the whole text.
    return PutInPlaceOrSay(*file, shown, platform::fs::ToCrLf(out), host);
}

bool PutInPlaceOrSay(platform::fs::CWholeFileWrite& file, const std::string& named,
                     std::string_view bytes, CNetToolHost& host) {
    // Commit is tried only after a successful Write, and Error then describes whichever of the two
    // failed.
    if (file.Write(bytes) && file.Commit(false)) return true;
    host.Message(msg::WriteFailed(named, file.Error()), Icon::Exclamation, Buttons::Ok);
    return false;
}

}  // namespace nettools
