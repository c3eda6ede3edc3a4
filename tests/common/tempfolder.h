// A fresh folder below /tmp for one test, removed with everything in it when the object goes;
// a fresh program folder for one test; and the programs of the build brought into a folder.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"

class CTempFolder {
public:
    explicit CTempFolder(std::string_view prefix = "tebrix") {
        std::string pattern = "/tmp/" + std::string(prefix) + "-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern + "/";
    }
    ~CTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // The folder's path, ending in "/".
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

#ifdef TEBRIX_PROGRAM_FOLDER
// Brings the program `name` of the build's program folder into `folder` (ending in "/"): a hard
// link, else a copy; executable. False when neither can be made. (Test targets define
// TEBRIX_PROGRAM_FOLDER; the fuzzing harnesses, which run no program, do not.)
inline bool AddBuiltProgram(const std::string& folder, const std::string& name) {
    const std::string from = std::string(TEBRIX_PROGRAM_FOLDER) + name;
    const std::string to = folder + name;
    if (::link(from.c_str(), to.c_str()) != 0 && !platform::fs::CopyFile(from, to)) return false;
    return ::chmod(to.c_str(), 0755) == 0;
}
#endif

// A fresh program folder for one test: the program's files are looked for there while the
// object lives. It starts with the folders "OUT" and "LIB".
class CTempProgramFolder {
public:
    explicit CTempProgramFolder(std::string_view prefix = "tebrix-program") : m_temp(prefix) {
        platform::fs::SetProgramFolderForTesting(m_path);
        platform::fs::MakeFolders(m_path + "OUT");
        platform::fs::MakeFolders(m_path + "LIB");
    }
    ~CTempProgramFolder() { platform::fs::SetProgramFolderForTesting(""); }
    CTempProgramFolder(const CTempProgramFolder&) = delete;
    CTempProgramFolder& operator=(const CTempProgramFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }
    // Writes a file below the folder (its folders made first); false when that fails.
    bool Write(const std::string& name, const std::string& bytes) const {
        platform::fs::MakeFolders(platform::fs::FolderOf(m_path + name));
        return platform::fs::WriteFile(m_path + name, bytes);
    }
    std::string Read(const std::string& name) const {
        return platform::fs::ReadFile(m_path + name).value_or("<missing>");
    }
#ifdef TEBRIX_PROGRAM_FOLDER
    // Brings a program of the build in (AddBuiltProgram); false when that fails.
    bool AddProgram(const std::string& name) const {
        return AddBuiltProgram(m_path, name);
    }
#endif

private:
    CTempFolder m_temp;
    std::string m_path = m_temp.Path();
};
