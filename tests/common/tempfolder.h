// A fresh folder below /tmp for one test, removed with everything in it when the object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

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
