// The clipboard: copy as a drawing stream or a bitmap, cut, paste of drawing data and of plain
// text.
#include "drawing/objfactory.h"
#include "drawing/qarnclip.h"
#include "platform/text/cp932.h"
#include "streamtest.h"

namespace {

using namespace streamtest;

// A clipboard that cannot be changed.
class CLockedClipboard : public platform::CMemoryClipboard {
public:
    bool SetData(unsigned, std::vector<std::uint8_t>) override { return false; }
};

class ClipTest : public StreamTest {
protected:
    void SetUp() override {
        StreamTest::SetUp();
        m_services.otherClipboard = &m_clipboard;
        RegisterQarnClipboardFormat(m_clipboard);
    }
    // The id of the drawing format on the test's clipboard.
    unsigned DrawingFormat() { return RegisterQarnClipboardFormat(m_clipboard); }
    // What the copy and paste commands call.
    bool CopyCommand(CQarnDoc& doc, int bitmap = 0) { return doc.Copy(bitmap); }
    bool PasteCommand(CQarnDoc& doc, CPoint at, int kind = 0) { return doc.Paste(at, kind); }
    Bytes Clip(unsigned format) const { return m_clipboard.GetData(format).value_or(Bytes{}); }
    void PutText(std::string_view text) {
        m_clipboard.SetData(platform::kClipFormatText, Bytes(text.begin(), text.end()));
    }

