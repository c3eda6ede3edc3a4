// End to end: `Tebrix_LibEdit` as a process in a fresh temporary program folder, unattended on
// the offscreen platform, its file dialogs and questions answered by TEBRIX_DIALOG_ANSWERS.
// The keys come from a keyboard of Qt's own: its evdev keyboard input reads the key events that
// the test writes into a pipe (the input's device names must begin with "/dev/", hence a pipe in
// "/dev/shm").
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "libstore/dvodata.h"
#include "platform/fs/files.h"
#include "tests/common/programrunner.h"
#include "tests/common/shownmessages.h"
#include "tests/smalltools/testfolder.h"

namespace {

using smalltools::test::CTestFolder;

// Waits (up to a minute by default, for slow builds) until the condition holds.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 60000) {
    for (int i = 0; i < milliseconds / 20; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A keyboard for one program: a pipe that the test holds open for writing and reading (so that
// the program never reads an end of file from it), and key strokes written into it as the
// kernel's input events.
class CPipeKeyboard {
public:
    CPipeKeyboard() {
        static int count = 0;
        m_path =
            "/dev/shm/tebrix-keys-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
        ::unlink(m_path.c_str());
        if (::mkfifo(m_path.c_str(), 0600) == 0) m_fd = ::open(m_path.c_str(), O_RDWR);
    }
    ~CPipeKeyboard() {
        if (m_fd >= 0) ::close(m_fd);
        ::unlink(m_path.c_str());
    }
    CPipeKeyboard(const CPipeKeyboard&) = delete;
    CPipeKeyboard& operator=(const CPipeKeyboard&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }

    // Presses the modifiers, strokes the key and lets the modifiers go.
    void Stroke(int key, std::initializer_list<int> modifiers = {}) {
        for (int m : modifiers) Event(m, 1);
        Event(key, 1);
        Event(key, 0);
        for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) Event(*m, 0);
    }
    void Capitals(std::initializer_list<int> keys) {
        for (int key : keys) Stroke(key, {KEY_LEFTSHIFT});
    }

private:
    void Event(int key, int value) {
        input_event events[2] = {};
        events[0].type = EV_KEY;
        events[0].code = static_cast<std::uint16_t>(key);
        events[0].value = value;
        events[1].type = EV_SYN;
        events[1].code = SYN_REPORT;
        ASSERT_EQ(::write(m_fd, events, sizeof events), static_cast<ssize_t>(sizeof events));
    }

    std::string m_path;
    int m_fd = -1;
};

// One line per name: the name and its part's size, blocks and prefix, then each pin as side
// letter and position, shape flags, name and numbers.
std::string Dump(const CDvoData& library) {
    std::string out;
    for (const auto& entry : library.m_Names) {
        const CPartInfo& part = *entry->m_pPart;
        out += entry->m_strName + " " + std::to_string(part.m_nX) + "x" +
               std::to_string(part.m_nY) + " b" + std::to_string(part.m_nBlocks) + " " +
               part.m_strPrefix;
        for (const auto& pin : part.m_Pins) {
            out += std::string(" [") + "LTRB"[pin->m_nLTRB & 3] + std::to_string(pin->m_nPos) +
                   " " + std::to_string(pin->m_nFlags) + " " + pin->m_strName;
            for (const std::string& number : pin->m_Numbers) out += " " + number;
            out += "]";
        }
        out += "\n";
    }
    return out;
}

class LibEditProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_keys.IsOpen()) << m_keys.Path();
        m_folder.AddProgram("Tebrix_LibEdit");
        platform::fs::MakeFolders(m_folder / "LIB");
        platform::fs::MakeFolders(m_folder / "Back/LIB");
        m_folder.Write("emb.LB3", "+QARN3_LIB_V.1.0\r\n-QARN3_LIB_V.1.0\r\n");
        m_folder.Write("LIB/small.LB3",
                       platform::fs::ReadFile(std::string(TEBRIX_FIXTURES) + "/libedit/small.LB3")
                           .value_or(""));
    }
    // Starts the program with its keys from the pipe and its dialogs answered from
    // "answers.txt"; standard error in "stderr.txt".
    void Start() {
        tests::CProgramRun run;
        run.program = m_folder / "Tebrix_LibEdit";
        run.folder = m_folder.Path();
        run.errorsFile = m_folder / "stderr.txt";
        run.set = tests::kUnattendedHeadless;
        run.set.insert(run.set.end(),
                       {{"TEBRIX_DIALOG_ANSWERS", Answers()},
                        {"QT_QPA_GENERIC_PLUGINS", "evdevkeyboard:" + m_keys.Path()}});
        m_program.emplace(run);
    }
    // The exit code once the program has ended; -1 when it did not end in a minute.
    int Wait() { return m_program->Wait(60).exitCode; }
    std::string Answers() const { return m_folder / "answers.txt"; }
    bool AnswersUsed() const { return m_folder.Read("answers.txt").empty(); }
    // The message boxes the program showed, one "message: " line each.
    std::string Messages() const { return tests::ShownMessages(m_folder.Read("stderr.txt")); }

    CPipeKeyboard m_keys;
    CTestFolder m_folder;
    std::optional<tests::CRunningProgram> m_program;
};

