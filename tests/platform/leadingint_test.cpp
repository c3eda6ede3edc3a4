#include "platform/text/leadingint.h"

#include <gtest/gtest.h>

using platform::text::IsHeldAtLimit;
using platform::text::LeadingInt;

namespace {

using namespace std::string_view_literals;

TEST(LeadingInt, ReadsAsAtoiAndHoldsOverflowAtTheLimits) {
    struct Case {
        std::string_view text;
        int value;
    } cases[] = {
        {"", 0},
        {"x12", 0},
        {"-", 0},
        {"+-3", 0},
        {"12ab", 12},
        {"007", 7},
        {" \t\r\n\v\f42", 42},
        {"+5", 5},
        {"-5 6", -5},
        {"1.9", 1},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        // Beyond int: held at the limit, however many digits follow.
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
        // Blanks count only before the sign.
        {"- 5", 0},
        // A zero byte ends the digits as any other character does.
        {"12\0003"sv, 12},
    };
    for (const Case& c : cases) EXPECT_EQ(LeadingInt(c.text), c.value) << c.text;
    EXPECT_TRUE(IsHeldAtLimit(LeadingInt("4294967297")));
    EXPECT_FALSE(IsHeldAtLimit(LeadingInt("2147483646")));
}

}  // namespace
