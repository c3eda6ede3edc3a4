// The power class of a net in the native netlist (byte 2 of its records): power net, ground net
// or other, coded by the board kind.
//
//   board kind                      power  ground  other
//   two-layer                         1      2       0
//   multilayer, program at once      10     40       0
//   multilayer, Execute              11     41       0
//
// A net is a power net when its name, blanks around it removed, is "VCC", "VDD", "VEE" or "VSS"
// and a ground net when it is "GND" (any letter case). Any other name is looked up, when the
// power-symbol option is on, among the parts of the power-symbol library: the first library of
// the drawing's library list named "PWRSYM" (any letter case, folder and extension). A part of
// that name (any letter case) makes the net a ground net when its name holds "G" or "g", else a
// power net when it holds "V", "v" or "+"; other names stay "other".
//
// The library is read once, when the first name needs it; a library that cannot be read says
// so once and every name looked up there is "other".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "nettools/core/partlib.h"

namespace nettools {

class CNetToolHost;

struct CPowerCodes {
    std::uint8_t power;
    std::uint8_t ground;
};
inline constexpr CPowerCodes kTwoLayerCodes{1, 2};
inline constexpr CPowerCodes kMultilayerAtOnceCodes{10, 40};
inline constexpr CPowerCodes kMultilayerExecuteCodes{11, 41};

enum class EPowerClass { Other, Power, Ground };

class CPowerNetClass {
public:
    // `drawingPath` (a file-system path) chooses the settings file with the library list.
    CPowerNetClass(std::string drawingPath, bool usePwrSym, ECodeGeneration generation,
                   CNetToolHost& host);

    EPowerClass Classify(const std::string& netName);
    std::uint8_t Code(const std::string& netName, CPowerCodes codes);

private:
    void LoadPowerSymbols();

    std::string m_drawingPath;
    bool m_usePwrSym;
    ECodeGeneration m_generation;
    CNetToolHost& m_host;
    // The classes of the power-symbol parts by upper-cased name; read on first use.
    std::optional<std::unordered_map<std::string, EPowerClass>> m_symbols;
};

}  // namespace nettools
