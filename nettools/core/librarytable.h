// The tools' library table: 51 slots filled from the [Library] list of the editor's settings
// file "Tebrix_Drafter.INI", and the list of power-part names fed by the "PWRSYM" library.
//
// Slots are filled from 0 upwards without gaps; every walk over the table (FindPart) stops at
// the first empty slot, so the order of the keys decides which library wins a name.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "nettools/core/partlib.h"

namespace nettools {

class CNetToolHost;

class CLibraryTable {
public:
    static constexpr int kSlots = 51;

    CLibraryTable(ECodeGeneration generation, ELibraryFailure failure)
        : m_generation(generation), m_failure(failure) {}

    // Loads the libraries listed in "Tebrix_Drafter.INI": the one in the drawing's folder when
    // it opens, else the one in the program folder. `drawingPath` is a file-system path.
    bool LoadLibraries(const std::string& drawingPath, bool usePwrSym, CNetToolHost& host);
    // The same from the values of the keys LIB0, LIB1, ... as the settings file holds them
    // (CP932 paths, "\" or "/"); an empty value ends the list.
    bool LoadLibraryList(const std::vector<std::string>& values, bool usePwrSym,
                         CNetToolHost& host);
    void FreeLibraries();

    ECodeGeneration GetGeneration() const { return m_generation; }
    int GetLibraryCount() const;
    const CPartLib* GetLibrary(int slot) const;

    // The first entry, in slot order and then in entry order, whose name equals `name` exactly.
    const CPartIndex* FindPart(const std::string& name, int* slot = nullptr,
                               int* entry = nullptr) const;
    // "VCC", "VDD", "GND", "VEE", "VSS" or a name of the power-part list, in any letter case.
    bool IsPowerPartName(const std::string& name) const;
    const std::vector<std::string>& GetPowerPartNames() const { return m_powerNames; }

    // Where the library list is read from (a file-system path).
    static std::string SettingsFileFor(const std::string& drawingPath);
    // True for the power-symbol library: a file named "PWRSYM" in any letter case, in any
    // folder and with any extension (a file-system path).
    static bool IsPowerSymbolLibrary(const std::string& path);
    // The values of the keys LIB0 to LIB50 of that file, up to the first empty one (CP932, as
    // the file holds them).
    static std::vector<std::string> ReadLibraryList(const std::string& drawingPath);

private:
    ECodeGeneration m_generation;
    ELibraryFailure m_failure;
    std::array<std::unique_ptr<CPartLib>, kSlots> m_slots;
    std::vector<std::string> m_powerNames;
};

}  // namespace nettools
