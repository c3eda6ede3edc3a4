#include "drawing/editorglobals.h"

#include <gtest/gtest.h>

#include "drawing/drawcontext.h"

namespace {

// The values the editor starts with before start-up reads its settings.
TEST(EditorGlobals, StartValues) {
    EXPECT_TRUE(CDrawContext{}.m_bPrintPartNumFlag);
    EXPECT_TRUE(CDrawContext{}.m_bPrintPartNameFlag);
    EXPECT_EQ(g_nPartLib, 0);
    for (CPartLib* slot : g_pPartLib) EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(g_nLayerUsedCount, 0);
    EXPECT_EQ(g_nLayerUsed.size(), 30u);
    EXPECT_FALSE(g_bClipStream || g_bLayerSections || g_bPrintJob || g_bKeepPinTable);
    EXPECT_TRUE(g_strLastOpenedName.empty());
    EXPECT_STREQ(kDrawingNameFile, "99.tmpf");
}

}  // namespace
