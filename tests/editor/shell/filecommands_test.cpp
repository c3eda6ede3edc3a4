// The drawing window's file commands: save and save as (the path, title and recent list change
// only with a successful save), open and new from a sheet frame, and packing into and unpacking
// from ".cmp" files, once with stand-ins and once through the real `compress`, `uncompress`
// and 7z.
#include "editor/shell/filecommands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

#include "drawing/qarnfile.h"
#include "editor/shell/commandids.h"
#include "platform/process/process.h"
#include "tests/common/asanotheruser.h"
#include "tests/common/diskfaults.h"
#include "tests/common/fakedocservices.h"
#include "tests/common/noise.h"
#include "tests/common/smalldisk.h"
#include "tests/common/unsetvariables.h"
#include "tests/common/writerleftovers.h"
#include "tests/smalltools/archive/ziparchives.h"
#include "tests/smalltools/testfolder.h"
#include "windowtest.h"

namespace {

using shelltest::WindowTest;

class FileCommandsTest : public WindowTest {
protected:
    bool Run(int id) { return m_commands.OnCommand(id); }
    CFileCommands m_commands{m_host};
};

TEST_F(FileCommandsTest, SaveAsNamesTheDrawingOnlyWhenTheSaveSucceeds) {
    // The dialog knows the extension ".drw": it has added it to a name typed without one
    // before it asked about the file, and the drawing is written under the name it gives.
    m_host.fileAnswers = {m_prog + "DRW/x.drw"};
    ASSERT_TRUE(Run(ids::ID_FILE_SAVE_DRAWING_AS));
    EXPECT_EQ(m_host.events, (std::vector<std::string>{"guard", "commit floating",
                                                       "save dialog \"回路図ファイルを保存する\" " +
                                                           m_prog + "DRW/draw1.drw .drw"}));
    EXPECT_TRUE(Has("DRW/x.drw"));
    EXPECT_EQ(m_doc.GetPathName(), m_prog + "DRW/x.drw");
    EXPECT_EQ(m_doc.GetTitle(), "x.drw");
    EXPECT_EQ(m_recent, std::vector<std::string>{m_prog + "DRW/x.drw"});
    EXPECT_EQ(m_host.backupName, "x.drw");
    EXPECT_FALSE(m_doc.IsModified());

    // A save that fails (no such folder) changes nothing but says so: the drawing stays
    // modified under its old name.
    m_doc.SetModifiedFlag(true);
    m_host.fileAnswers = {m_prog + "gone/y.drw"};
    Run(ids::ID_FILE_SAVE_DRAWING_AS);
    EXPECT_EQ(m_doc.GetPathName(), m_prog + "DRW/x.drw");
    EXPECT_EQ(m_doc.GetTitle(), "x.drw");
    EXPECT_EQ(m_recent.size(), 1u);
    EXPECT_EQ(m_host.backupName, "x.drw");
    EXPECT_TRUE(m_doc.IsModified());

    // Cancel: nothing.
    m_host.fileAnswers = {std::nullopt};
    Run(ids::ID_FILE_SAVE_DRAWING_AS);
    EXPECT_TRUE(m_doc.IsModified());

    // A name given with another extension keeps it: the file the dialog asked about is the
    // file written, not one with ".drw" added after the dialog closed.
    m_host.fileAnswers = {m_prog + "DRW/rev.2"};
    ASSERT_TRUE(Run(ids::ID_FILE_SAVE_DRAWING_AS));
    EXPECT_TRUE(Has("DRW/rev.2"));
    EXPECT_FALSE(Has("DRW/rev.2.drw"));
    EXPECT_EQ(m_doc.GetPathName(), m_prog + "DRW/rev.2");

    // A name typed without extension where the drawing's file bears it in capitals is that file:
    // it is replaced, and no "OLD.drw" is written beside it.
    ASSERT_TRUE(platform::fs::WriteFile(m_prog + "DRW/OLD.DRW", "a drawing of an older editor"));
    m_host.fileAnswers = {m_prog + "DRW/OLD"};
    ASSERT_TRUE(Run(ids::ID_FILE_SAVE_DRAWING_AS));
    EXPECT_EQ(m_doc.GetPathName(), m_prog + "DRW/OLD.DRW");
    EXPECT_EQ(Read("DRW/OLD.DRW").substr(0, 1), "h") << "the drawing written";
    EXPECT_FALSE(Has("DRW/OLD.drw"));
}

// Save as proposes the drawing's own file as it is spelled on disk, so that Enter asks whether to
// replace that file: "DRW/OLD.DRW" opened used to propose "OLD.drw", and Enter wrote a new
// "OLD.drw" beside it, which every later Ctrl+S then wrote. A drawing without a file of the type
// proposes its title's stem with ".drw", in "DRW" as ever.
TEST_F(FileCommandsTest, SaveAsProposesTheDrawingsOwnFile) {
    ASSERT_TRUE(platform::fs::WriteFile(m_prog + "DRW/OLD.DRW", "a drawing of an older editor"));
    ASSERT_TRUE(platform::fs::WriteFile(m_prog + "DRW/notes.bak", "a drawing kept as notes"));
    const struct {
        std::string path;  // the drawing's file; empty: untitled
        std::string proposed;
    } cases[] = {
        {m_prog + "DRW/OLD.DRW", m_prog + "DRW/OLD.DRW"},
        {m_prog + "drw/old.drw", m_prog + "DRW/OLD.DRW"},  // as it is spelled on disk
        {m_prog + "DRW/notes.bak", m_prog + "DRW/notes.drw"},
        {"", m_prog + "DRW/draw1.drw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.path.empty()) {
            m_doc.MakeUntitled("draw1");
        } else {
            m_doc.SetPathName(c.path);
        }
        m_host.events.clear();
        m_host.fileAnswers = {std::nullopt};
        Run(ids::ID_FILE_SAVE_DRAWING_AS);
        EXPECT_EQ(m_host.events.back(),
                  "save dialog \"回路図ファイルを保存する\" " + c.proposed + " .drw");
    }
    // Taken as proposed (Enter), the name is that file: it is the drawing saved.
    m_doc.SetPathName(m_prog + "DRW/OLD.DRW");
    m_host.fileAnswers = {m_prog + "DRW/OLD.DRW"};
    ASSERT_TRUE(Run(ids::ID_FILE_SAVE_DRAWING_AS));
    EXPECT_EQ(Read("DRW/OLD.DRW").substr(0, 1), "h") << "the drawing written";
    EXPECT_EQ(platform::fs::ListFolder(m_prog + "DRW"),
              (std::vector<std::string>{"OLD.DRW", "notes.bak"}));
}

// Every opening of a drawing removes "DRW/tmp.drw" of the program folder, where unpacking may
// leave a drawing: a drawing saved there was lost at the next opening (and through a link of it
// to the hand-over, written onto the hand-over). Save As refuses a name that lands there, judged
// by place through every link, says why, and takes the next name; nothing is written. Another
// name, "DRW/TMP.drw" among them, is saved as ever, and the removal at opening stays. A name that
// lands on the hand-over "tmp.drw" is refused with a reason of its own: every hand-over replaces
// it, and an opening keeps it (a link of "DRW/tmp.drw" to it, or "DRW" a link to the program
// folder, where drawings are kept beside the programs). Such a save used to be refused as
// "removed at every opening", which it is not.
TEST_F(FileCommandsTest, SaveAsNeverSavesWhereAnOpeningRemovesTheDrawing) {
    const auto dataBesideThePrograms = [](const std::string& p) {
        return ::rmdir((p + "DRW").c_str()) == 0 && ::symlink(".", (p + "DRW").c_str()) == 0;
    };
    struct Case {
        const char* typed;
        std::function<bool(const std::string&)> setUp;  // given the program folder
        bool refused;
        const char* shown = nullptr;  // the name the refusal shows; none: the name typed
        const char* leads = nullptr;  // where it shows its links lead
        bool handOver = false;        // refused as the hand-over
    } cases[] = {
        {"DRW/tmp", nullptr, true, "DRW/tmp.drw"},
        {"DRW/tmp.drw", nullptr, true},
        {"DRW/tmp",
         [](const std::string& p) {
             return platform::fs::WriteFile(p + "tmp.drw", "the hand-over") &&
                    ::symlink("../tmp.drw", (p + "DRW/tmp.drw").c_str()) == 0;
         },
         true, "DRW/tmp.drw", "DRW/../tmp.drw", true},
        {"DRW/tmp", dataBesideThePrograms, true, "DRW/tmp.drw", "tmp.drw", true},
        {"DRW/tmp",
         [&](const std::string& p) {
             return dataBesideThePrograms(p) &&
                    platform::fs::WriteFile(p + "tmp.drw", "the hand-over");
         },
         true, "DRW/tmp.drw", "tmp.drw", true},
        {"tmp", nullptr, true, "tmp.drw", nullptr, true},
        {"DRW/mine",
         [](const std::string& p) {
             return ::symlink("tmp.drw", (p + "DRW/mine.drw").c_str()) == 0;
         },
         true, "DRW/mine.drw", "DRW/tmp.drw"},
        {"drawings/tmp",
         [](const std::string& p) { return ::symlink("DRW", (p + "drawings").c_str()) == 0; }, true,
         "drawings/tmp.drw", "DRW/tmp.drw"},
        {"DRW/TMP", nullptr, false},
        {"DRW/tmp2", nullptr, false},
    };
    const std::string home = m_prog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CTempFolder temp("tebrix-window");
        m_prog = temp.Path();
        ASSERT_TRUE(platform::fs::MakeFolders(m_prog + "DRW"));
        platform::fs::SetProgramFolderForTesting(m_prog);
        if (c.setUp) {
            ASSERT_TRUE(c.setUp(m_prog));
        }
        const std::string handOver = Read("tmp.drw");
        const std::vector<std::string> drawings = platform::fs::ListFolder(m_prog + "DRW");
        m_doc.MakeUntitled("draw1");
        m_doc.SetModifiedFlag(true);
        m_host.messages.clear();
        m_host.fileAnswers = {m_prog + c.typed, std::nullopt};
        const bool saved = Run(ids::ID_FILE_SAVE_DRAWING_AS);
        if (!c.refused) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(m_host.messages.empty());
            EXPECT_EQ(m_doc.GetPathName(), m_prog + c.typed + ".drw");
            continue;
        }
        // Refused in the dialog, which then takes the next name (here Cancel).
        const std::string shown = m_prog + (c.shown ? c.shown : c.typed);
        const std::string leads = c.leads ? "（リンク先 " + m_prog + c.leads + "）" : "";
        const std::string why =
            c.handOver ? " は他のプログラムに引き渡す図面として引き渡すたびに置き換えられるため、"
                         "この名前では保存できません。"
                       : " は図面を開くたびに削除されるため、この名前では保存できません。";
        EXPECT_EQ(m_host.messages, std::vector<std::string>{"ファイル " + shown + leads + why});
        EXPECT_TRUE(m_host.fileAnswers.empty());
        EXPECT_EQ(m_doc.GetPathName(), "");
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(platform::fs::ListFolder(m_prog + "DRW"), drawings);
        EXPECT_EQ(Read("tmp.drw"), handOver);
    }
    m_prog = home;
    platform::fs::SetProgramFolderForTesting(m_prog);
    // A refused name followed by another: the drawing is saved under the other.
    m_host.messages.clear();
    m_doc.MakeUntitled("draw1");
    m_host.fileAnswers = {m_prog + "DRW/tmp", m_prog + "DRW/kept"};
    ASSERT_TRUE(Run(ids::ID_FILE_SAVE_DRAWING_AS));
    EXPECT_EQ(m_host.messages.size(), 1u);
    EXPECT_EQ(m_doc.GetPathName(), m_prog + "DRW/kept.drw");
    EXPECT_FALSE(Has("DRW/tmp.drw"));
}

