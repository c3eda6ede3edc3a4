// The net tools' side of the harnesses: a host that shows nothing and answers every question
// with yes, and the fixtures' text library listed in the editor's settings of the program folder.
#pragma once

#include <string>
#include <string_view>

#include "nettools/core/nettoolhost.h"
#include "tests/fuzz/fuzzsupport.h"

namespace fuzz {

class CQuietHost : public nettools::CNetToolHost {
public:
    nettools::Answer Message(std::string_view, nettools::Icon, nettools::Buttons buttons) override {
        return buttons == nettools::Buttons::YesNo ? nettools::Answer::Yes : nettools::Answer::Ok;
    }
    bool StartProgram(const std::string&) override { return true; }
    void Pause(int) override {}
    bool WriteSettings(const std::vector<CSettingValue>&) override { return true; }
    std::string SettingsPath() const override { return "Tebrix_PartNet.INI"; }
};

// The library whose parts (IC1, IC2, R) the seeds place.
inline std::string NetLibraryPath() {
    return std::string(TEBRIX_FIXTURES) + "/libstore/small.LB3";
}

// Once per run: the program folder with its work folder and the library list.
inline void SetUpNetTools() {
    PutFile("Tebrix_Drafter.INI", "[Library]\r\nLIB0=" + NetLibraryPath() + "\r\n");
    PutFile("work/list.txt", "");
}

}  // namespace fuzz
