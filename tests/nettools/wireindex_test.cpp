#include "nettools/core/wireindex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace nettools::test {
namespace {

// Groups come back whole and in the order filed, whatever the keys: crowded tables, keys that
// differ only in their high or their low half, key 0, and keys never filed.
TEST(GroupedItemsTest, GroupsInTheOrderFiled) {
    std::mt19937_64 rng(99);
    for (int size : {0, 1, 7, 1000, 20000}) {
        CGroupedItems<int> grouped;
        std::map<std::uint64_t, std::vector<int>> expected;
        const std::uint64_t kinds[] = {0, 1ull << 32, 0xFFFFFFFFull, ~0ull};
        for (int i = 0; i < size; ++i) {
            const std::uint64_t key = i % 5 == 0 ? kinds[rng() % 4]
                                      : i % 2    ? (rng() % 50) << 32
                                                 : rng() % 300;
            grouped.File(key, i);
            expected[key].push_back(i);
        }
        grouped.Seal();
        for (const auto& [key, items] : expected) {
            const auto found = grouped.Find(key);
            EXPECT_EQ(std::vector<int>(found.begin(), found.end()), items) << size << " " << key;
        }
        for (std::uint64_t absent : {std::uint64_t{12345} << 32, std::uint64_t{777}}) {
            if (!expected.count(absent)) {
                EXPECT_TRUE(grouped.Find(absent).empty());
            }
        }
    }
    EXPECT_TRUE(CGroupedItems<int>().Find(0).empty());  // never sealed
}

}  // namespace
}  // namespace nettools::test
