// Test support for the net tools: a writer of hand-over drawings from a readable description,
// a host that records what the core asks of the program, and a temporary program folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "nettools/core/nettoolhost.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "tests/common/tempfolder.h"

namespace nettools::test {

// Assembles "tmp.drw" bytes record by record, following the documented layouts: a section is
// the version byte "f" and a 59-byte header (" QX DATA FILE $0001", 0x1A, zeros); records are a
// type byte and a body of fixed length; integers little-endian, coordinates signed 16-bit.
class CDrwBuilder {
public:
    CDrwBuilder() = default;
    // Goes on after bytes already assembled.
    explicit CDrwBuilder(std::string bytes) : m_bytes(std::move(bytes)) {}
    // Starts the next section (page). The first call starts page 1.
    CDrwBuilder& Page() {
        m_bytes += 'f';
        std::string header(59, '\0');
        header.replace(0, 19, " QX DATA FILE $0001");
        header[19] = '\x1A';
        m_bytes += header;
        ++m_pages;
        return *this;
    }
    // Pads with empty sections up to `count` pages, as the editor writes 30 of them.
    CDrwBuilder& PadTo(int count) {
        while (m_pages < count) Page();
        return *this;
    }
    CDrwBuilder& Junc(int x, int y) {
        Byte(0);
        Word(0);
        Word(x);
        Word(y);
        return *this;
    }
    CDrwBuilder& Entry(int x, int y, int direction) {
        Byte(1);
        Word(direction & 3);
        Word(x);
        Word(y);
        return *this;
    }
    CDrwBuilder& Bus(int x1, int y1, int x2, int y2) { return Line(2, x1, y1, x2, y2); }
    CDrwBuilder& Wire(int x1, int y1, int x2, int y2) { return Line(3, x1, y1, x2, y2); }
    CDrwBuilder& Dash(int x1, int y1, int x2, int y2) { return Line(4, x1, y1, x2, y2); }
    CDrwBuilder& Label(int x, int y, const std::string& text, bool vertical = false) {
        return Text(5, vertical ? 8 : 0, x, y, text);
    }
    CDrwBuilder& Tag(int x, int y, const std::string& text) { return Text(6, 0, x, y, text); }
    // A text record whose length byte says `length` whatever the text holds.
    CDrwBuilder& LabelWithLength(int x, int y, const std::string& text, int length) {
        Text(5, 0, x, y, text);
        m_bytes[m_bytes.size() - 32] = static_cast<char>(length);
        return *this;
    }
    CDrwBuilder& Comment(int x, int y, const std::string& text) {
        Byte(16);
        Word(0);
        Word(x);
        Word(y);
        Word(0);
        Word(0);
        Word(static_cast<int>(15 + text.size()));  // record length with the type byte
        Byte(0);
        Byte(static_cast<int>(text.size()));
        m_bytes += text;
        return *this;
    }
    struct PartSpec {
        int x = 0, y = 0;
        std::string library{};  // library part name
        std::string name{};     // part-name text
        std::string ref{};
        int block = 0;
        int rotation = 0;
        bool mirrored = false;
    };
    CDrwBuilder& Part(const PartSpec& p) {
        Byte(8);
        std::string body(147, '\0');
        Put(body, 2, p.x);
        Put(body, 4, p.y);
        body[10] = static_cast<char>((p.rotation & 3) | (p.mirrored ? 4 : 0));
        body[19] = static_cast<char>(p.block);
        body[20] = static_cast<char>(p.name.size());
        body.replace(21, p.name.size(), p.name);
        body[75] = static_cast<char>(p.ref.size());
        body.replace(76, p.ref.size(), p.ref);
        body.replace(96, std::min<std::size_t>(p.library.size(), 51), p.library.substr(0, 51));
        m_bytes += body;
        return *this;
    }
    CDrwBuilder& Raw(const std::string& bytes) {
        m_bytes += bytes;
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    static void Put(std::string& s, std::size_t at, int v) {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    void Byte(int v) { m_bytes += static_cast<char>(v & 0xFF); }
    void Word(int v) {
        Byte(v);
        Byte(v >> 8);
    }
    CDrwBuilder& Line(int type, int x1, int y1, int x2, int y2) {
        Byte(type);
        Word(0);
        Word(x1);
        Word(y1);
        Word(x2);
        Word(y2);
        return *this;
    }
    CDrwBuilder& Text(int type, int flags, int x, int y, const std::string& text) {
        Byte(type);
        Word(flags);
        Word(x);
        Word(y);
        std::string field(32, '\0');
        field[0] = static_cast<char>(text.size());
        field.replace(1, std::min<std::size_t>(text.size(), 31), text.substr(0, 31));
        m_bytes += field;
        return *this;
    }

    std::string m_bytes;
    int m_pages = 0;
};

// Records what the core shows and starts.
class CRecordingHost : public CNetToolHost {
public:
    std::vector<std::string> messages;
    std::vector<std::string> started;
    std::vector<std::pair<std::string, int>> settings;
    Answer answer = Answer::Yes;  // answer to Yes/No questions
    bool startSucceeds = true;
    // How many settings can be written in all before the settings file fails: a write of more
    // keys than are left fails whole, none of its keys in `settings`; unlimited unless set.
    std::size_t settingsRoom = static_cast<std::size_t>(-1);
    // What SettingsWriteReason says after a write that failed.
    std::string settingsReason;
    std::string settingsPath = "/settings/Tebrix_PartNet.INI";

    Answer Message(std::string_view text, Icon, Buttons buttons) override {
        messages.emplace_back(text);
        return buttons == Buttons::YesNo ? answer : Answer::Ok;
    }
    bool StartProgram(const std::string& name) override {
        started.push_back(name);
        return startSucceeds;
    }
    // The exit code of every program started, as when a job run from a script waits for it;
    // none: the programs run on by themselves.
    std::optional<int> programExit;
    std::optional<int> LastProgramExit() const override { return programExit; }
    void Pause(int) override {}
    bool WriteSettings(const std::vector<CSettingValue>& values) override {
        if (settings.size() + values.size() > settingsRoom) return false;
        for (const CSettingValue& v : values)
            settings.emplace_back(std::string(v.setting.key), v.value);
        return true;
    }
    std::string SettingsWriteReason() const override { return settingsReason; }
    std::string SettingsPath() const override { return settingsPath; }
};

// A fresh program folder for one test, removed afterwards; a test asserts its writes.
class CTempProgramFolder : public ::CTempProgramFolder {
public:
    CTempProgramFolder() : ::CTempProgramFolder("tebrix-nettools") {}
    void Write(const std::string& name, const std::string& bytes) const {
        ASSERT_TRUE(::CTempProgramFolder::Write(name, bytes));
    }
};

// Text with "\n" line ends as the net tools write it: CR LF.
inline std::string CrLf(const std::string& text) {
    return platform::fs::ToCrLf(text);
}

}  // namespace nettools::test

#include "nettools/core/librarytable.h"

namespace nettools::test {

// A small text library used across the tests (records one per line, as the library editor
// writes them):
//   R      2 x 1 grid, prefix R, pin A on the left at 1 (number 1), pin B on the right at 1 (2)
//   CONN   1 x 1 grid, prefix J, one pin P on the left at 1 (number 1)
//   VCC    1 x 1 grid, one pin on the bottom at 0 (number 1)
//   GND    like VCC
//   NOPIN  1 x 2 grid, pin A left 1 (number 1), pin B left 2 without a number
// With p1 = (x, y): R's pins end at (x - 30, y) and (x + 10, y); CONN's pin at (x - 20, y);
// VCC's and GND's pin at (x - 10, y + 10).
inline const char* kTestLibrary =
    "+QARN3_LIB_V.1.0\n"
    "+COMP,N:R\nD:0,X:2,Y:1,B:1\nR:R\n"
    "+PIN,N:A,L:L1,T:,M:1,-PIN\n+PIN,N:B,L:R1,T:,M:2,-PIN\n-COMP\n"
    "+COMP,N:CONN\nD:0,X:1,Y:1,B:1\nR:J\n+PIN,N:P,L:L1,T:,M:1,-PIN\n-COMP\n"
    "+COMP,N:VCC\nD:0,X:1,Y:1,B:1\nR:P\n+PIN,N:VCC,L:B0,T:,M:1,-PIN\n-COMP\n"
    "+COMP,N:GND\nD:0,X:1,Y:1,B:1\nR:P\n+PIN,N:GND,L:B0,T:,M:1,-PIN\n-COMP\n"
    "+COMP,N:NOPIN\nD:0,X:1,Y:2,B:1\nR:U\n"
    "+PIN,N:A,L:L1,T:,M:1,-PIN\n+PIN,N:B,L:L2,T:%20,-PIN\n-COMP\n"
    "-QARN3_LIB_V.1.0\n";

// Writes one library text into "LIB" and lists it as the only library of the editor's settings
// file "Tebrix_Drafter.INI", where the net tools look for their libraries.
inline void WriteLibrary(const CTempProgramFolder& folder, const std::string& name,
                         const std::string& text) {
    folder.Write("LIB/" + name, text);
    folder.Write("Tebrix_Drafter.INI",
                 CrLf("[Library]\nLIB0=" + (folder / ("LIB/" + name)) + "\n"));
}

// Loads library texts (written into the folder as files) into a table.
inline bool LoadTexts(CLibraryTable& table, const CTempProgramFolder& folder,
                      const std::vector<std::pair<std::string, std::string>>& files,
                      CNetToolHost& host, bool usePwrSym = false) {
    std::vector<std::string> values;
    for (const auto& [name, text] : files) {
        folder.Write("LIB/" + name, text);
        values.push_back(folder / ("LIB/" + name));
    }
    return table.LoadLibraryList(values, usePwrSym, host);
}

}  // namespace nettools::test
