// The declaration of a settings key: which settings file holds it, under which section and key
// name, of which type, and what a missing key reads as. Every key a program reads or writes is
// declared once, in the layer of its readers, and reached only through its declaration
// (platform::Profile's Get, Set and Has take one); no call site names a section or a key.
//
// The declarations are plain data, so that a layer that reads a settings file as text (without
// platform::Profile) can name the section from the same declaration. Section and key names are
// ASCII and, like the file's bytes, are the programs' shared contract: a declaration is never
// renamed.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A key holding a decimal integer (the flags of the settings are 0 and 1).
struct CIntSetting {
    std::string_view file;
    std::string_view section;
    std::string_view key;
    int defaultValue;
};

// A key holding text (CP932, as the file holds it).
struct CStringSetting {
    std::string_view file;
    std::string_view section;
    std::string_view key;
    std::string_view defaultValue;
};

// A numbered run of text keys in one section: keyPrefix followed by first, first + 1, ...,
// first + count - 1 in decimal ("LIB0" .. "LIB99", "File1" .. "File10"). A missing key reads
// as the empty text. Entries are addressed by their index 0 .. count - 1.
struct CSettingList {
    std::string_view file;
    std::string_view section;
    std::string_view keyPrefix;
    int first;
    int count;

    bool HasIndex(int index) const { return index >= 0 && index < count; }
    // The key of entry `index`.
    std::string Key(int index) const {
        return std::string(keyPrefix) + std::to_string(first + index);
    }
};

}  // namespace platform
