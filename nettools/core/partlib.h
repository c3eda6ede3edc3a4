// The net tools' part libraries: one loaded library file (`CPartLib`), its name entries
// (`CPartIndex`; aliases share a body), part bodies (`CPartData`), pins (`CPartPin`) and patterns.
//
// Only what the net, check and parts-list programs ask of a library is kept: names, sizes in grid
// units, the reference prefix, the pins with their status words, names and per-block numbers.
// Pattern bitmaps are read past and not kept: a text library keeps its patterns' names, a binary
// one each part's pattern index.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "libstore/pinword.h"

namespace nettools {

class CNetToolHost;

// Which form of the part and library code a program carries. Generation B also reads the
// half-pitch key "D" of a text library and places the pins of half-pitch parts every 5 units.
enum class ECodeGeneration { A, B };

// What a program does after a library file failed to load. Both show which file failed.
enum class ELibraryFailure {
    Stop,       // loading stops and the job gives up
    KeepEmpty,  // the library stays as an empty library in its slot and loading goes on
};

// Pin status word (libstore/pinword.h): bits 0-7 position along the side in pin steps, bits
// 16-17 side (0 left, 1 top, 2 right, 3 bottom of the unrotated symbol); bit 28 short, 30
// clock, 31 negation. kNoPin (all bits) stands for "no such pin".

class CPartPin {
public:
    std::string m_name;  // CP932; an overlined character has bit 7 set
    std::uint32_t m_status = 0;
    // One number per block: "+" (shown) or "-" (hidden) followed by the number text;
    // nullopt when the library gave the pin no number for that block.
    std::vector<std::optional<std::string>> m_numbers;
};

class CPartData {
public:
    std::string m_prefix = "U";
    int m_sizeX = 0;  // grid units
    int m_sizeY = 0;
    int m_blocks = 0;
    int m_halfPitch = 0;      // "D" key; only the value 1 selects the half pitch
    int m_patternIndex = -1;  // index into the library's pattern names, -1 for none
    int m_sideMask = 0;       // 1 left, 2 top, 4 right, 8 bottom
    std::vector<CPartPin> m_pins;
};

class CPartIndex {
public:
    CPartIndex(std::string name, const CPartData* body) : m_name(std::move(name)), m_body(body) {}

    const std::string& GetName() const { return m_name; }
    const CPartData* GetBody() const { return m_body; }
    int GetSizeX() const { return m_body ? m_body->m_sizeX : 0; }
    int GetSizeY() const { return m_body ? m_body->m_sizeY : 0; }
    int GetPinCount() const { return m_body ? static_cast<int>(m_body->m_pins.size()) : 0; }
    bool IsHalfPitch() const { return m_body && m_body->m_halfPitch == 1; }
    // kNoPin when the entry has no body or the index is not below the pin count.
    std::uint32_t GetPinStatus(int pin) const;
    // nullptr when the index is not below the pin count.
    const std::string* GetPinName(int pin) const;
    // The stored number text ("+" or "-" first); nullptr when there is none for that block,
    // the block is not below the block count or the pin index is not below the pin count.
    const std::string* GetPinNum(int pin, int block) const;

private:
    std::string m_name;
    const CPartData* m_body;
};

class CPartLib {
public:
    // Loads one library file (".LB3" text by its extension in any letter case, anything else
    // binary). True on success; on failure the library is left empty. A library that already
    // holds a file name refuses a second load.
    bool ReadLibraryName(const std::string& path, ECodeGeneration generation);

    // The readers, usable on their own (tests). The text reader takes the file's bytes.
    bool ReadLb3Bytes(const std::string& bytes, ECodeGeneration generation);
    bool ReadLibBinaryBytes(const std::string& bytes);

    const std::string& GetFileName() const { return m_fileName; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const CPartIndex* GetPartIndex(int index) const;
    // Empties the library (its file name stays unset).
    void Clear();

    // Binary pin-number word -> number text; true for a shown number (bit 15 clear). A letter
    // with the number 0 is the letter alone ("A"), where the editor's reader gives "A0".
    static bool DecodePinNum(std::uint16_t word, std::string& text);
    // Binary pin word -> pin status word (PinStatusFromLibWord).
    static std::uint32_t DecodePinStatus(std::uint16_t word);

private:
    friend class CLb3Reader;
    bool ReadLibBinary(const std::string& bytes);
    std::string m_fileName;
    std::vector<std::string> m_patternNames;
    std::vector<std::unique_ptr<CPartData>> m_bodies;
    std::vector<std::unique_ptr<CPartIndex>> m_entries;  // file order
};

}  // namespace nettools
