/*
 * Checks that a trace is written on standard error as a new line, the message and its place in
 * parentheses when TEBRIX_TRACE is "1", and not at all when it is "0".
 */
#include "platform/trace/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Trace, WritesTheSystemsShapeOnlyWhenSwitchedOn) {
    setenv("TEBRIX_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    platform::trace::Trace("Temporary data is not empty.", "CQarnDoc::Paste()");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nTemporary data is not empty.(CQarnDoc::Paste())");
    // The same process switches tracing off again, so the variable counts at each call and not
    // only at the first.
    setenv("TEBRIX_TRACE", "0", 1);
    testing::internal::CaptureStderr();
    platform::trace::Trace("x", "y");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
