/*
 * Tests CYOXNameTree<int>, a map from byte-string names to values whose entries fall into buckets
 * chosen by BucketOf. FindOrInsert returns a reference to the value, creating it when absent and
 * reporting whether it did; Find returns a pointer or null; ForEach must visit each bucket's names
 * in unsigned byte order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/CYOXNameTree.h"

namespace {

TEST(CYOXNameTree, FindInsertAndCount) {
    CYOXNameTree<int> tree;
    EXPECT_EQ(tree.Find("OnLoad"), nullptr);
    bool inserted = false;
    tree.FindOrInsert("OnLoad", &inserted) = 3;
    EXPECT_TRUE(inserted);
    tree.FindOrInsert("OnLoad", &inserted) += 1;
    EXPECT_FALSE(inserted);
    // The empty name is a valid key, so the count becomes 2.
    tree.FindOrInsert("");
    EXPECT_EQ(*tree.Find("OnLoad"), 4);
    EXPECT_EQ(tree.Find("onload"), nullptr) << "exact bytes";
    // The embedded NUL ends the name, so this finds the OnLoad entry.
    EXPECT_EQ(tree.Find("OnLoad\0x"), tree.Find("OnLoad"));
    EXPECT_NE(tree.Find(""), nullptr);
    EXPECT_EQ(tree.GetCount(), 2);
    tree.Clear();
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_EQ(tree.Find("OnLoad"), nullptr);
}

TEST(CYOXNameTree, EachBucketIsOrderedByUnsignedBytes) {
    // Some names hold bytes of 0x80 and above, which sort after ASCII only when bytes compare as
    // unsigned.
    std::vector<std::string> names = {
        "OnLClickDown", "OnLClickUp", "OnMouseMove", "OnZoom",  "OnLoad", "OnUnload", "A",   "Z",
        "\xC4\xE3",     "\x7F",       "\x80",        "On\xFFx", "OnA",    "OnB",      "OnC", "OnD"};
    for (int i = 0; i < 40; ++i)
        names.push_back("OnMsg" + std::to_string(i));
    CYOXNameTree<int> tree;
    // Insert in a scrambled order.
    std::vector<std::string> scrambled = names;
    // Reversing and then rotating by 7 makes the insertion order differ from sorted order.
    std::reverse(scrambled.begin(), scrambled.end());
    std::rotate(scrambled.begin(), scrambled.begin() + 7, scrambled.end());
    for (const std::string& n : scrambled)
        tree.FindOrInsert(n);

    std::map<int, std::vector<std::string>> visited;
    tree.ForEach(
        [&](std::string_view n, int&) { visited[CYOXNameTree<int>::BucketOf(n)].emplace_back(n); });
    size_t total = 0;
    for (auto& [bucket, list] : visited) {
        total += list.size();
        std::vector<std::string> sorted = list;
        // Within each bucket the visit order must equal the names sorted by unsigned bytes.
        std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                });
        });
        EXPECT_EQ(list, sorted) << "bucket " << bucket;
    }
    EXPECT_EQ(total, names.size());
    EXPECT_GE(visited.size(), 6u) << "names spread over the buckets";
    for (const std::string& n : names)
        EXPECT_NE(tree.Find(n), nullptr) << n;
}

}  // namespace
