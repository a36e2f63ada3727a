#include "platform/graphics/RenderList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace zk {
namespace {

struct Item {
    int id = 0;
};
using List = RenderList<Item>;

// Against a plain vector that does each step the slow way: order, membership and the holes left
// by removals, over enough churn to close them up many times.
TEST(RenderListTest, KeepsAddOrderThroughChurn) {
    std::vector<Item> pool(600);
    for (std::size_t i = 0; i < pool.size(); ++i) pool[i].id = static_cast<int>(i);
    std::vector<Item*> expected;
    std::mt19937 rng(3);
    for (int step = 0; step < 20000; ++step) {
        Item* item = &pool[rng() % pool.size()];
        const bool present = std::find(expected.begin(), expected.end(), item) != expected.end();
        if (rng() % 3 == 0) {
            List::add(item); // adding twice keeps the first place
            if (!present) expected.push_back(item);
        } else {
            List::remove(item); // removing an absent item does nothing
            expected.erase(std::remove(expected.begin(), expected.end(), item), expected.end());
        }
        if (step % 997 == 0) {
            ASSERT_EQ(List::all(), expected) << "step " << step;
        }
    }
    EXPECT_EQ(List::all(), expected);
    for (Item* item : expected) List::remove(item);
    EXPECT_TRUE(List::all().empty());
    List::add(&pool[5]);
    List::add(&pool[2]);
    EXPECT_EQ(List::all(), (std::vector<Item*>{&pool[5], &pool[2]}));
    List::remove(&pool[5]);
    List::remove(&pool[2]);
}

} // namespace
} // namespace zk