TEST_F(FileCommandsTest, SaveOfAnUntitledDrawingAsksForAName) {
    m_host.fileAnswers = {m_prog + "DRW/first.drw"};
    Run(ids::ID_FILE_SAVE_DRAWING);
    EXPECT_EQ(m_doc.GetPathName(), m_prog + "DRW/first.drw");
    EXPECT_TRUE(Has("DRW/first.drw"));

    // With a file: saved there without a dialog, the path goes to the front of the list again.
    ASSERT_TRUE(platform::fs::RemoveFile(m_prog + "DRW/first.drw"));
    m_doc.SetModifiedFlag(true);
    m_host.events.clear();
    Run(ids::ID_FILE_SAVE_DRAWING);
    EXPECT_EQ(m_host.events, (std::vector<std::string>{"guard", "commit floating"}));
    EXPECT_TRUE(Has("DRW/first.drw"));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_recent.size(), 2u);

    // Under the placement-conflict lock nothing happens.
    m_host.conflict = true;
    m_host.events.clear();
    m_doc.SetModifiedFlag(true);
    Run(ids::ID_FILE_SAVE_DRAWING);
    EXPECT_EQ(m_host.events, std::vector<std::string>{"guard"});
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(FileCommandsTest, OpenAndNewFromFrameGoThroughTheApplication) {
    m_host.fileAnswers = {m_prog + "DRW/a.drw", std::nullopt};
    Run(ids::ID_FILE_OPEN_DRAWING);
    Run(ids::ID_FILE_NEW_FROM_FRAME);
    EXPECT_EQ(m_host.events,
              (std::vector<std::string>{
                  "guard", "open dialog \"回路図ファイルを開く\" in " + m_prog + "DRW/",
                  "open " + m_prog + "DRW/a.drw", "guard",
                  "open dialog \"図面枠を選んでください\" in " + m_prog + "図面枠/"}));
}

