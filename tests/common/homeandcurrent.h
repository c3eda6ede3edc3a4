// The home folder and the current folder of one test: while the object lives HOME names `home`
// and the process works in `current`; when it goes, both are as they were before.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "tests/common/unsetvariables.h"

namespace tests {

class CHomeAndCurrentFolder {
public:
    CHomeAndCurrentFolder(const std::string& home, const std::string& current) : m_home({"HOME"}) {
        char buffer[4096];
        if (::getcwd(buffer, sizeof buffer)) m_current = buffer;
        ::setenv("HOME", home.c_str(), 1);
        m_changed = ::chdir(current.c_str()) == 0;
    }
    ~CHomeAndCurrentFolder() {
        if (!m_current.empty()) (void)::chdir(m_current.c_str());
    }
    CHomeAndCurrentFolder(const CHomeAndCurrentFolder&) = delete;
    CHomeAndCurrentFolder& operator=(const CHomeAndCurrentFolder&) = delete;

    // False when the process could not go to `current`.
    bool Changed() const { return m_changed; }

private:
    CUnsetVariables m_home;
    std::string m_current;
    bool m_changed = false;
};

}  // namespace tests
