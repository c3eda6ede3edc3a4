// The in-memory clipboard, which the drawing model, both editors and the programs without a
// desktop copy and paste through: a registered format keeps its id for the run, a copy replaces
// the whole content, a block is given back byte for byte, and an empty block is still a block.
#include "platform/clipboard/clipboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace {

using platform::CMemoryClipboard;
using platform::kClipFormatDib;
using platform::kClipFormatText;
using Block = std::vector<std::uint8_t>;

// Each name gets an id of its own, from 0xC000 on (apart from the desktop's fixed formats), and
// the same name the same id however often it is registered.
TEST(MemoryClipboard, ANamedFormatKeepsItsOwnIdForTheRun) {
    CMemoryClipboard clipboard;
    const char* names[] = {"Qarn QX2 format data", "Dvo Qarn Library data", "Rich Text Format"};
    std::set<unsigned> ids;
    for (const char* name : names) {
        const unsigned id = clipboard.RegisterFormat(name);
        EXPECT_GE(id, 0xC000u) << name;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 3u);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const unsigned first = clipboard.RegisterFormat(name);
        clipboard.RegisterFormat("another name in between");
        EXPECT_EQ(clipboard.RegisterFormat(name), first);
        EXPECT_EQ(ids.count(first), 1u);
    }
}

// A copy empties the clipboard first: what another program put beside it is gone. Putting one
// more format beside the others keeps them, and replaces only a block of the same format.
TEST(MemoryClipboard, ACopyReplacesTheWholeContentAndAnAddedFormatStandsBeside) {
    CMemoryClipboard clipboard;
    const unsigned drawing = clipboard.RegisterFormat("Qarn QX2 format data");
    clipboard.AddData(kClipFormatText, {'a', 'b', 0});
    clipboard.AddData(kClipFormatDib, {1, 2, 3});
    ASSERT_TRUE(clipboard.IsFormatAvailable(kClipFormatText));
    ASSERT_TRUE(clipboard.IsFormatAvailable(kClipFormatDib));

    EXPECT_TRUE(clipboard.SetData(drawing, {0x66, 0x00, 0xFF}));
    EXPECT_FALSE(clipboard.IsFormatAvailable(kClipFormatText));
    EXPECT_FALSE(clipboard.IsFormatAvailable(kClipFormatDib));
    EXPECT_EQ(clipboard.GetData(kClipFormatText), std::nullopt);
    EXPECT_EQ(clipboard.GetData(drawing), (Block{0x66, 0x00, 0xFF}));

    clipboard.AddData(kClipFormatText, {'x', 0});
    clipboard.AddData(drawing, {7});
    EXPECT_EQ(clipboard.GetData(kClipFormatText), (Block{'x', 0}));
    EXPECT_EQ(clipboard.GetData(drawing), Block{7});

    clipboard.Empty();
    EXPECT_FALSE(clipboard.IsFormatAvailable(kClipFormatText));
    EXPECT_FALSE(clipboard.IsFormatAvailable(drawing));
}

// A format put there with no bytes is there, and gives back an empty block; a format never put
// there gives nothing.
TEST(MemoryClipboard, AnEmptyBlockIsThereAndAMissingFormatIsNot) {
    CMemoryClipboard clipboard;
    const unsigned library = clipboard.RegisterFormat("Dvo Qarn Library data");
    EXPECT_FALSE(clipboard.IsFormatAvailable(library));
    EXPECT_EQ(clipboard.GetData(library), std::nullopt);

    EXPECT_TRUE(clipboard.SetData(library, {}));
    EXPECT_TRUE(clipboard.IsFormatAvailable(library));
    EXPECT_EQ(clipboard.GetData(library), Block{});
    EXPECT_FALSE(clipboard.IsFormatAvailable(kClipFormatText));
    EXPECT_EQ(clipboard.GetData(kClipFormatText), std::nullopt);
}

}  // namespace