// Packing with stand-ins for `compress`: what is handed over, what is refused and what the
// user is told. A packed drawing is "<name>.cmp" (".cmp" in any letter case): any other "." in
// the file name is refused with the period message before anything is written, as the editor
// always did ("a.b.c" was packed as "CMP/a.b.c", which unpacks as "DRW/a.drw"; "rev.2" as
// "CMP/rev.2", which the editor's unpacking does not take). A name whose drawing unpacks where
// every opening of a drawing removes it ("tmp.cmp": "DRW/tmp.drw") is refused in the dialog,
// which takes another name.
TEST_F(FileCommandsTest, PackingHandsThePathToCompressAndReportsItsResult) {
    const std::string periodRefused = "ファイル名に　ピリオド ' . ' は使えません。　";
    const std::string removed = "圧縮ファイル " + m_prog + "CMP/tmp.cmp は解凍すると " + m_prog +
                                "DRW/tmp.drw になり、図面を開くたびに削除されるため、" +
                                "この名前では保存できません。";
    struct Case {
        const char* chosen;
        int exitCode;  // of compress; -1 cannot be started
        const char* handedOver;
        std::vector<std::string> messages;
        const char* next = nullptr;  // the name typed after a refusal in the dialog
    } cases[] = {
        {"CMP/abc.cmp", 0, "CMP/abc.cmp", {"圧縮保存しました。         "}},
        {"CMP/abc", 0, "CMP/abc.cmp", {"圧縮保存しました。         "}},
        {"CMP/ABC.CMP", 0, "CMP/ABC.CMP", {"圧縮保存しました。         "}},
        {"CMP/abc.CMP", -1, "CMP/abc.CMP", {"ｼｪﾙ処理(compress)ができません。"}},
        // The packer has shown its own message.
        {"CMP/abc.cmp", 1, "CMP/abc.cmp", {}},
        // Unpacked, it would come back as "a.drw": refused before anything is written.
        {"CMP/a.b.cmp", 0, nullptr, {periodRefused}},
        // Another extension is no packed drawing's.
        {"CMP/abc.zip", 0, nullptr, {periodRefused}},
        {"CMP/a.b.c", 0, nullptr, {periodRefused}},
        {"CMP/rev.2", 0, nullptr, {periodRefused}},
        {"CMP/tmp", 0, nullptr, {removed}},
        {"CMP/tmp.cmp", 0, "CMP/mine.cmp", {removed, "圧縮保存しました。         "}, "CMP/mine"},
    };
    for (const Case& c : cases) {
        platform::fs::RemoveFile(m_prog + "cmpname.txt");
        platform::fs::RemoveFile(m_prog + "POST/tmp.drw");
        m_host.messages.clear();
        m_host.events.clear();
        std::string handedOver, packed;
        m_host.programs = {{"compress", [&] {
                                handedOver = Read("cmpname.txt");
                                packed = Read("POST/tmp.drw");
                                return c.exitCode;
                            }}};
        if (c.exitCode < 0) m_host.programs.clear();
        m_host.fileAnswers = {m_prog + c.chosen};
        if (c.next) m_host.fileAnswers.push_back(m_prog + c.next);
        Run(ids::ID_FILE_COMPRESS_SAVE);

        EXPECT_EQ(m_host.events.at(2),
                  "save dialog \"圧縮ファイルを保存\" " + m_prog + "CMP/draw1.cmp .cmp")
            << c.chosen;
        EXPECT_EQ(m_host.messages, c.messages) << c.chosen;
        if (c.handedOver) {
            if (c.exitCode >= 0) {
                EXPECT_EQ(handedOver, m_prog + c.handedOver);
                EXPECT_EQ(packed.substr(0, 1), "h") << "a drawing file";
            }
        } else {
            EXPECT_FALSE(Has("cmpname.txt"));
            EXPECT_FALSE(Has("POST/tmp.drw"));
            EXPECT_EQ(m_host.events.back().rfind("save dialog", 0), 0u);
        }
        // The drawing itself is not saved by packing.
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(m_doc.GetPathName(), "");
    }
}