    platform::CMemoryClipboard m_clipboard;
};

void WireAndJunction(CQarnDoc& doc) {
    doc.GetDataList(0)->push_back(Line<CQarnWire>({20, 30}, {120, 30}, 2));
    doc.GetDataList(0)->push_back(At<CQarnJunc>({120, 30}, 2));
    doc.m_nEditLayer = 2;
}

// --- Copy and paste of drawing data
// ---------------------------------------------------------------

TEST_F(ClipTest, CopyPutsOneSectionWithItsEndByteOnTheClipboard) {
    CQarnDoc doc(m_services);
    WireAndJunction(doc);
    ASSERT_EQ(doc.SetSel(CRect{0, 0, 200, 100}), 2);
    EXPECT_EQ(doc.CanPaste(), 0u);
    ASSERT_TRUE(CopyCommand(doc));
    EXPECT_EQ(Dump(Clip(DrawingFormat())), Dump(Fixture("clip_section.hex")));
    EXPECT_EQ(doc.GetDataVersion(), 0);  // a copy is not a save
    EXPECT_EQ(doc.CanPaste(), DrawingFormat());

    // A cut, and any other hand-over stream, is written with "f".
    ASSERT_TRUE(doc.Copy(0, false));
    EXPECT_EQ(Clip(DrawingFormat()).at(0), 'f');
}

TEST_F(ClipTest, PastedObjectsKeepTheirDistancesAndLandOnTheEditLayer) {
    CQarnDoc doc(m_services);
    WireAndJunction(doc);
    ASSERT_EQ(doc.SetSel(CRect{0, 0, 200, 100}), 2);
    ASSERT_TRUE(CopyCommand(doc));
    doc.FixTmpData();
    doc.m_nEditLayer = 7;

    ASSERT_TRUE(PasteCommand(doc, {300, 400}));
    EXPECT_EQ(Describe(doc.GetTmpList()),
              (std::vector<std::string>{"kind 3 style 0 layer 7 (300,400)-(400,400)",
                                        "kind 1 style 0 layer 7 (400,400)"}));
    EXPECT_EQ(doc.GetTmpFlags(), TMP_SEVERAL | TMP_NEW | TMP_MODIFIED);
    EXPECT_EQ(doc.GetTmpOrigin(), (CPoint{300, 400}));
    const CRect area = doc.GetTmpArea();
    EXPECT_EQ((std::vector<int>{area.left, area.top, area.right, area.bottom}),
              (std::vector<int>{298, 398, 402, 402}));
    EXPECT_TRUE(doc.IsModified());
    // Something floats: a second paste is refused.
    EXPECT_FALSE(PasteCommand(doc, {0, 0}));
    doc.FixTmpData();
    EXPECT_EQ(Drawing(doc).size(), 4u);

    // One object pastes as the single floating object.
    ASSERT_EQ(doc.SetSel(CPoint{400, 400}), 1);
    ASSERT_TRUE(CopyCommand(doc));
    doc.FixTmpData();
    ASSERT_TRUE(PasteCommand(doc, {0, 0}));
    EXPECT_EQ(doc.GetTmpFlags(), TMP_SINGLE | TMP_NEW | TMP_MODIFIED);
}

// A wire dragged by one end is copied whole: the area takes in its fixed end and the origin
// moves to the grid point at or right of and below the new top-left corner.
TEST_F(ClipTest, CopyOfADraggedWireTakesInItsFixedEnd) {
    CQarnDoc doc(m_services);
    doc.GetDataList(0)->push_back(Line<CQarnWire>({13, 27}, {113, 27}, 0));
    ASSERT_EQ(doc.SetDrag(CRect{110, 20, 120, 35}), 1);
    ASSERT_TRUE(CopyCommand(doc));
    // Area (11,25)-(115,29), origin (20,30).
    EXPECT_EQ(
        Dump(Clip(DrawingFormat())),
        Dump(Hex(R"(67  20 "QX DATA FILE $0001" 1A 00 00*12  FF  F7 FF FB FF 5F 00 FF FF  00*17
                          03 00 00  F9 FF FD FF  5D 00 FD FF  FF)")));
}

// Damaged clipboard data used to paste what could be read: now nothing, and the user is told.
TEST_F(ClipTest, DamagedClipboardDataPastesNothing) {
    const Bytes good = Fixture("clip_section.hex");
    struct Case {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"cut inside the junction", Bytes(good.begin(), good.end() - 4)},
        {"unknown record after the wire", Cat({Bytes(good.begin(), good.begin() + 71), {0x07}})},
        {"wire on page 200",
         Cat({Bytes(good.begin(), good.begin() + 60), Hex("03 80 0C 00 00 00 00 64 00 00 00")})},
        {"header cut short", Bytes(good.begin(), good.begin() + 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.messages.clear();
        m_clipboard.SetData(DrawingFormat(), c.data);
        CQarnDoc doc(m_services);
        EXPECT_FALSE(PasteCommand(doc, {100, 100}));
        EXPECT_TRUE(doc.GetTmpList().empty());
        EXPECT_EQ(doc.GetTmpFlags(), 0);
        EXPECT_EQ(m_services.messages,
                  std::vector<std::string>{
                      "クリップボードの図面データが壊れているため、貼り付けられません。"});
    }
    // Without its end byte the data ends with the block.
    m_clipboard.SetData(DrawingFormat(), Bytes(good.begin(), good.end() - 1));
    CQarnDoc doc(m_services);
    EXPECT_TRUE(PasteCommand(doc, {0, 0}));
    EXPECT_EQ(doc.GetTmpList().size(), 2u);
}

// --- Cut ----------------------------------------------------------------------------------------

// Cut used to delete even when the copy failed, and left the hand-over flag set, so that the
// next save was written without its side-file records.
TEST_F(ClipTest, CutDeletesOnlyWhatWasCopiedAndClearsTheFlag) {
    CLockedClipboard locked;
    m_services.otherClipboard = &locked;
    CQarnDoc doc(m_services);
    WireAndJunction(doc);
    ASSERT_EQ(doc.SetSel(CRect{0, 0, 200, 100}), 2);
    EXPECT_FALSE(doc.Cut());
    EXPECT_EQ(doc.GetTmpList().size(), 2u);
    doc.FixTmpData();
    EXPECT_EQ(Drawing(doc).size(), 2u);
    EXPECT_EQ(Written(doc).at(0), 'h');

    m_services.otherClipboard = &m_clipboard;
    RegisterQarnClipboardFormat(m_clipboard);
    ASSERT_EQ(doc.SetSel(CRect{0, 0, 200, 100}), 2);
    EXPECT_TRUE(doc.Cut());
    EXPECT_TRUE(Drawing(doc).empty());
    EXPECT_EQ(Clip(DrawingFormat()).at(0), 'f');
    EXPECT_EQ(Written(doc).at(0), 'h');
    doc.Undo();
    EXPECT_EQ(Drawing(doc).size(), 2u);
}

// --- Bitmap -------------------------------------------------------------------------------------

TEST_F(ClipTest, BitmapCopyGoesThroughTheViewsWriter) {
    CQarnDoc doc(m_services);
    WireAndJunction(doc);
    ASSERT_EQ(doc.SetSel(CRect{0, 0, 200, 100}), 2);
    PutText("before");

    // No writer, or a writer that fails: the clipboard stays as it was.
    EXPECT_FALSE(CopyCommand(doc, 1));
    doc.SetDibWriter([](CQarnFile&, CQarnObjList&, const CRect&) { return false; });
    EXPECT_FALSE(CopyCommand(doc, 1));
    EXPECT_EQ(doc.CanPaste(), platform::kClipFormatText);

    CRect seen{};
    std::size_t objects = 0;
    doc.SetDibWriter([&](CQarnFile& file, CQarnObjList& list, const CRect& area) {
        seen = area;
        objects = list.size();
        return file.Write(Hex("28 00 00 00"));
    });
    ASSERT_TRUE(CopyCommand(doc, 1));
    EXPECT_EQ((std::vector<int>{seen.left, seen.top, seen.right, seen.bottom}),
              (std::vector<int>{18, 28, 123, 33}));
    EXPECT_EQ(objects, 2u);
    EXPECT_EQ(Dump(Clip(platform::kClipFormatDib)), Dump(Hex("28 00 00 00")));
    EXPECT_EQ(doc.CanPaste(), 0u);  // a picture is not pasted
}

// --- Text ---------------------------------------------------------------------------------------

TEST_F(ClipTest, PastedTextMakesOneObjectPerLine) {
    const std::string suffix = "&!:16:400:0:128:0:System";
    const std::string a = platform::text::Sjis("あ");
    struct Case {
        const char* name;
        std::string text;
        int kind;
        std::vector<std::string> objects;
    };
    const Case cases[] = {
        {"labels 10 apart, the blank line makes nothing",
         "AB\r\n\r\nCD",
         4,
         {"kind 4 style 0 layer 3 (100,200) \"AB\"", "kind 4 style 0 layer 3 (100,210) \"CD\""}},
        {"tags",
         "AB\r\n\r\nCD\r\n",
         5,
         {"kind 5 style 0 layer 3 (100,200) \"AB\"", "kind 5 style 0 layer 3 (100,210) \"CD\""}},
        {"comments 20 apart in the comment font",
         "AB\r\n\r\nCD",
         0,
         {"kind 6 style 1 layer 3 (100,200) \"AB" + suffix + "\"",
          "kind 6 style 1 layer 3 (100,220) \"CD" + suffix + "\""}},
        {"a Japanese line makes no tag and does not move the next",
         a + "\r\nXY",
         5,
         {"kind 5 style 0 layer 3 (100,200) \"XY\""}},
        {"a Japanese line makes a comment",
         a + "\r\nXY",
         0,
         {"kind 6 style 1 layer 3 (100,200) \"" + a + suffix + "\"",
          "kind 6 style 1 layer 3 (100,220) \"XY" + suffix + "\""}},
        {"70 characters as a label keep 10",
         std::string(70, 'A'),
         4,
         {"kind 4 style 0 layer 3 (100,200) \"AAAAAAAAAA\""}},
        // 63 bytes less the 24 of the default font suffix, so the file keeps the suffix.
        {"70 characters as a comment keep 39",
         std::string(70, 'A'),
         0,
         {"kind 6 style 1 layer 3 (100,200) \"" + std::string(39, 'A') + suffix + "\""}},
        {"a double-byte character without room is dropped",
         std::string(38, 'A') + a + "B",
         0,
         {"kind 6 style 1 layer 3 (100,200) \"" + std::string(38, 'A') + suffix + "\""}},
        {"tabs become blanks, line feeds are skipped",
         "A\tB\nC\rD",
         4,
         {"kind 4 style 0 layer 3 (100,200) \"A BC\"", "kind 4 style 0 layer 3 (100,210) \"D\""}},
        {"a 0 byte ends the text",
         std::string("AB\0CD", 5),
         4,
         {"kind 4 style 0 layer 3 (100,200) \"AB\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutText(c.text);
        CQarnDoc doc(m_services);
        doc.m_nEditLayer = 3;
        EXPECT_TRUE(PasteCommand(doc, {100, 200}, c.kind));
        EXPECT_EQ(Describe(doc.GetTmpList()), c.objects);
        EXPECT_EQ(doc.GetTmpFlags(),
                  (c.objects.size() == 1 ? TMP_SINGLE : TMP_SEVERAL) | TMP_NEW | TMP_MODIFIED);
    }
}

TEST_F(ClipTest, TextWithoutUsableLinesPastesNothing) {
    for (const std::string& text : {std::string("\r\n\r\n"), platform::text::Sjis("日本語")}) {
        PutText(text);
        CQarnDoc doc(m_services);
        EXPECT_FALSE(PasteCommand(doc, {0, 0}, 4));
        EXPECT_EQ(doc.GetTmpFlags(), 0);
        EXPECT_TRUE(doc.GetTmpList().empty());
        EXPECT_TRUE(m_services.messages.empty());
    }
}

TEST_F(ClipTest, TextIntoAnEmptyDrawing) {
    CQarnDoc doc(m_services);
    CQarnFile text(Hex(R"("N1" 0D 0A "N2")"));
    ASSERT_TRUE(doc.ReadText(text, 4, nullptr));
    EXPECT_EQ(Drawing(doc), (std::vector<std::string>{"kind 4 style 0 layer 0 (0,0) \"N1\"",
                                                      "kind 4 style 0 layer 0 (0,10) \"N2\""}));
    EXPECT_EQ(doc.GetTmpFlags(), 0);
    CQarnFile more(Hex(R"("N3")"));
    EXPECT_FALSE(doc.ReadText(more, 4, nullptr));  // the drawing is not empty any more
}

}  // namespace
