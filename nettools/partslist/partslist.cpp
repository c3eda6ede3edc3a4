/*
 * Produces the parts-list work file. The libraries are loaded and the drawing is read into a
 * CPartsData. Its parts are then written one line each after "$PACKAGES", with supply connections
 * left out. The text is converted to CR LF and handed to PutInPlaceOrSay together with the name
 * that messages show.
 */
#include "nettools/partslist/partslist.h"

#include "nettools/core/librarytable.h"
#include "nettools/core/netbuildrun.h"
#include "nettools/core/nettoolhost.h"
#include "nettools/partslist/partsdata.h"
#include "platform/fs/files.h"
#include "platform/fs/wholefile.h"

namespace nettools {

namespace {

// A two-pin part whose pin 0 is named "VCC" or "GND" is a supply connection, not a part to buy.
// ("V+" and "V-" parts are listed, unlike in the netlist's parts section.)
bool IsUnlisted(const CQarnPart& part) {
    // Only parts with exactly two nodes qualify; a part with no name for pin 0 stays listed.
    if (part.GetNodeCount() != 2) return false;
    const std::string* pin0 = part.GetPinName(0);
    return pin0 && (*pin0 == "VCC" || *pin0 == "GND");
}

}  // namespace

void WritePartsList(const CObList<CQarnPart>& parts, std::string& out) {
    for (const auto& part : parts) {
        if (IsUnlisted(*part)) continue;
        out += part->GetName() + " " + part->GetRef() + "\n";
    }
}

bool BuildPartsList(const std::string& drawing, const std::string& work,
                    const CNetBuildSettings& settings, bool usePwrSym, bool csvMode,
                    CNetToolHost& host, const std::string& named) {
    // Messages name the report when one is given, else the work file itself.
    const std::string& shown = named.empty() ? work : named;
    CLibraryTable libraries(settings.generation, settings.libraryFailure);
    if (!libraries.LoadLibraries(drawing, usePwrSym, host)) {
        host.Message(msg::kLibraryFailed, Icon::Exclamation, Buttons::Ok);
        return false;
    }
    CPartsData data;
    if (const int read = data.ReadPartsQX2(drawing, libraries); read != kReadOk) {
        ShowReadFailure(read, drawing, host, &data);
        return false;
    }
    platform::fs::CWholeFileWrite file(work);
    if (!file.IsOpen()) {
        host.Message(msg::OpenFailed(shown, file.Error()), Icon::Exclamation, Buttons::Ok);
        return false;
    }
    std::string out;
    // In CSV mode `out` stays empty, so the work file is written with no content.
    if (!csvMode) {
        out += "$PACKAGES\n";
        WritePartsList(data.m_parts, out);
    }
    return PutInPlaceOrSay(file, shown, platform::fs::ToCrLf(out), host);
}

}  // namespace nettools