// Opens "LIB/small.LB3" (IC1 with its alias IC2, and R), copies IC1, renames IC1's first pin
// and saves; changes that pin's number and drops the change; pastes the copy into a new library
// and saves it as "copy.LIB"; ends through the menu.
TEST_F(LibEditProgram, OpensEditsAndSavesALibrary) {
    // The window takes keys once it is up: Ctrl+O until an open dialog has taken an answer. A
    // stroke that was slow to come opens the library once more; the answers of later dialogs
    // are written once the save below shows that every stroke before it has been handled.
    std::string opens;
    for (int i = 0; i < 30; ++i) opens += "small.LB3\n";
    m_folder.Write("answers.txt", opens);
    Start();
    bool opened = false;
    for (int i = 0; i < 30 && !opened; ++i) {
        m_keys.Stroke(KEY_O, {KEY_LEFTCTRL});
        opened = WaitFor([&] { return m_folder.Read("answers.txt") != opens; }, 2000);
    }
    ASSERT_TRUE(opened);

    // The list has the focus and IC1 is selected: Ctrl+C copies the part.
    m_keys.Stroke(KEY_C, {KEY_LEFTCTRL});
    // Alt+V: the pin name of left 0; "CLK", Enter updates the pin; Ctrl+S saves.
    m_keys.Stroke(KEY_V, {KEY_LEFTALT});
    m_keys.Stroke(KEY_A, {KEY_LEFTCTRL});
    m_keys.Capitals({KEY_C, KEY_L, KEY_K});
    m_keys.Stroke(KEY_ENTER);
    m_keys.Stroke(KEY_S, {KEY_LEFTCTRL});
    const std::string saved =
        "+QARN3_LIB_V.1.0\r\n"
        "+COMP,N:IC1\r\n"
        "D:0,X:3,Y:2,B:3\r\n"
        "R:U\r\n"
        "+PIN,N:CLK,L:L0,T:,M:1,M:11,M:21,-PIN\r\n"
        "+PIN,N:B,L:L1,T:,M:2,M:12,M:22,-PIN\r\n"
        "+PIN,N:Y,L:R1,T:N,M:3,M:13,M:23,-PIN\r\n"
        "-COMP\r\n"
        "+ALIAS,A:IC2,N:IC1,-ALIAS\r\n"
        "+COMP,N:R\r\n"
        "D:0,X:1,Y:1,B:1\r\n"
        "R:R\r\n"
        "-COMP\r\n"
        "-QARN3_LIB_V.1.0\r\n";
    ASSERT_TRUE(WaitFor([&] { return m_folder.Read("LIB/small.LB3") == saved; }))
        << m_folder.Read("LIB/small.LB3");
    m_folder.Write("answers.txt", "no\ncopy.LIB\n");

    // Alt+M: the pin number (the label "ピン番(&M):" before the menu "部品の作成/保存(&M)"); "9",
    // Enter. Ctrl+N asks whether to save the change: no.
    m_keys.Stroke(KEY_M, {KEY_LEFTALT});
    m_keys.Stroke(KEY_A, {KEY_LEFTCTRL});
    m_keys.Stroke(KEY_9);
    m_keys.Stroke(KEY_ENTER);
    m_keys.Stroke(KEY_N, {KEY_LEFTCTRL});
    // The new library is untitled: Ctrl+V pastes IC1 as it was copied, Ctrl+S asks for a name.
    m_keys.Stroke(KEY_V, {KEY_LEFTCTRL});
    m_keys.Stroke(KEY_S, {KEY_LEFTCTRL});
    ASSERT_TRUE(WaitFor([&] { return AnswersUsed() && m_folder.Has("LIB/copy.LIB"); }));

    // Alt alone, then M and X: "終了(&X)" of the first menu. Nothing is left to save.
    m_keys.Stroke(KEY_LEFTALT);
    m_keys.Stroke(KEY_M);
    m_keys.Stroke(KEY_X);
    EXPECT_EQ(Wait(), 0);

    EXPECT_EQ(m_folder.Read("LIB/small.LB3"), saved);
    EXPECT_EQ(m_folder.Read("LIB/copy.LIB").substr(0, 13), "LIB FOR QX000");
    CDvoData copy;
    ASSERT_TRUE(copy.ReadQxLibrary(m_folder / "LIB/copy.LIB"));
    EXPECT_EQ(Dump(copy),
              "IC1 3x2 b3 U [L0 0 A D1 D11 D21] [L1 0 B D2 D12 D22] [R1 8 Y D3 D13 D23]\n");
    EXPECT_EQ(Messages(), "message: small.LB3 への変更を保存しますか?\n");
    EXPECT_TRUE(AnswersUsed());
}

}  // namespace
