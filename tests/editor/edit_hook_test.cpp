/*
 * Checks the property tree CEditHook builds when Describe reports an Item through CIEditHook
 * calls. Each call adds a PropertyNode with a name, a colon-joined path, a key of path segments
 * plus creation indices, its value text and, for editable members, a binding that parses text back
 * into the member. BeginGroup followed by PushGroup opens a nesting level that PopGroup closes.
 * The tests cover counts and links, texts, parsing, Commit, walking, deletion, clearing, detached
 * groups, and agreement with the CYOXEditHook table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/CYOXString.h"
#include "core/CEditHook.h"
#include "property/CYOXEditHook.h"

namespace {

// uc starts at 250 so an addition wraps, and buffer points at the 8-byte storage, the limit given
// to EditCharBuffer.
struct Item {
    int32_t i = 10;
    float f = 1.0f;
    bool b = false;
    int32_t b32 = 0;
    uint8_t uc = 250;
    uint16_t us = 7;
    uint32_t u = 5;
    uint32_t dw = 6;
    int8_t sb = -2;
    int16_t s = -3;
    int8_t c = 4;
    uint32_t flags = 0;
    CYOXString str = "s";
    char storage[8] = "buf";
    char* buffer = storage;
    int32_t arr[3] = {};
    float farr[2] = {};
    int32_t state = 0;
    std::vector<std::string> changes;
};

// The getter shows state + 1 and the setter stores the parsed value minus 1.
YOXPropertyAccessor kState = {
    [](void* o) { return std::to_string(static_cast<Item*>(o)->state + 1); },
    [](void* o, const char* t) { static_cast<Item*>(o)->state = std::atoi(t) - 1; },
};

// Records the member name it is given; i and f register it with the Item as user data.
void Changed(void* userData, const char* text, void*, CYOXMessage*) {
    static_cast<Item*>(userData)->changes.push_back(text);
}

void Describe(Item& o, CIEditHook* h) {
    h->BeginGroup(&o, "Item", PK_COMMANDS, "Copy|");
    h->PushGroup();
    h->EditInt(&o.i, "i", PK_EDIT, "0", &Changed, &o);
    h->EditFloat(&o.f, "%.1f", "f", PK_SLIDER, "0:1000:100", &Changed, &o);
    h->EditBool(&o.b, "b", PK_CHOICE_TEXT, "false|true|");
    h->EditBOOL(&o.b32, "b32", PK_CHOICE_INDEX, "false|true|");
    h->EditUChar(&o.uc, "uc");
    h->EditUShort(&o.us, "us");
    h->EditUInt(&o.u, "u");
    h->EditDWord(&o.dw, "dw");
    h->EditSByte(&o.sb, "sb");
    h->EditShort(&o.s, "s");
    h->EditChar(&o.c, "c");
    h->BeginGroup(&o.flags, "Flags");
    h->PushGroup();
    h->EditBit(&o.flags, 2, "bit2");
    h->PopGroup();
    h->EditString(&o.str, "str");
    h->EditCharBuffer(&o.buffer, 0, 8, "buffer");
    h->EditIntArray(o.arr, 3, "arr");
    h->EditFloatArray(o.farr, "%.1f", 2, "farr");
    h->EditFunction(&kState, "State", PK_CHOICE_INDEX, "-1|State0|", nullptr, &o, 1);
    h->EditLabel("read only", "label");
    h->PopGroup();
}

class EditHookTest : public ::testing::Test {
protected:
    void SetUp() override { Describe(item, &tree); }
    // On a miss the failure is recorded and a shared static empty node is returned so the test
    // goes on without a null dereference.
    PropertyNode& Node(const char* path) {
        PropertyNode* n = tree.FindByPath(path);
        EXPECT_NE(n, nullptr) << path;
        static PropertyNode none;
        return n ? *n : none;
    }
    Item item;
    CEditHook tree;
};

TEST_F(EditHookTest, NodesKeysPathsAndFlags) {
    // 1 Item + 11 scalars + Flags and bit2 + str, buffer, arr, farr, State and label = 20.
    EXPECT_EQ(tree.GetNodeCount(), 20);
    PropertyNode* root = tree.GetFirstNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->key, "Item");
    EXPECT_EQ(root->path, "Item");
    EXPECT_TRUE(root->expanded) << "the first node of an empty tree";
    EXPECT_EQ(root->object, &item);
    EXPECT_EQ(root->options, "Copy|");
    EXPECT_EQ(root->kind, PK_COMMANDS);
    EXPECT_FALSE(root->binding.has_value());

    PropertyNode& i = Node("Item:i");
    // Each segment carries its node's creation index: i is 1, Flags 12, bit2 13, label 19; the
    // first node, index 0, gets none.
    EXPECT_EQ(i.key, "Item:i1");
    EXPECT_FALSE(i.expanded);
    EXPECT_TRUE(i.visible);
    EXPECT_EQ(i.object, nullptr);
    EXPECT_EQ(i.type, PT_INT);
    EXPECT_TRUE(i.binding.has_value());
    EXPECT_EQ(Node("Item:Flags").key, "Item:Flags12");
    EXPECT_EQ(Node("Item:Flags:bit2").key, "Item:Flags12:bit213");
    EXPECT_EQ(Node("Item:label").key, "Item:label19");
    EXPECT_FALSE(Node("Item:label").binding.has_value());

    // Links: siblings in declaration order.
    EXPECT_EQ(root->GetFirstChild(), &i);
    EXPECT_EQ(i.GetParent(), root);
    EXPECT_EQ(i.GetNextSibling()->name, "f");
    EXPECT_EQ(i.GetNextSibling()->GetPrevSibling(), &i);
    EXPECT_EQ(i.GetPrevSibling(), nullptr);
    EXPECT_EQ(root->GetLastChild()->name, "label");
}

TEST_F(EditHookTest, ValueTextsAsTheEditorShowsThem) {
    item.b32 = 1;
    item.flags = 4;
    tree.Clear();
    Describe(item, &tree);
    struct Case {
        const char* path;
        const char* text;
    };
    // Flags 4 sets bit 2, so bit2 reads "true"; arrays print each element followed by a comma, and
    // state 0 shows as "1".
    const Case cases[] = {
        {"Item:i", "10"},          {"Item:f", "1.0"},      {"Item:b", "false"},
        {"Item:b32", "1"},         {"Item:uc", "250"},     {"Item:us", "7"},
        {"Item:u", "5"},           {"Item:dw", "6"},       {"Item:sb", "-2"},
        {"Item:s", "-3"},          {"Item:c", "4"},        {"Item:Flags:bit2", "true"},
        {"Item:str", "s"},         {"Item:buffer", "buf"}, {"Item:arr", "0,0,0,"},
        {"Item:farr", "0.0,0.0,"}, {"Item:State", "1"},    {"Item:label", "read only"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Node(c.path).value, c.text) << c.path;
}

TEST_F(EditHookTest, BindingsParseLikeTheEditor) {
    struct Case {
        const char* path;
        const char* text;
        bool written;
    };
    // Cases run in order on one Item: i goes 10 + 5 = 15, then 15 - 7 = 8, and the unparsable
    // texts leave 8; uc 250 + 10 = 260 wraps to 4; seven letters plus terminator fill the 8-byte
    // buffer.
    const Case cases[] = {
        {"Item:i", "[+]5", true},  // 10 + 5
        {"Item:i", "[-]7", true},  // 15 - 7
        {"Item:i", "abc", false},  // does not parse: unchanged
        {"Item:i", "[+]x", false},
        {"Item:uc", "[+]10", true},  // 250 + 10 wraps in a byte
        {"Item:f", "[+]0.5", true},
        {"Item:b", "1", true},
        {"Item:b32", "true", true},
        {"Item:Flags:bit2", "true", true},
        {"Item:str", "", true},
        {"Item:buffer", "abcdefg", true},
        {"Item:buffer", "abcdefgh", false},  // does not fit with its terminator
    };
    for (const Case& c : cases)
        EXPECT_EQ(Node(c.path).binding->Write(c.text), c.written) << c.path << " <- " << c.text;
    EXPECT_EQ(item.i, 8);
    EXPECT_EQ(item.uc, 4);
    EXPECT_FLOAT_EQ(item.f, 1.5f);
    EXPECT_TRUE(item.b);
    EXPECT_EQ(item.b32, 1);
    EXPECT_EQ(item.flags, 4u);
    EXPECT_EQ(item.str, "");
    EXPECT_STREQ(item.buffer, "abcdefg");
}

TEST_F(EditHookTest, TheBitTakesOnlyTrue) {
    item.flags = 4;
    // Only "true" sets the bit; any other text, "1" included, clears it, so 4 becomes 0.
    Node("Item:Flags:bit2").binding->Write("1");
    EXPECT_EQ(item.flags, 0u) << "\"1\" clears the bit in the editor";
}

TEST_F(EditHookTest, ArraysNeedACommaAfterEachElement) {
    // Only elements followed by a comma are stored, so "1,2,3" writes two; with "4,5,6,7," arr[2]
    // becomes 6.
    Node("Item:arr").binding->Write("1,2,3");
    EXPECT_EQ(item.arr[0], 1);
    EXPECT_EQ(item.arr[1], 2);
    EXPECT_EQ(item.arr[2], 0);
    Node("Item:arr").binding->Write("4,5,6,7,");
    EXPECT_EQ(item.arr[2], 6);
    Node("Item:farr").binding->Write("0.5,1.5,");
    EXPECT_FLOAT_EQ(item.farr[1], 1.5f);
}

TEST_F(EditHookTest, AccessorPairUsesTheUserData) {
    // The accessor receives the Item given as user data and stores atoi("0") - 1 = -1.
    EXPECT_TRUE(Node("Item:State").binding->Write("0"));
    EXPECT_EQ(item.state, -1);
}

TEST_F(EditHookTest, CommitWritesAndReportsTheName) {
    PropertyNode& i = Node("Item:i");
    // Commit writes through the binding, refreshes the node's text and calls the change callback
    // with the member name.
    EXPECT_TRUE(tree.Commit(i, "42"));
    EXPECT_EQ(item.i, 42);
    EXPECT_EQ(i.value, "42");
    i.commitAllowed = false;  // vetoed by the pane's owner
    // The text still becomes "43", but the member keeps 42 and no callback runs, so changes lists
    // "i" once.
    EXPECT_FALSE(tree.Commit(i, "43"));
    EXPECT_EQ(item.i, 42);
    EXPECT_EQ(i.value, "43");
    EXPECT_EQ(item.changes, (std::vector<std::string>{"i"}));
}

TEST_F(EditHookTest, WalkDeleteAndClear) {
    std::vector<std::string> order;
    // Walk goes depth first with the root at depth 0; returning false skips a node's children, so
    // only bit2 of the 20 is missed.
    tree.Walk([&](PropertyNode& n, int depth) {
        order.push_back(std::to_string(depth) + n.name);
        return n.name != "Flags";  // do not enter
    });
    EXPECT_EQ(order[0], "0Item");
    EXPECT_EQ(order[1], "1i");
    EXPECT_EQ(std::find(order.begin(), order.end(), "2bit2"), order.end());
    EXPECT_EQ(order.size(), 19u);

    // Deleting Flags removes its child too, 20 - 2 = 18, relinks c to str and leaves other keys
    // unchanged.
    tree.DeleteNode(tree.FindByPath("Item:Flags"));
    EXPECT_EQ(tree.GetNodeCount(), 18);
    EXPECT_EQ(tree.FindByPath("Item:Flags:bit2"), nullptr);
    EXPECT_EQ(Node("Item:c").GetNextSibling()->name, "str");
    EXPECT_EQ(tree.FindByKey("Item:str14"), &Node("Item:str"));

    tree.Clear();
    EXPECT_EQ(tree.GetNodeCount(), 0);
    EXPECT_EQ(tree.GetFirstNode(), nullptr);
    int32_t v = 1;
    static_cast<CIEditHook&>(tree).EditInt(&v, "again");
    // After Clear the next node is a first node again: no index in its key, and expanded.
    EXPECT_EQ(tree.GetFirstNode()->key, "again");
    EXPECT_TRUE(tree.GetFirstNode()->expanded);
    EXPECT_EQ(tree.GetItemType(0), PT_NONE);
}

TEST(EditHookGroups, AGroupUnderADetachedGroupStartsItsOwnPath) {
    int32_t a = 0, b = 0;
    CEditHook tree;
    CIEditHook& h = tree;
    h.BeginGroup(&a, "Window");
    h.PushGroup();
    // RenderLst ends up detached, so Picture, a group under it, starts its own path while its key
    // keeps the full chain.
    h.BeginGroup(&a, "RenderLst", 5, "", nullptr, nullptr, 0, 1);
    h.PushGroup();
    h.BeginGroup(&b, "Picture", 5, "", nullptr, nullptr, 1, 1);
    h.PushGroup();
    h.EditInt(&b, "x");
    h.PopGroup();
    // Once Picture is popped, y falls under RenderLst's path.
    h.EditInt(&b, "y");  // a value always appends
    h.PopGroup();
    h.PopGroup();
    EXPECT_NE(tree.FindByPath("Window:RenderLst"), nullptr);
    EXPECT_TRUE(tree.FindByPath("Window:RenderLst")->detached);
    EXPECT_NE(tree.FindByPath("Picture"), nullptr);
    EXPECT_NE(tree.FindByPath("Picture:x"), nullptr);
    EXPECT_NE(tree.FindByPath("Window:RenderLst:y"), nullptr);
    EXPECT_EQ(tree.FindByPath("Picture")->key, "Window:RenderLst1:Picture2");
}

TEST(EditHookGroups, BothListenersGiveTheSamePaths) {
    Item item;
    CEditHook tree;
    CYOXEditHook table;
    Describe(item, &tree);
    // The table listener gets the same description; its paths by index must match the tree's walk
    // order.
    table.Build(&item, [&](CIEditHook* h) { Describe(item, h); });
    std::vector<std::string> treePaths;
    tree.Walk([&](PropertyNode& n, int) {
        treePaths.push_back(n.path);
        return true;
    });
    ASSERT_EQ(static_cast<int>(treePaths.size()), table.GetCount());
    for (int i = 0; i < table.GetCount(); ++i)
        EXPECT_EQ(treePaths[static_cast<size_t>(i)], table.GetPath(i));
}

}  // namespace