// What `compress` would refuse for is found before the drawing to pack is written: no folder of
// its own below TMPDIR, a ".cmp" or "SSS.ZIP" that cannot be written or put in place (as a user
// who is not root: "CMP" or the program folder of mode 0555), an earlier "POST/tmp.drw" that
// cannot be read. The refusal is shown with the close
// of a stopped packing, `compress` is not started, and "POST/tmp.drw", "cmpname.txt", "SSS.ZIP"
// and the ".cmp" stay byte for byte as they were.
TEST_F(FileCommandsTest, PackingThatThePackerWouldRefuseWritesNothing) {
    CTempFolder temp("tebrix-tmpdir");
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(temp.Path().c_str(), tests::kNobody, tests::kNobody), 0);
    }
    const std::string stopped = "圧縮保存を中止しました。";
    const struct {
        const char* what;
        bool asNobody;
        std::string tmpdir;
        std::function<void()> setUp;
        std::string message;
    } cases[] = {
        {"TMPDIR a folder that is not there", false, temp.Path() + "missing", [] {},
         "フォルダ " + temp.Path() + "missing/tebrix-archive-" + std::to_string(::getpid()) +
             "-XXXXXX を作れません。" + stopped},
        {"CMP 0555", true, temp.Path(),
         [&] { ASSERT_EQ(::chmod((m_prog + "CMP").c_str(), 0555), 0); },
         "ファイル " + m_prog + "CMP/abc.cmp に書き込めません。" + stopped},
        {"the program folder 0555", true, temp.Path(),
         [&] { ASSERT_EQ(::chmod(m_prog.c_str(), 0555), 0); },
         "ファイル " + m_prog + "SSS.ZIP に書き込めません。" + stopped},
        // Bytes that cannot be taken could not be put back were the packing to fail (nor could
        // the packer read a drawing written with its bits).
        {"POST/tmp.drw 0200", true, temp.Path(),
         [&] { ASSERT_EQ(::chmod((m_prog + "POST/tmp.drw").c_str(), 0200), 0); },
         "ファイル " + m_prog + "POST/tmp.drw を読めません。" + stopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asNobody && !root) {
            std::cout << "[ SKIPPED  ] " << c.what << ": needs root to become another user\n";
            continue;
        }
        ASSERT_EQ(::chmod(m_prog.c_str(), 0755), 0);
        ASSERT_EQ(::chmod((m_prog + "CMP").c_str(), 0755), 0);
        const std::vector<std::pair<std::string, std::string>> earlier = {
            {"POST/tmp.drw", "other bytes"},
            {"cmpname.txt", "the last hand-over's name"},
            {"SSS.ZIP", "left from an earlier run"},
            {"CMP/abc.cmp", "an older archive"}};
        for (const auto& [name, bytes] : earlier)
            ASSERT_TRUE(platform::fs::WriteFile(m_prog + name, bytes));
        // The program folder of the user who packs.
        if (root) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(m_prog))
                ASSERT_EQ(::lchown(entry.path().c_str(), tests::kNobody, tests::kNobody), 0);
            ASSERT_EQ(::lchown(m_prog.c_str(), tests::kNobody, tests::kNobody), 0);
        }
        c.setUp();
        const tests::CSetVariable variable("TMPDIR", c.tmpdir);
        // What the user is told, and whether the packer was started.
        const auto pack = [this]() -> std::string {
            m_host.messages.clear();
            m_host.events.clear();
            m_host.programs = {{"compress", [] { return 0; }}};
            m_host.fileAnswers = {m_prog + "CMP/abc"};
            Run(ids::ID_FILE_COMPRESS_SAVE);
            std::string said;
            for (const std::string& message : m_host.messages) said += message + "\n";
            for (const std::string& event : m_host.events)
                if (event.rfind("run ", 0) == 0) said += event + "\n";
            return said;
        };
        const std::optional<std::string> said = c.asNobody ? tests::AsNobody(pack) : pack();
        ASSERT_TRUE(said) << "could not become nobody";
        EXPECT_EQ(*said, c.message + "\n");
        for (const auto& [name, bytes] : earlier) EXPECT_EQ(Read(name), bytes) << name;
        EXPECT_EQ(platform::fs::ListFolder(temp.Path()), std::vector<std::string>{});
    }
    ASSERT_EQ(::chmod(m_prog.c_str(), 0755), 0);
    ASSERT_EQ(::chmod((m_prog + "CMP").c_str(), 0755), 0);
}

