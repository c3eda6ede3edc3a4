// Settings files with Windows profile semantics ("Tebrix_Drafter.INI", "Tebrix_PartNet.INI").
//
// One object reads and writes one file. Other programs read the file while ours run, so every
// read goes to the file as it is now and every write reaches the disk at once. The layout is
// part of the contract (some readers take the file as raw text): sections "[Section]" and lines
// "key=value" with CR LF, CP932 bytes. Section and key names are found without regard to letter
// case. A write keeps every other line as it was, replaces the value of an existing key in place,
// adds a new key at the end of its section and a new section at the end of the file.
//
// Section, key and value arguments are CP932 byte strings (ASCII names are the same in both).
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Profile {
public:
    explicit Profile(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }

    // The leading decimal digits of the value (with an optional sign), as the Windows profile
    // reads them ("12abc" -> 12); the default when the key is missing; 0 when the value holds
    // no digits.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    // The value without surrounding blanks; the default when the key is missing.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
    bool HasKey(std::string_view section, std::string_view key) const;

    // Writes "key=value" (an empty value keeps the key with an empty value). False when the
    // file cannot be written; the old file is then unchanged.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view key, int value);

private:
    std::string m_path;
};

// The settings file a program uses: `fileName` in the current folder when a file of that name
// can be opened there, else the same name in the program folder.
std::string ChooseSettingsFile(std::string_view fileName);

}  // namespace platform
