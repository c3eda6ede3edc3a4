#include "drawing/editorglobals.h"

#include <gtest/gtest.h>

#include "drawing/drawcontext.h"
#include "drawing/qarnfile.h"
#include "platform/fs/handoverfiles.h"

namespace {

// The values the editor starts with before start-up reads its settings.
TEST(EditorGlobals, StartValues) {
    EXPECT_TRUE(CDrawContext{}.m_bPrintPartNumFlag);
    EXPECT_TRUE(CDrawContext{}.m_bPrintPartNameFlag);
    EXPECT_EQ(g_nPartLib, 0);
    for (CPartLib* slot : g_pPartLib) EXPECT_EQ(slot, nullptr);
    // A stream starts in the drawing-file form with an empty page-usage table of 30 entries.
    CQarnFile file;
    EXPECT_TRUE(file.GetLayersUsed().empty());
    EXPECT_FALSE(file.IsClipStream() || file.IsLayerSections() || file.IsPrintJob() ||
                 file.IsKeepPinTable());
    for (int page = 0; page < 30; ++page) EXPECT_TRUE(file.NoteLayer(page));
    EXPECT_EQ(file.GetLayersUsed().size(), 30u);
    EXPECT_TRUE(g_strLastOpenedName.empty());
    EXPECT_STREQ(kDrawingNameFile, "99.tmpf");
}

}  // namespace
