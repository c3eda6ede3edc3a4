// Loading and saving a drawing: the save and reload cycle, failed saves, damaged files, the
// open-drawings counter, the missing-parts report, side-file records in front of the first
// part record, and the sheet size settings.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "drawing/missingparts.h"
#include "drawing/objfactory.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"
#include "streamtest.h"
#include "tests/common/diskfaults.h"

namespace {

using namespace streamtest;

// A stand-in for the placed part, in a record of its own: 08, kind (0 a part, 1 a part whose
// library name is missing, 2 a side-file record), name length, name. Like the real part it
// writes its side-file record in the POR pass of a named file, once per stream, and nothing
// in a pass into a clipboard or hand-over stream.
class CStubPart : public CQarnObj {
public:
    int GetType() const override { return QARN_PART; }
    CRect GetArea() const override { return CRect{100, 100, 120, 120}; }
    void Draw(platform::raster::DeviceContext&, DrawMode, int, int, const CRect*,
              const CDrawContext&) override {}
    int TestRect(const CRect& r) const override {
        return IsCrossArea(GetArea(), r) ? TEST_BOTH : 0;
    }
    std::unique_ptr<CQarnObj> Duplicate() override { return std::make_unique<CStubPart>(*this); }
    std::uint32_t HitTestRect(const CRect&, int) const override { return 0; }
    int HitTest(CPoint, int) const override { return 0; }
    int HitTestArea(CRect&, CRect&, CRect&, CPoint, int, int, int) const override { return 0; }

