/*
 * Gives each net name a power class and the byte that encodes it. Classify checks the fixed supply
 * names first. Only with the power-symbol option on does it consult a table of power-symbol parts,
 * built from the drawing's library list on the first lookup that needs it. Code maps the class to
 * the board kind's codes. The table stays in the object, so each object reads a library at most
 * once.
 */
#include "nettools/native/powernetclass.h"

#include "nettools/core/librarytable.h"
#include "nettools/core/nettoolhost.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace nettools {

namespace {

using platform::text::FindChar;

std::string Trimmed(const std::string& name) {
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // A name of blanks only gives an empty name, which matches none of the fixed names.
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// The class a power-symbol part's name gives (ground wins over power). The letters are looked
// for as characters, never as the second byte of a double-byte character.
EPowerClass ClassOfSymbol(const std::string& name) {
    auto holds = [&name](char c) { return FindChar(name, c) != std::string::npos; };
    // Ground is tested first, so a name such as "VGND", holding both letters, is a ground class.
    if (holds('G') || holds('g')) return EPowerClass::Ground;
    if (holds('V') || holds('v') || holds('+')) return EPowerClass::Power;
    return EPowerClass::Other;
}

}  // namespace

CPowerNetClass::CPowerNetClass(std::string drawingPath, bool usePwrSym, ECodeGeneration generation,
                               CNetToolHost& host)
    : m_drawingPath(std::move(drawingPath)),
      m_usePwrSym(usePwrSym),
      m_generation(generation),
      m_host(host) {}

EPowerClass CPowerNetClass::Classify(const std::string& netName) {
    const std::string name = platform::text::ToUpper(Trimmed(netName));
    if (name == "VCC" || name == "VDD" || name == "VEE" || name == "VSS") return EPowerClass::Power;
    if (name == "GND") return EPowerClass::Ground;
    // With the option off the library is never read, and every name that is not a fixed name is
    // "other".
    if (!m_usePwrSym) return EPowerClass::Other;
    if (!m_symbols) LoadPowerSymbols();
    const auto it = m_symbols->find(name);
    return it == m_symbols->end() ? EPowerClass::Other : it->second;
}

// For "gnd" with the multilayer Execute codes, Classify gives Ground and the result is 41; a net
// of class Other always gives 0.
std::uint8_t CPowerNetClass::Code(const std::string& netName, CPowerCodes codes) {
    switch (Classify(netName)) {
        case EPowerClass::Power:
            return codes.power;
        case EPowerClass::Ground:
            return codes.ground;
        case EPowerClass::Other:
            break;
    }
    return 0;
}

void CPowerNetClass::LoadPowerSymbols() {
    // The table exists from here on, even when it stays empty. So a library that cannot be read,
    // or a list without a PWRSYM library, is not looked for again, and those names stay "other".
    m_symbols.emplace();
    for (const std::string& value : CLibraryTable::ReadLibraryList(m_drawingPath)) {
        const std::optional<std::string> path = platform::fs::FromFilePath(value);
        if (!path || !CLibraryTable::IsPowerSymbolLibrary(*path)) continue;
        CPartLib library;
        if (!library.ReadLibraryName(*path, m_generation)) {
            m_host.Message(platform::fs::LoadFailedMessage(*path), Icon::Information, Buttons::Ok);
            return;
        }
        for (int e = 0; e < library.GetCount(); ++e) {
            const std::string& name = library.GetPartIndex(e)->GetName();
            if (platform::trace::Enabled()) {
                platform::trace::TraceRaw("PWRSYM " + platform::text::Cp932ToUtf8(name) + "\n");
            }
            // Parts whose names differ only in letter case give the same class.
            m_symbols->emplace(platform::text::ToUpper(name), ClassOfSymbol(name));
        }
        return;  // the first such library only
    }
}

}  // namespace nettools
