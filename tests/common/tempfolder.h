// A fresh folder below /tmp for one test, removed with everything in it when the object goes;
// and a fresh program folder for one test.
#pragma once

#include <stdlib.h>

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

private:
    CTempFolder m_temp;
    std::string m_path = m_temp.Path();
};