// A packing that fails once the drawing to pack is written (the packer could not start, or ended
// with a failure, as when its temporary folder fills) gets the earlier "POST/tmp.drw" back as it
// was, the very file (its inode, bytes, permission bits and time), and where it was a link,
// through the link, which stays; where there was none, the new one goes again. A packing that
// succeeds leaves the new one. A put-back that fails (here "POST" taking no file from the moment
// the packer runs) says so. No name the editor held the earlier file by is left.
TEST_F(FileCommandsTest, APackingThatFailsPutsTheEarlierDrawingBack) {
    const std::string drawing = m_prog + "POST/tmp.drw";
    const std::string earlier = "the earlier drawing";
    enum EEarlier { None, File, Link };
    const struct {
        const char* what;
        EEarlier before;
        int exitCode;   // of compress; -1 cannot be started, kProgramStopped ended with the editor
        bool readOnly;  // "POST" takes no file and gives none up once the packer runs
        std::vector<std::string> messages;
        bool back;  // the earlier one is back (else the new one is there)
    } cases[] = {
        {"failing, a file before", File, 1, false, {}, true},
        {"failing, a link before", Link, 1, false, {}, true},
        {"failing, none before", None, 1, false, {}, true},
        {"not started", File, -1, false, {"ｼｪﾙ処理(compress)ができません。"}, true},
        // The editor being stopped ended the packer: nothing to say.
        {"ended with the editor", File, kProgramStopped, false, {}, true},
        {"packed", File, 0, false, {"圧縮保存しました。         "}, false},
        // The earlier file stays held beside it, named in the message (below).
        {"failing, it cannot be put back",
         File,
         1,
         true,
         {"ファイル " + drawing + " に書き込めません。元のファイルは "},
         false},
        {"failing, the new one cannot be removed",
         None,
         1,
         true,
         {"ファイル " + drawing + " を削除できません。"},
         false},
    };
    ASSERT_TRUE(platform::fs::MakeFolders(m_prog + "kept"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(drawing);
        std::filesystem::remove(m_prog + "kept/tmp.drw");
        if (c.before == File) {
            ASSERT_TRUE(platform::fs::WriteFile(drawing, earlier));
            ASSERT_EQ(::chmod(drawing.c_str(), 0640), 0);
        } else if (c.before == Link) {
            ASSERT_TRUE(platform::fs::WriteFile(m_prog + "kept/tmp.drw", earlier));
            ASSERT_EQ(::symlink("../kept/tmp.drw", drawing.c_str()), 0);
        }
        // The earlier file itself, where the name leads, from a time long past.
        const std::string there = c.before == Link ? m_prog + "kept/tmp.drw" : drawing;
        struct stat before {};
        if (c.before != None) {
            const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, there.c_str(), past, 0), 0);
            ASSERT_EQ(::stat(there.c_str(), &before), 0);
        }
        m_host.messages.clear();
        std::string packed;
        std::optional<CDiskFaultPlan> disk;
        m_host.programs = {{"compress", [&] {
                                packed = Read("POST/tmp.drw");
                                if (c.readOnly) disk.emplace().ReadOnly(m_prog + "POST");
                                return c.exitCode;
                            }}};
        if (c.exitCode == -1) m_host.programs.clear();
        m_host.fileAnswers = {m_prog + "CMP/abc"};
        Run(ids::ID_FILE_COMPRESS_SAVE);
        disk.reset();

        // A held earlier file is kept where the message says, the very file.
        std::vector<std::string> holds;
        for (const std::string& name : platform::fs::ListFolder(m_prog + "POST"))
            if (name.rfind(".tebrix-save-", 0) == 0) holds.push_back(name);
        if (c.readOnly && c.before == File) {
            ASSERT_EQ(holds.size(), 1u);
            const std::string held = m_prog + "POST/" + holds.front();
            EXPECT_EQ(m_host.messages,
                      std::vector<std::string>{c.messages.front() + held + " に残してあります。"});
            EXPECT_EQ(Read("POST/" + holds.front()), earlier);
            struct stat kept;
            ASSERT_EQ(::stat(held.c_str(), &kept), 0);
            EXPECT_EQ(kept.st_ino, before.st_ino);
            ASSERT_TRUE(platform::fs::RemoveFile(held));
        } else {
            EXPECT_EQ(m_host.messages, c.messages);
        }
        // The packer was given the new drawing.
        if (c.exitCode != -1) {
            EXPECT_NE(packed, earlier);
            EXPECT_NE(packed, "<missing>");
        }
        const std::string now = c.before == Link ? Read("kept/tmp.drw") : Read("POST/tmp.drw");
        if (!c.back) {
            EXPECT_EQ(now, packed);
        } else if (c.before == None) {
            EXPECT_FALSE(Has("POST/tmp.drw"));
        } else {
            EXPECT_EQ(now, earlier);
            struct stat after;
            ASSERT_EQ(::stat(there.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            EXPECT_EQ(after.st_nlink, 1u);
        }
        if (c.before == Link) {
            EXPECT_TRUE(std::filesystem::is_symlink(drawing));
        }
        if (c.before == File) {
            struct stat st;
            ASSERT_EQ(::stat(drawing.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0640u);
        }
        for (const char* folder : {"", "POST", "kept"})
            for (const std::string& name : platform::fs::ListFolder(m_prog + folder))
                EXPECT_NE(name.rfind(".tebrix-save-", 0), 0u) << folder << "/" << name;
    }
}

// "POST" made read-only while the packer works (by its owner, a user who is not root): the
// earlier "POST/tmp.drw" can be neither put back nor let go. It stays held beside the new one,
// the very file, and the message says where.
TEST_F(FileCommandsTest, AnEarlierDrawingThatCannotBePutBackIsKeptWhereTheMessageSays) {
    const std::string earlier = "the earlier drawing";
    ASSERT_TRUE(platform::fs::WriteFile(m_prog + "POST/tmp.drw", earlier));
    struct stat before {};
    ASSERT_EQ(::stat((m_prog + "POST/tmp.drw").c_str(), &before), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_prog))
            ASSERT_EQ(::lchown(entry.path().c_str(), tests::kNobody, tests::kNobody), 0);
        ASSERT_EQ(::lchown(m_prog.c_str(), tests::kNobody, tests::kNobody), 0);
    }
    const auto pack = [this]() -> std::string {
        m_host.programs = {{"compress", [this] {
                                ::chmod((m_prog + "POST").c_str(), 0555);
                                return 1;
                            }}};
        m_host.fileAnswers = {m_prog + "CMP/abc"};
        Run(ids::ID_FILE_COMPRESS_SAVE);
        std::string said;
        for (const std::string& message : m_host.messages) said += message + "\n";
        return said;
    };
    const std::optional<std::string> said = root ? tests::AsNobody(pack) : pack();
    ASSERT_EQ(::chmod((m_prog + "POST").c_str(), 0755), 0);
    ASSERT_TRUE(said) << "could not become nobody";
    std::vector<std::string> holds;
    for (const std::string& name : platform::fs::ListFolder(m_prog + "POST"))
        if (name.rfind(".tebrix-save-", 0) == 0) holds.push_back(name);
    ASSERT_EQ(holds.size(), 1u) << *said;
    const std::string held = m_prog + "POST/" + holds.front();
    EXPECT_EQ(*said, "ファイル " + m_prog + "POST/tmp.drw に書き込めません。元のファイルは " +
                         held + " に残してあります。\n");
    EXPECT_EQ(Read("POST/" + holds.front()), earlier);
    struct stat kept {};
    ASSERT_EQ(::stat(held.c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, before.st_ino);
}

// With "DRW" a link to the program folder (drawings kept beside the programs), "tmp.cmp" would
// unpack as "DRW/tmp.drw", which is the hand-over: packing refuses it with that reason (the
// hand-over is replaced by every hand-over and kept by an opening), not as removed at opening.
TEST_F(FileCommandsTest, PackingANameThatUnpacksOntoTheHandOverSaysWhy) {
    ASSERT_EQ(::rmdir((m_prog + "DRW").c_str()), 0);
    ASSERT_EQ(::symlink(".", (m_prog + "DRW").c_str()), 0);
    m_host.programs = {{"compress", [] { return 0; }}};
    m_host.fileAnswers = {m_prog + "CMP/tmp", std::nullopt};
    Run(ids::ID_FILE_COMPRESS_SAVE);
    EXPECT_EQ(m_host.messages,
              std::vector<std::string>{
                  "圧縮ファイル " + m_prog + "CMP/tmp.cmp は解凍すると " + m_prog +
                  "DRW/tmp.drw（リンク先 " + m_prog +
                  "tmp.drw） になり、他のプログラムに引き渡す図面として引き渡すたびに置き換えら"
                  "れるため、この名前では保存できません。"});
    EXPECT_FALSE(Has("cmpname.txt"));
    EXPECT_TRUE(platform::fs::ListFolder(m_prog + "CMP").empty());
}

// Unpacking hands ".cmp" files to the application, which runs `uncompress`; any other file
// is left alone and nothing is written.
TEST_F(FileCommandsTest, UnpackingTakesOnlyCompressedDrawings) {
    m_host.fileAnswers = {"/x/a.b.CMP", "/x/plain.drw"};
    Run(ids::ID_FILE_UNCOMPRESS_OPEN);
    Run(ids::ID_FILE_UNCOMPRESS_OPEN);
    EXPECT_EQ(m_host.events, (std::vector<std::string>{
                                 "guard", "commit floating",
                                 "open dialog \"圧縮ファイルを開く\" in " + m_prog + "CMP/",
                                 "open /x/a.b.CMP", "guard", "commit floating",
                                 "open dialog \"圧縮ファイルを開く\" in " + m_prog + "CMP/"}));
    EXPECT_FALSE(Has("DRW/plain.drw"));
    EXPECT_FALSE(Has("cmpname.txt"));
}

// The editor beside real programs of the suite in a program folder of its own, with the folders
// named, run unattended, and an untitled drawing "plan" in its window.
struct CRealPrograms {
    CRealPrograms(std::initializer_list<const char*> programs,
                  std::initializer_list<const char*> folders) {
        for (const char* program : programs) folder.AddProgram(program);
        for (const char* sub : folders) platform::fs::MakeFolders(folder / sub);
        platform::fs::SetProgramFolderForTesting(folder.Path());
        ::setenv("TEBRIX_UNATTENDED", "1", 1);
        doc.MakeUntitled("plan");
        host.doc = &doc;
    }
    ~CRealPrograms() {
        ::unsetenv("TEBRIX_UNATTENDED");
        platform::fs::SetProgramFolderForTesting("");
    }
    CRealPrograms(const CRealPrograms&) = delete;
    CRealPrograms& operator=(const CRealPrograms&) = delete;

    // Runs the program `name` of the folder and waits for its exit code.
    int Run(const std::string& name) { return platform::process::RunAndWait(folder / name, {}); }
    // One wire on the first page.
    void AddWire() {
        auto wire = std::make_unique<CQarnWire>();
        wire->SetP1({100, 100});
        wire->SetP2({300, 100});
        doc.GetDataList(0)->push_back(std::move(wire));
    }

    smalltools::test::CTestFolder folder;
    shelltest::CWindowHost host;
    CFakeDocServices services;
    CDrawingTemplate tmpl{host, services};
    CEditorDoc doc{services, &tmpl};
};

// The real programs: the drawing packed by `compress` through 7z comes back whole from
// `uncompress`, also from an archive renamed "a.b.cmp", which unpacks to "a.drw".
TEST(FileCommandsRoundTrip, PackAndUnpackThroughTheRealArchiver) {
    CRealPrograms real({"compress", "uncompress"}, {"CMP", "POST", "DRW"});
    smalltools::test::CTestFolder& folder = real.folder;
    shelltest::CWindowHost& host = real.host;
    real.AddWire();
    host.programs = {{"compress", [&] { return real.Run("compress"); }}};
    host.fileAnswers = {folder / "CMP/plan"};
    CFileCommands commands(host);
    commands.OnCommand(ids::ID_FILE_COMPRESS_SAVE);
    EXPECT_EQ(host.messages, std::vector<std::string>{"圧縮保存しました。         "});
    ASSERT_TRUE(folder.Has("CMP/plan.cmp"));
    const std::string packed = folder.Read("POST/tmp.drw");

    for (const std::string archive : {"plan.cmp", "a.b.cmp"}) {
        if (archive != "plan.cmp") {
            ASSERT_TRUE(
                platform::fs::CopyFile(folder / "CMP/plan.cmp", folder / ("CMP/" + archive)));
        }
        ASSERT_TRUE(platform::fs::RemoveFile(folder / "POST/tmp.drw"));
        folder.Write("cmpname.txt", folder / ("CMP/" + archive));
        EXPECT_EQ(real.Run("uncompress"), 0) << archive;
    }
    EXPECT_EQ(folder.Read("DRW/plan.drw"), packed);
    EXPECT_EQ(folder.Read("DRW/a.drw"), packed);
    CQarnDoc back(real.services);
    ASSERT_TRUE(back.OnOpenDocument(folder / "DRW/a.drw"));
    ASSERT_EQ(back.GetDataList(0)->size(), 1u);
    EXPECT_EQ(back.GetDataList(0)->front()->GetP2(), (CPoint{300, 100}));
}

// The editor's packing takes no file of the suite's writer into the archive: it writes
// "POST/tmp.drw" and runs the real `compress` on "POST", which holds, in "POST" and in
// "POST/sub", what a writer killed outright left and what a writer that runs holds. The archive
// holds the drawing and the user's file of "POST/sub", no more; the killed writer's files are gone,
// the running writer's stay.
TEST(FileCommandsRoundTrip, PackingTakesNoFileOfTheWriter) {
    CRealPrograms real({"compress"}, {"CMP", "POST/sub", "DRW"});
    smalltools::test::CTestFolder& folder = real.folder;
    shelltest::CWindowHost& host = real.host;
    real.AddWire();
    folder.Write("POST/sub/note.txt", "note");
    const std::vector<std::string> folders = {folder / "POST/", folder / "POST/sub/"};
    const tests::CWriterLeftovers running(folders, tests::CWriterLeftovers::EWriter::Running);
    const tests::CWriterLeftovers killed(folders, tests::CWriterLeftovers::EWriter::Killed);
    ASSERT_EQ(running.Paths().size(), 4u);
    ASSERT_EQ(killed.Paths().size(), 4u);
    host.programs = {{"compress", [&] { return real.Run("compress"); }}};
    host.fileAnswers = {folder / "CMP/plan"};
    CFileCommands(host).OnCommand(ids::ID_FILE_COMPRESS_SAVE);

    EXPECT_EQ(host.messages, std::vector<std::string>{"圧縮保存しました。         "});
    EXPECT_EQ(smalltools::archivetest::ZipNames(folder.Read("CMP/plan.cmp")),
              (std::vector<std::string>{"sub/", "sub/note.txt", "tmp.drw"}));
    for (const std::string& path : killed.Paths())
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const std::string& path : running.Paths())
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

// The editor asks the packer's own check with the bytes it is about to write, before it writes
// them, here with the temporary folder on a small real file system (a tmpfs of the test's own),
// and then runs the real `compress`. Where the copy of "POST" and the least archive of it cannot
// fit, it refuses before it writes anything: "POST/tmp.drw" (a link to a file elsewhere) keeps
// the very file it leads to, and `compress` is not started. Where they fit, the drawing is
// packed. Where they fit but the archive 7z makes does not (16 KiB that do not compress beside
// the drawing), `compress` fails with its line and the file the link leads to is back as it was:
// its inode, bytes and time.
TEST(FileCommandsRoom, PackingAsksForTheRoomThePackerNeedsBeforeItWrites) {
    CRealPrograms real({"compress"}, {"CMP", "POST", "DRW", "kept"});
    smalltools::test::CTestFolder& folder = real.folder;
    shelltest::CWindowHost& host = real.host;
    CEditorDoc& doc = real.doc;
    // Wires on the sheet, many to a place: a drawing of some pages whose archive is small.
    for (int i = 0; i < 20000; ++i) {
        auto wire = std::make_unique<CQarnWire>();
        wire->SetP1({20 + 20 * (i % 25), 20 + 20 * (i / 25 % 15)});
        wire->SetP2({30 + 20 * (i % 25), 20 + 20 * (i / 25 % 15)});
        doc.GetDataList(0)->push_back(std::move(wire));
    }
    CQarnFile written(folder / "POST/tmp.drw");
    ASSERT_TRUE(doc.WriteCopy(written, CQarnDoc::ECopyForm::Drawing));
    const unsigned pages = static_cast<unsigned>((written.Bytes().size() + 4095) / 4096);
    ASSERT_GT(pages, 16u) << written.Bytes().size();
    const std::string noise = tests::Noise(16 << 10);
    const std::string kept = folder / "kept/tmp.drw";
    const std::string full = "回路図を圧縮できませんでした。(一時フォルダ ";
    const struct {
        const char* what;
        unsigned kib;
        bool noise;
        bool compressRuns;
        bool packs;
    } cases[] = {
        {"no room for the copy and the least archive", 4 * pages, false, false, false},
        {"room for the copy and the archive", 4 * (pages + 8), false, true, true},
        {"room for them, not for 7z's archive", 4 * (pages + 4 + 1), true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink((folder / "POST/tmp.drw").c_str());
        ::unlink((folder / "POST/noise.bin").c_str());
        ::unlink((folder / "CMP/plan.cmp").c_str());
        folder.Write("kept/tmp.drw", "the earlier drawing");
        const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, kept.c_str(), past, 0), 0);
        ASSERT_EQ(::symlink("../kept/tmp.drw", (folder / "POST/tmp.drw").c_str()), 0);
        if (c.noise) folder.Write("POST/noise.bin", noise);
        folder.Write("cmpname.txt", "the last hand-over's name");
        struct stat before;
        ASSERT_EQ(::stat(kept.c_str(), &before), 0);
        CTempFolder mount("tebrix-tmpfs");
        const std::string tmpdir = mount.Path() + "tmp";
        ASSERT_TRUE(platform::fs::MakeFolders(tmpdir));
        host.messages.clear();
        host.events.clear();
        host.programs = {{"compress", [&] { return real.Run("compress"); }}};
        host.fileAnswers = {folder / "CMP/plan"};
        const std::optional<std::string> said = tests::InSmallTmpfs(tmpdir, c.kib, [&] {
            ::setenv("TMPDIR", tmpdir.c_str(), 1);
            CFileCommands(host).OnCommand(ids::ID_FILE_COMPRESS_SAVE);
            std::string told;
            for (const std::string& message : host.messages) told += message + "\n";
            for (const std::string& event : host.events)
                if (event.rfind("run ", 0) == 0) told += event + "\n";
            // (Not the Qt runtime folder that `compress` keeps there, by design.)
            for (const std::string& name : platform::fs::ListFolder(tmpdir))
                if (name.rfind("tebrix-runtime-", 0) != 0) told += "left " + name + "\n";
            return told;
        });
        if (!said && ::geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << c.what << ": needs root to mount a tmpfs\n";
            continue;
        }
        ASSERT_TRUE(said) << "no tmpfs of " << c.kib << " KiB";
        const std::string refused =
            full + tmpdir + " のディスクに空きがありません)圧縮保存を中止しました。\n";
        EXPECT_EQ(*said, !c.compressRuns ? refused
                         : c.packs       ? "圧縮保存しました。         \nrun compress\n"
                                         : "run compress\n");
        EXPECT_TRUE(std::filesystem::is_symlink(folder / "POST/tmp.drw"));
        EXPECT_EQ(folder.Read("cmpname.txt"), "the last hand-over's name");
        EXPECT_EQ(folder.Has("CMP/plan.cmp"), c.packs);
        struct stat after;
        ASSERT_EQ(::stat(kept.c_str(), &after), 0);
        if (c.packs) {
            EXPECT_EQ(folder.Read("kept/tmp.drw").size(), written.Bytes().size());
            continue;
        }
        EXPECT_EQ(folder.Read("kept/tmp.drw"), "the earlier drawing");
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        for (const char* sub : {"POST", "kept"})
            for (const std::string& name : platform::fs::ListFolder(folder / sub))
                EXPECT_NE(name.rfind(".tebrix-save-", 0), 0u) << sub << "/" << name;
    }
}

}  // namespace