    bool WriteQX2(CQarnFile& file, const CPoint*) override {
        const bool pass = file.InSideFilePass();
        if (!file.IsClipStream() && !file.GetFileName().empty() &&
            file.GetSidePass() == CQarnFile::SidePass::Por) {
            file.SetEmbeddedWritten(true);
            return file.Write(Hex("08 02 00"));
        }
        if (pass) return true;
        Bytes rec = {8, 0, static_cast<std::uint8_t>(m_name.size())};
        rec.insert(rec.end(), m_name.begin(), m_name.end());
        return file.Write(rec);
    }
    bool ReadQX2(CQarnFile& file, int type, const CPoint*) override {
        std::uint8_t head[2];
        if (type != 8 || !file.Read(head)) return false;
        m_name.assign(head[1], '\0');
        if (!file.Read(std::span(reinterpret_cast<std::uint8_t*>(m_name.data()), m_name.size())))
            return false;
        if (head[0] == 2) {
            s_restoring.push_back(file.RestoresSideFiles());
            file.SetRecordWithoutObject();
        } else if (head[0] == 1) {
            if (CMissingPartReport* report = file.GetMissingReport()) report->Report(m_name);
            SetStatus(OBJ_DELETED);
        }
        return true;
    }
    std::string m_name;
    // For each side-file record read: whether the stream restored side files.
    static inline std::vector<bool> s_restoring;
};

class DocFileTest : public StreamTest {
protected:
    void SetUp() override {
        StreamTest::SetUp();
        CPartKindHooks stub;
        stub.Create = [] { return std::unique_ptr<CQarnObj>(std::make_unique<CStubPart>()); };
        m_services.SetPartKind(stub);
    }
    std::string Read(const std::string& name) const {
        return platform::fs::ReadFile(Path(name)).value_or("<missing>");
    }
    void Put(const std::string& name, std::string_view bytes) const {
        ASSERT_TRUE(platform::fs::WriteFile(Path(name), bytes));
    }
    void PutBytes(const std::string& name, const Bytes& bytes) const {
        Put(name, std::string(bytes.begin(), bytes.end()));
    }
};

class CCountingDoc : public CQarnDoc {
public:
    using CQarnDoc::CQarnDoc;
    void UpdateAllViews() override { ++updates; }
    int updates = 0;
};

std::unique_ptr<CStubPart> Part(const std::string& name) {
    auto part = std::make_unique<CStubPart>();
    part->m_name = name;
    return part;
}

// --- Save and reload
// ------------------------------------------------------------------------------

// A drawing with three generations, an object deleted by the last edit and a floating one:
// the save commits the floating object, writes the live objects in generation and list order,
// and the document afterwards is what the file holds, with no undo history.
TEST_F(DocFileTest, SaveWritesTheDrawingAndReloadsItInTheSameOrder) {
    CCountingDoc doc(m_services);
    CQarnObjList& g = *doc.GetDataList(0);
    g.push_back(Line<CQarnWire>({20, 30}, {120, 30}, 0));
    g.push_back(At<CQarnJunc>({120, 30}, 0));
    auto label = At<CQarnLabel>({50, 50}, 0, 1);
    label->SetText("VCC");
    g.push_back(std::move(label));
    ASSERT_TRUE(doc.AddData(Line<CQarnBus>({500, 10}, {500, 300}, 29)));
    doc.FixTmpData();
    ASSERT_TRUE(doc.AddData(At<CQarnEntry>({200, 100}, 1, 3)));
    doc.FixTmpData();
    ASSERT_EQ(doc.SetSel(CRect{118, 28, 122, 32}), 2);  // the wire end and the junction
    doc.DelTmpData();
    auto tag = At<CQarnTag>({300, 300}, 4, 2);
    tag->SetText("IN1");
    ASSERT_TRUE(doc.AddData(std::move(tag)));  // still floating
    ASSERT_GE(doc.GetDepth(), 2);
    // The commit of the tag folds the two oldest generations: the older one's objects follow
    // the newer one's.
    const std::vector<std::string> before = {
        "kind 2 style 3 layer 1 (200,100)", "kind 8 style 0 layer 29 (500,10)-(500,300)",
        "kind 4 style 1 layer 0 (50,50) \"VCC\"", "kind 5 style 2 layer 4 (300,300) \"IN1\""};

    ASSERT_TRUE(doc.OnSaveDocument(Path("A.drw")));
    EXPECT_EQ(Drawing(doc), before);
    EXPECT_EQ(doc.GetDepth(), 0);
    EXPECT_EQ(doc.GetTmpFlags(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.updates, 1);
    EXPECT_TRUE(g_bUseRememberedPage);
    EXPECT_TRUE(m_services.messages.empty());

    // Opened again it is the same drawing, and saved again the same bytes.
    const Bytes file = FileBytes(Path("A.drw"));
    CQarnDoc again(m_services);
    again.SetNewFrame(true);
    ASSERT_TRUE(again.OnOpenDocument(Path("A.drw")));
    EXPECT_EQ(Drawing(again), before);
    ASSERT_TRUE(again.OnSaveDocument(Path("B.drw")));
    EXPECT_EQ(Dump(FileBytes(Path("B.drw"))), Dump(file));
}

TEST_F(DocFileTest, AnAutomaticBackupLeavesTheViewsAlone) {
    CCountingDoc doc(m_services);
    doc.GetDataList(0)->push_back(At<CQarnJunc>({50, 50}, 0));
    CQarnFile backup(Path("backup.drw"));
    backup.SetAutoBackup(true);
    ASSERT_TRUE(doc.OnSaveDocument(backup));
    EXPECT_EQ(doc.updates, 0);
    // The next save is an ordinary one again.
    ASSERT_TRUE(doc.OnSaveDocument(Path("A.drw")));
    EXPECT_EQ(doc.updates, 1);
}

// The hand-over save writes "f", and the next save is an ordinary one with its side-file
// records.
TEST_F(DocFileTest, AHandOverSaveLeavesTheNextSaveOrdinary) {
    CQarnDoc doc(m_services);
    doc.GetDataList(0)->push_back(Part("U1"));
    CQarnFile handOverFile(Path("tmp.drw"));
    handOverFile.SetClipStream(true);
    ASSERT_TRUE(doc.OnSaveDocument(handOverFile));
    const Bytes handOver = FileBytes(Path("tmp.drw"));
    EXPECT_EQ(Dump(handOver),
              Dump(Cat({{'f'},
                        Hex(R"(20 "QX DATA FILE $0001" 1A 00 00*12 01 00*8 FF 00 00 00 00*13)"),
                        Hex(R"(08 00 02 "U1")")})));
    ASSERT_TRUE(doc.OnSaveDocument(Path("A.drw")));
    EXPECT_EQ(FileBytes(Path("A.drw")).at(0), 'h');
    EXPECT_EQ(FileBytes(Path("A.drw")).size(), 60u + 3 + 5);
}

// A failed write used to be reloaded and counted a success. Now the document and the old file
// stay as they were, and the user is told.
TEST_F(DocFileTest, AFailedSaveKeepsTheDocumentAndTheOldFile) {
    Put("A.drw", "the old drawing");
    CQarnDoc doc(m_services);
    for (int i = 0; i < 40; ++i) doc.GetDataList(0)->push_back(At<CQarnJunc>({20 + i, 50}, 0));
    ASSERT_TRUE(doc.AddData(At<CQarnJunc>({300, 300}, 0)));
    doc.FixTmpData();
    const std::vector<std::string> before = Drawing(doc);

    // A file-size limit makes the write of the temporary file fail.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = doc.OnSaveDocument(Path("A.drw"));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(Read("A.drw"), "the old drawing");
    EXPECT_EQ(Drawing(doc), before);
    EXPECT_EQ(doc.GetDepth(), 1);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(m_services.messages.size(), 1u);
    EXPECT_EQ(m_services.messages[0],
              "図面ファイル \"A.drw\" "
              "に保存できませんでした。\n図面はそのまま残り、元のファイルは変更されていません。");
    // No temporary file is left behind, and the document was never emptied.
    EXPECT_EQ(platform::fs::ListFolder(m_folder), (std::vector<std::string>{"A.drw"}));

    // A folder that does not exist fails the same way.
    EXPECT_FALSE(doc.OnSaveDocument(Path("missing/A.drw")));
    EXPECT_EQ(Drawing(doc), before);
    EXPECT_EQ(m_services.messages.size(), 2u);

    // A failed hand-over save or backup leaves the next save an ordinary one.
    CQarnFile handOverBackup(Path("missing/A.drw"));
    handOverBackup.SetClipStream(true);
    handOverBackup.SetAutoBackup(true);
    EXPECT_FALSE(doc.OnSaveDocument(handOverBackup));
    ASSERT_TRUE(doc.OnSaveDocument(Path("A.drw")));
    EXPECT_EQ(FileBytes(Path("A.drw")).at(0), 'h');
}

// A save onto a name that is no regular file (a FIFO, a folder, a link to one) or a loop of links
// is refused before anything is written, and the message says why and where the links lead
// before it says that the drawing was not saved; the name stays what it was.
TEST_F(DocFileTest, ARefusedSaveSaysWhyAndWhereItsLinkLeads) {
    ASSERT_EQ(::mkfifo(Path("pipe.drw").c_str(), 0600), 0);
    ASSERT_TRUE(platform::fs::MakeFolders(Path("folder.drw")));
    ASSERT_EQ(::symlink("pipe.drw", Path("link.drw").c_str()), 0);
    ASSERT_EQ(::symlink("loop.drw", Path("loop.drw").c_str()), 0);
    const std::string notSaved =
        " に保存できませんでした。\n図面はそのまま残り、元のファイルは変更されていません。";
    struct Case {
        const char* name;
        std::string says;
    } cases[] = {
        {"pipe.drw", platform::fs::NotRegularFileMessage(Path("pipe.drw"), Path("pipe.drw"))},
        {"link.drw", platform::fs::NotRegularFileMessage(Path("link.drw"), Path("pipe.drw"))},
        {"folder.drw", platform::fs::NotRegularFileMessage(Path("folder.drw"), Path("folder.drw"))},
        {"loop.drw", platform::fs::LinkLoopMessage(Path("loop.drw"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.messages.clear();
        CQarnDoc doc(m_services);
        doc.GetDataList(0)->push_back(Line<CQarnWire>({20, 30}, {120, 30}, 0));
        EXPECT_FALSE(doc.OnSaveDocument(Path(c.name)));
        EXPECT_EQ(m_services.messages, std::vector<std::string>{c.says + "\n図面ファイル \"" +
                                                                c.name + "\"" + notSaved});
    }
    struct stat st {};
    EXPECT_TRUE(::lstat(Path("pipe.drw").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_TRUE(::lstat(Path("link.drw").c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    EXPECT_TRUE(::lstat(Path("folder.drw").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// A save stopped between writing its temporary and renaming it leaves ".tebrix-save-XXXXXX"
// beside the drawing, with the old drawing under its name. The next save into that folder
// removes such a temporary, and no other file, whatever its name looks like.
TEST_F(DocFileTest, ASaveRemovesATemporaryThatAStoppedSaveLeftBesideTheDrawing) {
    ASSERT_TRUE(platform::fs::MakeFolders(Path("DRW")));
    const std::string drawing = Path("DRW/A.drw");
    Put("DRW/A.drw", "the old drawing");
    const std::vector<std::string> others = {".tebrix-save-abc", ".tebrix-save-Ab12Z9.drw",
                                             "tebrix-save-Ab12Z9", "A.drw.bak"};
    for (const std::string& name : others) Put("DRW/" + name, "kept");
    CQarnDoc doc(m_services);
    doc.GetDataList(0)->push_back(Line<CQarnWire>({20, 30}, {120, 30}, 0));
    doc.SetModifiedFlag(true);

    // The step that puts the new drawing under its name.
    std::size_t rename = 0;
    {
        CDiskFaultPlan count;
        ASSERT_TRUE(doc.OnSaveDocument(drawing));
        const auto& steps = count.Steps();
        const auto it = std::find(steps.begin(), steps.end(),
                                  std::make_pair(platform::fs::EDiskStep::Rename, drawing));
        ASSERT_NE(it, steps.end());
        rename = static_cast<std::size_t>(it - steps.begin());
    }
    const std::string saved = Read("DRW/A.drw");
    Put("DRW/A.drw", "the old drawing");
    {
        CDiskFaultPlan disk;
        disk.StopAfter(rename);
        EXPECT_FALSE(doc.OnSaveDocument(drawing));
    }
    EXPECT_EQ(Read("DRW/A.drw"), "the old drawing");
    auto temporaries = [&] {
        std::vector<std::string> found;
        for (const std::string& name : platform::fs::ListFolder(Path("DRW")))
            if (name.size() == 19 && name.rfind(".tebrix-save-", 0) == 0) found.push_back(name);
        return found;
    };
    ASSERT_EQ(temporaries().size(), 1u);

    EXPECT_TRUE(doc.OnSaveDocument(drawing));
    EXPECT_EQ(Read("DRW/A.drw"), saved);
    EXPECT_TRUE(temporaries().empty());
    std::vector<std::string> expected = others;
    expected.push_back("A.drw");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(platform::fs::ListFolder(Path("DRW")), expected);
}

// --- Copies -------------------------------------------------------------------------------------

// A copy (backup, hand-over, packing) used to go through the save, which commits what floats,
// empties the document and reads the copy back as the drawing. Now the copy holds what the last
// commit left, and the document keeps its floating objects, undo history, modified flag and
// path.
TEST_F(DocFileTest, ACopyWritesTheCommittedDrawingAndChangesNothing) {
    CQarnDoc doc(m_services);
    doc.GetDataList(0)->push_back(Line<CQarnWire>({20, 30}, {120, 30}, 0));
    ASSERT_TRUE(doc.AddData(At<CQarnJunc>({120, 30}, 1)));
    doc.FixTmpData();
    // The wire is selected and moved, not committed.
    ASSERT_EQ(doc.SetSel(CRect{50, 28, 60, 32}), 1);
    doc.MoveTmpData(CSize{0, 100});
    doc.SetModifiedFlag(true);

    ASSERT_TRUE(doc.WriteCopy(Path("copy.drw"), CQarnDoc::ECopyForm::Drawing));

    EXPECT_EQ(doc.GetDepth(), 1);
    EXPECT_NE(doc.GetTmpFlags(), 0);
    EXPECT_EQ(Describe(doc.GetTmpList()),
              std::vector<std::string>{"kind 3 style 0 layer 0 (20,130)-(120,130)"});
    EXPECT_TRUE(doc.IsModified());
    CQarnDoc copy(m_services);
    copy.SetNewFrame(true);
    ASSERT_TRUE(copy.OnOpenDocument(Path("copy.drw")));
    EXPECT_EQ(Drawing(copy), (std::vector<std::string>{"kind 1 style 0 layer 1 (120,30)",
                                                       "kind 3 style 0 layer 0 (20,30)-(120,30)"}));
    // The copy is an ordinary drawing file, as a save of the committed drawing writes it.
    EXPECT_EQ(FileBytes(Path("copy.drw")).at(0), 'h');

    // A copy that cannot be written says nothing itself: its caller knows what it was for.
    EXPECT_FALSE(doc.WriteCopy(Path("missing/copy.drw"), CQarnDoc::ECopyForm::Drawing));
    EXPECT_TRUE(m_services.messages.empty());
}

// The hand-over copy for the net programs: one section per page 0 to 29, each with the same
// version byte "f" and header, holding the objects of its page.
TEST_F(DocFileTest, AHandOverCopyHasOneSectionPerPage) {
    CQarnDoc doc(m_services);
    doc.GetDataList(0)->push_back(Part("U1"));
    auto u2 = Part("U2");
    u2->SetLayer(2);
    doc.GetDataList(0)->push_back(std::move(u2));
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.WriteCopy(Path("tmp.drw"), CQarnDoc::ECopyForm::HandOverPages));

    // Sheet index 1, pages 0 to 7 shown, edit page 0.
    const Bytes section =
        Cat({{'f'}, Hex(R"(20 "QX DATA FILE $0001" 1A 00 00*12 01 00*8 FF 00 00 00 00*13)")});
    Bytes expected =
        Cat({section, Hex(R"(08 00 02 "U1")"), section, section, Hex(R"(08 00 02 "U2")")});
    for (int page = 3; page < 30; ++page) expected = Cat({expected, section});
    EXPECT_EQ(Dump(FileBytes(Path("tmp.drw"))), Dump(expected));
    EXPECT_TRUE(doc.IsModified());

    // The parts list's copy: one section.
    ASSERT_TRUE(doc.WriteCopy(Path("tmp.drw"), CQarnDoc::ECopyForm::HandOver));
    EXPECT_EQ(Dump(FileBytes(Path("tmp.drw"))),
              Dump(Cat({section, Hex(R"(08 00 02 "U1" 08 00 02 "U2")")})));
    // Neither copy's form stays: the drawing's own write is an ordinary one.
    EXPECT_EQ(Written(doc).at(0), 'h');
}

// --- Opening ------------------------------------------------------------------------------------

// A damaged file used to open as a partial drawing without a word.
TEST_F(DocFileTest, ADamagedFileOpensWithWhatWasReadAndSaysHowMuch) {
    const Bytes whole = Fixture("kinds_h.hex");
    // Cut inside the tag record: header 60, wire 11, junction 7, entry 7, bus 11, dashed line 11,
    // solid line 11 and label 39 bytes survive.
    const std::size_t good = 60 + 11 + 7 + 7 + 11 + 11 + 11 + 39;
    PutBytes("cut.drw", Bytes(whole.begin(), whole.begin() + good + 20));
    // A wire on page 30.
    PutBytes("page30.drw", Cat({Bytes(whole.begin(), whole.begin() + 60 + 11),
                                Hex("03 E0 01 14 00 1E 00 78 00 1E 00")}));
    // A comment whose record length claims 32767 bytes (its reader refuses lengths the text
    // length byte cannot describe).
    PutBytes("comment.drw", Cat({Bytes(whole.begin(), whole.begin() + 60 + 11),
                                 Hex(R"(10 00 00 90 01 F4 01 00 00 00 00 FF 7F 00 02 "Hi")")}));
    struct Case {
        const char* file;
        std::size_t objects;
        const char* message;
    };
    const Case cases[] = {
        {"cut.drw", 7,
         "図面ファイル \"cut.drw\" は壊れています。\n先頭から 157 バイト（図形 7 "
         "個）までを読み込みました。"},
        {"page30.drw", 1,
         "図面ファイル \"page30.drw\" は壊れています。\n先頭から 71 バイト（図形 1 "
         "個）までを読み込みました。"},
        {"comment.drw", 1,
         "図面ファイル \"comment.drw\" は壊れています。\n先頭から 71 バイト（図形 1 "
         "個）までを読み込みました。"},
    };
    ASSERT_EQ(good, 157u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_services.messages.clear();
        CQarnDoc doc(m_services);
        EXPECT_TRUE(doc.OnOpenDocument(Path(c.file)));
        EXPECT_EQ(Drawing(doc).size(), c.objects);
        EXPECT_EQ(m_services.messages, std::vector<std::string>{c.message});
    }
}

TEST_F(DocFileTest, AFileThatIsNoDrawingDoesNotOpen) {
    Put("notes.drw", "just some text\r\n");
    CQarnDoc doc(m_services);
    EXPECT_FALSE(doc.OnOpenDocument(Path("notes.drw")));
    EXPECT_FALSE(doc.OnOpenDocument(Path("absent.drw")));
    EXPECT_EQ(
        m_services.messages,
        (std::vector<std::string>{"\"notes.drw\" は図面ファイルではないか、読み込めない版です。",
                                  "図面ファイル \"absent.drw\" を開けません。"}));
}

// Opening counts "openf.opn" up (only its first digit is kept), closing counts it down, not
// below 0; the first emptying after a window is made does not count.
TEST_F(DocFileTest, TheOpenDrawingsCounter) {
    PutBytes("A.drw", Fixture("kinds_h.hex"));
    struct Case {
        const char* before;  // nullptr: no file
        const char* opened;
        const char* closed;
    };
    const Case cases[] = {
        {nullptr, "1", "0"}, {"0", "1", "0"}, {"3", "4", "3"},
        {"9", "1", "0"},     {"x", "1", "0"}, {"", "1", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "none");
        platform::fs::RemoveFile(Path("openf.opn"));
        if (c.before) Put("openf.opn", c.before);
        CQarnDoc doc(m_services);
        doc.SetNewFrame(true);
        ASSERT_TRUE(doc.OnOpenDocument(Path("A.drw")));
        EXPECT_EQ(Read("openf.opn"), c.opened);
        doc.OnCloseDocument();
        EXPECT_EQ(Read("openf.opn"), c.closed);
    }
    // A save empties the document and reloads without counting up.
    Put("openf.opn", "2");
    CQarnDoc doc(m_services);
    ASSERT_TRUE(doc.OnSaveDocument(Path("B.drw")));
    EXPECT_EQ(Read("openf.opn"), "1");
}

// The side files of the drawing left behind: the numbering tables, the unpacked drawing and the
// back-annotation list. The pin-number table "tmp.pto99" is the last hand-over's, not the
// drawing's: it stays, whether or not the load keeps the drawing's own table (printing's
// reload).
TEST_F(DocFileTest, OpeningClearsTheSideFilesOfTheDrawingBefore) {
    // The drawing ends in a side-file record.
    PutBytes("A.drw", Cat({Fixture("kinds_h.hex"), Hex("08 02 00")}));
    ASSERT_TRUE(platform::fs::MakeFolders(Path("DRW")));
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        for (const char* name : {"tmp.pto99", "old.por", "X.POR", "DRW/tmp.drw", "tmp.bac"})
            Put(name, "x");
        CQarnDoc doc(m_services);
        doc.SetNewFrame(true);
        CStubPart::s_restoring.clear();
        // Opened as OnOpenDocument does, and with `keep` as printing's reload, which keeps the
        // pin-number table.
        std::optional<CQarnFile> file = CQarnFile::ReadWholeFile(Path("A.drw"));
        ASSERT_TRUE(file);
        file->SetKeepPinTable(keep);
        doc.DeleteContents();
        ASSERT_TRUE(doc.Serialize(*file, false));
        EXPECT_EQ(Read("tmp.pto99"), "x");
        for (const char* name : {"old.por", "X.POR", "DRW/tmp.drw", "tmp.bac"})
            EXPECT_FALSE(platform::fs::Exists(Path(name))) << name;
        EXPECT_EQ(CStubPart::s_restoring, std::vector<bool>{true});  // opening restores them
        EXPECT_EQ(g_strLastOpenedName, "A.drw");
    }
}

// --- Parts: missing-parts report, side-file records
// ------------------------------------------------

TEST_F(DocFileTest, MissingPartsAreListedOnceAndShownInTheTextViewer) {
    // The outside text viewer's stand-in records its arguments; the record appears whole
    // (written aside, then renamed), since the viewer runs detached.
    Put("report",
        "#!/bin/sh\nd=\"$(dirname \"$0\")\"\n"
        "printf '%s\\n' \"$@\" > \"$d/viewer.part\" && mv \"$d/viewer.part\" \"$d/viewer.args\"\n");
    ASSERT_EQ(chmod(Path("report").c_str(), 0755), 0);
    const std::string head = platform::text::Sjis("部品がありません。\r\n");
    ASSERT_EQ(head.size(), 20u);

    PutBytes("all.drw",
             Cat({Hex(R"(68 20 "QX DATA FILE $0001" 1A 00 00*12 01 00*8 FF 00 00 00 00*13)"),
                  Hex(R"(08 00 02 "U1")")}));
    CQarnDoc doc(m_services);
    doc.SetNewFrame(true);
    ASSERT_TRUE(doc.OnOpenDocument(Path("all.drw")));
    EXPECT_EQ(Read("abc.txt"), head);
    EXPECT_EQ(doc.GetMissingPartCount(), 0);

    PutBytes(
        "missing.drw",
        Cat({Hex(R"(68 20 "QX DATA FILE $0001" 1A 00 00*12 01 00*8 FF 00 00 00 00*13)"),
             Hex(R"(08 01 04 "74XX"  08 00 02 "U1"  08 01 04 "74XX"  08 01 03 "R99"  08 01 04 "74XX")")}));
    CQarnDoc other(m_services);
    other.SetNewFrame(true);
    ASSERT_TRUE(other.OnOpenDocument(Path("missing.drw")));
    EXPECT_EQ(Drawing(other).size(), 1u);  // the parts that cannot be bound are dropped
    EXPECT_EQ(Read("abc.txt"), head + "74XX\r\nR99\r\n");
    EXPECT_GT(other.GetMissingPartCount(), 0);
    std::string args;
    for (int i = 0; i < 100 && (args = Read("viewer.args")) == "<missing>"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(args, Path("abc.txt") + "\n");
}

// The part writer puts its side-file records in front of the first part record, once per
// stream, and only into named files; the reader takes them without making an object.
TEST_F(DocFileTest, SideFileRecordsStandInFrontOfTheFirstPartRecord) {
    CQarnDoc doc(m_services);
    CQarnObjList& g = *doc.GetDataList(0);
    g.push_back(At<CQarnJunc>({120, 30}, 0));
    g.push_back(Part("U1"));
    g.push_back(Part("U2"));
    CStubPart::s_restoring.clear();
    ASSERT_TRUE(doc.OnSaveDocument(Path("A.drw")));
    // The save reads its file back without restoring side files from it.
    EXPECT_EQ(CStubPart::s_restoring, std::vector<bool>{false});
    const Bytes header = Hex(R"(20 "QX DATA FILE $0001" 1A 00 00*12 01 00*8 FF 00 00 00 00*13)");
    EXPECT_EQ(Dump(FileBytes(Path("A.drw"))),
              Dump(Cat({{'h'},
                        header,
                        Hex(R"(00 00 00 78 00 1E 00  08 02 00  08 00 02 "U1"  08 00 02 "U2")")})));
    EXPECT_EQ(Drawing(doc).size(), 3u);

    // A memory stream has no side-file records.
    CQarnFile memory;
    ASSERT_TRUE(doc.WriteQX2(memory, nullptr, nullptr));
    EXPECT_EQ(
        Dump(memory.Bytes()),
        Dump(Cat({{'h'}, header, Hex(R"(00 00 00 78 00 1E 00  08 00 02 "U1"  08 00 02 "U2")")})));
}

// --- Sheet size
// -----------------------------------------------------------------------------------

TEST_F(DocFileTest, SheetSizeSettings) {
    struct Case {
        const char* ini;
        int index;
        CSize sheet;
    };
    const Case cases[] = {
        {"[Option]\r\nSheetSize=7\r\nSheetSizeX=9000\r\nSheetSizeY=100\r\n", 255, {5000, 400}},
        {"[Option]\r\nSheetSize=3\r\nSheetSizeX=9000\r\nSheetSizeY=100\r\n", 3, {2000, 1500}},
        {"[Option]\r\nSheetSize=255\r\nSheetSizeX=1200\r\nSheetSizeY=900\r\n", 255, {1200, 900}},
        {"", 1, {1000, 750}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        Put("Tebrix_Drafter.INI", c.ini);
        CQarnDoc doc(m_services);
        ASSERT_TRUE(doc.OnNewDocument());
        CSize sheet;
        EXPECT_EQ(doc.GetSheetSize(&sheet), c.index);
        EXPECT_EQ(sheet.cx, c.sheet.cx);
        EXPECT_EQ(sheet.cy, c.sheet.cy);
    }
    // Missing keys read 0 and clamp to 640 x 400.
    CSize user;
    EXPECT_EQ(CQarnDoc::LoadSheetSize(platform::Profile(Path("Tebrix_Drafter.INI")), &user), 1);
    EXPECT_EQ(user.cx, 640);
    EXPECT_EQ(user.cy, 400);

    platform::Profile profile(Path("Tebrix_Drafter.INI"));
    const CSize size{1500, 1100};
    EXPECT_TRUE(CQarnDoc::SaveSheetSize(profile, 255, &size));
    EXPECT_TRUE(CQarnDoc::SaveSheetSize(profile, 2, nullptr));
    EXPECT_EQ(Read("Tebrix_Drafter.INI"),
              "[Option]\r\nSheetSize=2\r\nSheetSizeX=1500\r\nSheetSizeY=1100\r\n");
}

}  // namespace
