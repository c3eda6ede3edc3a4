#include "editor/view/editoroptions.h"

#include <gtest/gtest.h>

namespace {

// The values the editor's options start with before start-up reads the settings.
TEST(EditorOptions, StartValues) {
    const CEditorOptions options;
    EXPECT_TRUE(options.UsePreviewFlag);
    EXPECT_TRUE(options.SnapFlag);
    EXPECT_FALSE(options.HalfGridFlag);
    EXPECT_EQ(options.m_nRememberedPage, 0);
}

}  // namespace
