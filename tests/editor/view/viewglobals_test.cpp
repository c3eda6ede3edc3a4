#include "editor/view/viewglobals.h"

#include <gtest/gtest.h>

namespace {

// The values the view's state starts with before start-up reads the settings.
TEST(ViewGlobals, StartValues) {
    EXPECT_TRUE(UsePreviewFlag);
    EXPECT_TRUE(SnapFlag);
    EXPECT_FALSE(HalfGridFlag);
    EXPECT_EQ(g_nRememberedPage, 0);
}

}  // namespace
