// Settings files with Windows profile semantics ("Tebrix_Drafter.INI", "Tebrix_PartNet.INI").
//
// One object reads and writes one file. Other programs read the file while ours run, so every
// read goes to the file as it is now and every write reaches the disk at once. The layout is
// part of the contract (some readers take the file as raw text): sections "[Section]" and lines
// "key=value" with CR LF, CP932 bytes. Section and key names are found without regard to letter
// case. A write keeps every other line as it was, replaces the value of an existing key in place,
// adds a new key at the end of its section (after its last key, so that blank lines and comments
// leading into the next section stay where they are) and a new section at the end of the file.
//
// Reading follows the Windows profile: blanks around names, "=" and values are dropped; a line
// starting with ";" is a comment; a value enclosed in a pair of double or single quotation
// marks is read without them; where a section or a key occurs twice, the first one counts
// (and is the one written).
// Lines that a write does not touch keep their bytes and line ends; written lines end in CR LF,
// and a last line without line end gets one before anything is added after it. A missing file
// reads as empty and is created by the first write.
//
// A file larger than kSettingsFileLimit is far beyond anything the programs write: it reads as
// empty (every key its default) and is never written over; Problem() says so, for the program to
// report. A write never makes a file so large: one that would leave it larger than that is not
// made, the file stays as it was, and WriteFailureMessage says why.
//
// Section, key and value arguments are CP932 byte strings (ASCII names are the same in both).
//
// The programs reach their keys through the declarations of platform/fs/settingkey.h (Get, Set
// and Has below); the functions that take a section and a key by name serve those and the tests.
// Every writer is [[nodiscard]]: a caller reports a failed write where the user would lose a
// choice (WriteFailureMessage names the file), or says on the line why dropping it is sound.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/settingkey.h"

namespace platform {

// The largest settings file that is read. The programs write a few KiB at most (a hundred
// library paths, the recent-file lists, the options); every read goes to the file, so an
// unbounded one would be read whole at every lookup.
inline constexpr std::size_t kSettingsFileLimit = 1u << 20;

// One key and the value to write there, for a write of several keys in one step
// (Profile::SetAll): a declared key of either type, or a section and a key by name.
struct CProfileEntry {
    CProfileEntry(const CIntSetting& setting, int value)
        : section(setting.section), key(setting.key), value(std::to_string(value)) {}
    CProfileEntry(const CStringSetting& setting, std::string_view text)
        : section(setting.section), key(setting.key), value(text) {}
    CProfileEntry(std::string_view sectionName, std::string_view keyName, std::string_view text)
        : section(sectionName), key(keyName), value(text) {}

    std::string section;
    std::string key;
    std::string value;
};

class Profile {
public:
    explicit Profile(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }

    // The leading decimal digits of the value (with an optional sign), as the Windows profile
    // reads them ("12abc" -> 12); the default when the key is missing or its value is empty;
    // 0 when the value starts with no digit.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    // The value without surrounding blanks; the default when the key is missing.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
    bool HasKey(std::string_view section, std::string_view key) const;

    // A declared key: its value, or its default when it is missing.
    int Get(const CIntSetting& setting) const {
        return GetInt(setting.section, setting.key, setting.defaultValue);
    }
    std::string Get(const CStringSetting& setting) const {
        return GetString(setting.section, setting.key, setting.defaultValue);
    }
    // Entry `index` of a list: its value, empty when it is missing (or the index is outside the
    // list).
    std::string Get(const CSettingList& list, int index) const;
    bool Has(const CSettingList& list, int index) const;

    // Why the file cannot serve as settings, as a message naming it: it is larger than
    // kSettingsFileLimit, or it is there but cannot be read (a folder, no permission). None when
    // it can; a missing file is an empty profile and no problem.
    std::optional<std::string> Problem() const;

    // Writes "key=value" (an empty value keeps the key with an empty value) and replaces the
    // file at once (temporary file + rename); a write that would leave the file's bytes as they
    // are leaves the file alone. False when the file cannot be read or written, when it would
    // grow past kSettingsFileLimit, or when an argument holds a line break; the old file is then
    // unchanged.
    [[nodiscard]] bool WriteString(std::string_view section, std::string_view key,
                                   std::string_view value);
    // Writes every entry, in order, as WriteString does, in one replacement of the file: all of
    // them or, on a failure, none.
    [[nodiscard]] bool SetAll(const std::vector<CProfileEntry>& entries);
    [[nodiscard]] bool WriteInt(std::string_view section, std::string_view key, int value);

    // A declared key written as WriteInt and WriteString write it; a list entry outside the list
    // is not written (false).
    [[nodiscard]] bool Set(const CIntSetting& setting, int value) {
        return WriteInt(setting.section, setting.key, value);
    }
    [[nodiscard]] bool Set(const CStringSetting& setting, std::string_view value) {
        return WriteString(setting.section, setting.key, value);
    }
    [[nodiscard]] bool Set(const CSettingList& list, int index, std::string_view value);
    // The whole list: entry i of `entries` under key i; the keys after the last entry that the
    // file holds are emptied (a missing key reads the same, so keys the file never had stay
    // away); entries beyond the list are not written. One write (SetAll): on a failure (false)
    // every key stays as it was.
    [[nodiscard]] bool SetList(const CSettingList& list, const std::vector<std::string>& entries);

    // The message for a write that failed, naming the file: Problem() when the file cannot
    // serve as settings at all, why the write was refused where its link leads (naming where),
    // else that it cannot be written, with WriteFailureReason in brackets where there is one.
    std::string WriteFailureMessage() const;
    // Why the last write failed where the file as named is not at fault: it would have grown
    // past kSettingsFileLimit (kTooLargeToWriteReason), or the disk, the quota or the open files
    // (platform::fs::WriteErrorReason). Empty otherwise, and after a write that succeeded.
    std::string WriteFailureReason() const;

private:
    bool Failed(int error, bool tooLarge = false);

    std::string m_path;
    int m_writeError = 0;     // errno of the last failed write
    bool m_tooLarge = false;  // the last write would have grown the file past the limit
};

// Why a write of a settings file is not made: the file would grow past what is read.
inline constexpr std::string_view kTooLargeToWriteReason =
    "書き込むと 1048576 バイトを超え、設定ファイルとして読めなくなります";
static_assert(kSettingsFileLimit == 1048576, "kTooLargeToWriteReason names the limit");

// The settings file a program uses: `fileName` in the current folder when a file of that name
// can be opened there, else the same name in the program folder.
std::string ChooseSettingsFile(std::string_view fileName);

}  // namespace platform
