#include "base/path_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace velkor {
namespace {

TEST(PathTableTest, KeepsOrReplacesWhatAPathHolds) {
    PathTable<int> table;
    EXPECT_EQ(table.find("\\DOS\\"), nullptr);
    EXPECT_TRUE(table.put({"\\", "DOS", "\\"}, 1, true));
    EXPECT_FALSE(table.put("\\DOS\\", 2, true)); // the first stays
    ASSERT_NE(table.find("\\DOS\\"), nullptr);
    EXPECT_EQ(*table.find("\\DOS\\"), 1);
    EXPECT_FALSE(table.put("\\DOS\\", 3, false)); // replaced
    EXPECT_EQ(*table.find("\\DOS\\"), 3);
    EXPECT_EQ(table.find("\\DOS"), nullptr);
    EXPECT_EQ(table.find("\\DOS\\\\"), nullptr);
    EXPECT_EQ(table.size(), 1u);
}

// Against std::map over many paths, puts, erases and puts again mixed, so that the table
// grows, and erased paths leave tombstones that lookups must step over.
TEST(PathTableTest, AgreesWithAnOrderedMapOverManyChanges) {
    PathTable<int> table;
    std::map<std::string, int> model;
    std::mt19937 random(7);
    for (int step = 0; step < 60000; ++step) {
        const std::string path = "\\D" + std::to_string(random() % 5000) + "\\";
        switch (random() % 4) {
        case 0:
            table.erase(path);
            model.erase(path);
            break;
        case 1:
            EXPECT_EQ(table.put(path, step, false), model.count(path) == 0);
            model[path] = step;
            break;
        default:
            EXPECT_EQ(table.put(path, step, true), model.emplace(path, step).second);
        }
    }
    ASSERT_EQ(table.size(), model.size());
    for (int i = 0; i < 5000; ++i) {
        const std::string path = "\\D" + std::to_string(i) + "\\";
        const int* held = table.find(path);
        auto it = model.find(path);
        ASSERT_EQ(held != nullptr, it != model.end()) << path;
        if (held) {
            EXPECT_EQ(*held, it->second) << path;
        }
    }
    std::size_t seen = 0;
    table.forEach([&](std::string_view path, int value) {
        ++seen;
        EXPECT_EQ(model.at(std::string(path)), value);
    });
    EXPECT_EQ(seen, model.size());
}

// Used as a stack, the path put last is found at the end, and erasing it shows the one
// before it there.
TEST(PathTableTest, FindsThePathPutLastAtTheEnd) {
    PathTable<int> table;
    EXPECT_EQ(table.findLast("\\A\\"), nullptr);
    table.put("\\A\\", 1, true);
    table.put("\\B\\", 2, true);
    table.put("\\C\\", 3, true);
    EXPECT_EQ(table.findLast("\\B\\"), nullptr);
    ASSERT_NE(table.findLast("\\C\\"), nullptr);
    table.erase("\\B\\"); // not the last: the end stays
    EXPECT_EQ(*table.findLast("\\C\\"), 3);
    table.erase("\\C\\"); // the last: B, erased, is dropped with it
    ASSERT_NE(table.findLast("\\A\\"), nullptr);
    EXPECT_EQ(*table.findLast("\\A\\"), 1);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.find("\\B\\"), nullptr);
    table.put("\\B\\", 4, true); // the room given back takes it again
    EXPECT_EQ(*table.find("\\B\\"), 4);
    EXPECT_EQ(*table.find("\\A\\"), 1);
}

TEST(PathTableTest, GivesPathsInTheOrderFirstPutAndForgetsAllOnClear) {
    PathTable<int> table;
    for (const char* path : {"\\B\\", "\\A\\", "\\C\\", "\\D\\"})
        table.put(path, 0, true);
    table.erase("\\C\\");
    table.put("\\C\\", 0, true);
    std::vector<std::string> order;
    table.forEach([&](std::string_view path, int) { order.emplace_back(path); });
    EXPECT_EQ(order, (std::vector<std::string>{"\\B\\", "\\A\\", "\\D\\", "\\C\\"}));
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find("\\B\\"), nullptr);
    EXPECT_TRUE(table.put("\\B\\", 1, true));
}

} // namespace
} // namespace velkor
