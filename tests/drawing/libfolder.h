// A temporary program folder for the library tests, with helpers to put files in it, and a sink
// that records what the library loads report.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/docmessage.h"
#include "drawing/partlib.h"
#include "drawing/partlibtable.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "tests/common/tempfolder.h"

class LibFolderTest : public ::testing::Test {
protected:
    // `sub` is created below the temporary folder and becomes the program folder.
    void MakeProgramFolder(const std::string& sub) {
        m_folder = m_temp.Path() + sub;
        ASSERT_TRUE(platform::fs::MakeFolders(m_folder + "LIB"));
        platform::fs::SetProgramFolderForTesting(m_folder);
    }
    void SetUp() override { MakeProgramFolder("prog/"); }
    void TearDown() override {
        FreeLibraries();
        platform::fs::SetProgramFolderForTesting("");
    }
    // Writes a file below the program folder; returns its path.
    std::string Put(const std::string& name, std::string_view bytes) {
        std::string path = m_folder + name;
        EXPECT_TRUE(platform::fs::WriteFile(path, bytes));
        return path;
    }
    // [Library] with these values for LIB0, LIB1, ...; the marker is made so that the
    // first-run list does not replace them.
    void PutList(const std::vector<std::string>& values) {
        std::string ini = "[Library]\r\n";
        for (std::size_t i = 0; i < values.size(); ++i)
            ini += "LIB" + std::to_string(i) + "=" + values[i] + "\r\n";
        Put("Tebrix_Drafter.INI", ini);
        Put("libdone.lib", "");
    }
    std::string Read(const std::string& name) {
        return platform::fs::ReadFile(m_folder + name).value_or("<missing>");
    }

    CTempFolder m_temp{"tebrix-partlib"};
    std::string m_folder;  // the program folder, ending in "/"
    std::vector<std::string> m_messages;
    struct RecordingSink : CDocMessageSink {
        explicit RecordingSink(std::vector<std::string>& to) : m_to(to) {}
        void ShowMessage(std::string_view text) override { m_to.emplace_back(text); }
        std::vector<std::string>& m_to;
    } m_sink{m_messages};
};

// A text library of the given lines (CR LF), between the header and the trailer.
inline std::string Lb3(std::string_view body) {
    std::string text = "+QARN3_LIB_V.1.0\r\n";
    text += body;
    text += "-QARN3_LIB_V.1.0\r\n";
    return text;
}
