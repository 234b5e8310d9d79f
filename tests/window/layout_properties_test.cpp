// The layout record's property declarations and the declaration walker.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "window/CYOXLayout.h"
#include "window/CYOXLayoutProperties.h"
#include "window/YOXPropertyDecl.h"

namespace {

// Option lists end each entry with "|", while the range is written as "min:max".
const char* const kBool = "false|true|";
const char* const kRange = "-1024:1024";
const char* const kH = "ALIGNED_LEFT|ALIGNED_RIGHT|ALIGNED_HCENTER|";
const char* const kV = "ALIGNED_TOP|ALIGNED_BOTTOM|ALIGNED_VCENTER|";

// One expected declaration: full path, operation name, kind, options, callback flag, type code,
// and the address it must resolve to in the test's layout.
struct Want {
    std::string path;
    const char* op;
    int kind;
    const char* options;
    bool callback;
    int typeCode;
    void* where;  // value or group object inside the test record
};

// Expected order is ten top-level values, then the Limit group, then for each of left, right, top
// and bottom a group with IsValid, Min and Max. IsValid is the only entry without a callback.
std::vector<Want> Expected(CYOXLayout& l) {
    std::vector<Want> w = {
        {"WndLayout:LayoutFrom", "EditInt", 3, "parent|preview|", true, 1, &l.nLayoutFrom},
        {"WndLayout:IsPercent", "EditBOOL", 3, kBool, true, 4, &l.bPercent},
        {"WndLayout:LeftSide", "EditUChar", 3, kH, true, 8, &l.nLeftSide},
        {"WndLayout:Left", "EditInt", 9, kRange, true, 1, &l.nLeft},
        {"WndLayout:RightSide", "EditUChar", 3, kH, true, 8, &l.nRightSide},
        {"WndLayout:Right", "EditInt", 9, kRange, true, 1, &l.nRight},
        {"WndLayout:TopSide", "EditUChar", 3, kV, true, 8, &l.nTopSide},
        {"WndLayout:Top", "EditInt", 9, kRange, true, 1, &l.nTop},
        {"WndLayout:BottomSide", "EditUChar", 3, kV, true, 8, &l.nBottomSide},
        {"WndLayout:Bottom", "EditInt", 9, kRange, true, 1, &l.nBottom},
        {"WndLayout:Limit", "BeginGroup", 0, "", true, 0, &l},
    };
    const struct {
        const char* name;
        YOXLayoutLimit* limit;
    } groups[] = {{"Left", &l.limitLeft},
                  {"Right", &l.limitRight},
                  {"Top", &l.limitTop},
                  {"Bottom", &l.limitBottom}};
    for (const auto& g : groups) {
        const std::string base = std::string("WndLayout:Limit:") + g.name;
        // A limit group entry resolves to the limit struct itself, and a value entry to its field.
        w.push_back({base, "BeginGroup", 0, "", true, 0, g.limit});
        w.push_back({base + ":IsValid", "EditBOOL", 3, kBool, false, 4, &g.limit->bValid});
        w.push_back({base + ":Min", "EditInt", 9, kRange, true, 1, &g.limit->nMin});
        w.push_back({base + ":Max", "EditInt", 9, kRange, true, 1, &g.limit->nMax});
    }
    return w;
}

TEST(LayoutProperties, DeclarationsInOrderWithNamesKindsAndOptions) {
    CYOXLayout l;
    const std::vector<Want> want = Expected(l);
    std::vector<YOXPropertyPath> got;
    // The walker emits one path per group or value, each prefixed with the root name; push and pop
    // entries produce no path.
    ASSERT_TRUE(YOXResolvePropertyPaths(YOXLayoutPropertyDecls(), "WndLayout", got));
    // 11 top-level entries plus 4 groups of 4 give 27 paths.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].path);
        const YOXPropertyDecl& d = *got[i].decl;
        EXPECT_EQ(got[i].path, want[i].path);
        EXPECT_STREQ(YOXPropOpName(d.op), want[i].op);
        EXPECT_EQ(d.kind, want[i].kind);
        EXPECT_STREQ(d.options, want[i].options);
        EXPECT_EQ(d.bCallback, want[i].callback);
        EXPECT_EQ(YOXPropTypeCode(d.op), want[i].typeCode);
        // The declaration's stored offset, applied to this layout, must land exactly on the named
        // member.
        EXPECT_EQ(YOXPropAddress(&l, d), want[i].where);
        EXPECT_FALSE(d.bDetached);
    }
}

TEST(LayoutProperties, GroupsArePushedAndPoppedInPairs) {
    // Limit, push, then per edge: group, push, three values, pop; final pop.
    std::vector<YOXPropOp> ops;
    for (const YOXPropertyDecl& d : YOXLayoutPropertyDecls())
        ops.push_back(d.op);
    // 10 values, the Limit group and its push, 6 entries for each of the four edges, then the
    // final pop: 37 in all.
    ASSERT_EQ(ops.size(), 10u + 2u + 4u * 6u + 1u);
    EXPECT_EQ(ops[10], YOXPropOp::BeginGroup);
    EXPECT_EQ(ops[11], YOXPropOp::PushGroup);
    for (int g = 0; g < 4; ++g) {
        // Each edge block starts at 12 + 6g, so the top edge (g = 2) starts at 24.
        const size_t at = 12 + 6 * g;
        EXPECT_EQ(ops[at], YOXPropOp::BeginGroup);
        EXPECT_EQ(ops[at + 1], YOXPropOp::PushGroup);
        EXPECT_EQ(ops[at + 2], YOXPropOp::EditBOOL);
        EXPECT_EQ(ops[at + 5], YOXPropOp::PopGroup);
    }
    EXPECT_EQ(ops.back(), YOXPropOp::PopGroup);

    std::vector<YOXPropertyPath> got;
    ASSERT_TRUE(YOXResolvePropertyPaths(YOXLayoutPropertyDecls(), "WndLayout", got));
    for (const YOXPropertyPath& p : got) {
        const int colons = static_cast<int>(std::count(p.path.begin(), p.path.end(), ':'));
        // The root name adds no level: "WndLayout:Limit:Left:Min" has three colons and depth 2.
        EXPECT_EQ(p.depth, colons - 1) << p.path;
    }
}

TEST(LayoutProperties, ItemPathLeadsToTheField) {
    CYOXLayout l;
    std::vector<YOXPropertyPath> items;
    ASSERT_TRUE(
        YOXResolvePropertyPaths(YOXLayoutPropertyDecls(), "CYOXWindow:SIZE:WndLayout", items));
    auto find = [&](const std::string& path) -> const YOXPropertyDecl* {
        for (const YOXPropertyPath& p : items)
            if (p.path == path) return p.decl;
        return nullptr;
    };

    const YOXPropertyDecl* min = find("CYOXWindow:SIZE:WndLayout:Limit:Left:Min");
    ASSERT_NE(min, nullptr);
    // YOXPropField gives a typed pointer when the type's size matches the operation's value size,
    // and nullptr otherwise.
    int32_t* field = YOXPropField<int32_t>(&l, *min);
    ASSERT_EQ(field, &l.limitLeft.nMin);
    *field = -77;
    EXPECT_EQ(l.limitLeft.nMin, -77);

    // Top and bottom limits are declared in that order but stored bottom first.
    const YOXPropertyDecl* topMax = find("CYOXWindow:SIZE:WndLayout:Limit:Top:Max");
    ASSERT_NE(topMax, nullptr);
    EXPECT_EQ(YOXPropField<int32_t>(&l, *topMax), &l.limitTop.nMax);
    const YOXPropertyDecl* bottomValid = find("CYOXWindow:SIZE:WndLayout:Limit:Bottom:IsValid");
    ASSERT_NE(bottomValid, nullptr);
    EXPECT_EQ(YOXPropField<int32_t>(&l, *bottomValid), &l.limitBottom.bValid);

    const YOXPropertyDecl* side = find("CYOXWindow:SIZE:WndLayout:TopSide");
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(YOXPropField<uint8_t>(&l, *side), &l.nTopSide);
    // TopSide is an EditUChar of 1 byte, so asking for a 4-byte int is refused.
    EXPECT_EQ(YOXPropField<int32_t>(&l, *side), nullptr);  // wrong width is refused

    // Only walked paths exist, so a path that skips the Limit level or the edge level is not
    // found.
    EXPECT_EQ(find("CYOXWindow:SIZE:WndLayout:Left:Min"), nullptr);
    EXPECT_EQ(find("CYOXWindow:SIZE:WndLayout:Limit:Min"), nullptr);
}

TEST(PropertyDecl, WalkerWithoutRootUsesBareNames) {
    const YOXPropertyDecl decls[] = {
        YOXPropGroup("A", 5, "Copy|", 0),
        YOXPropPush(),
        YOXPropValue(YOXPropOp::EditInt, "x", 1, "0", 4),
        YOXPropPush(),
        YOXPropValue(YOXPropOp::EditFloat, "y", 1, "0", 8),
        YOXPropPop(),
        YOXPropPop(),
        YOXPropValue(YOXPropOp::EditBool, "z", 2, kBool, 12, false),
    };
    std::vector<YOXPropertyPath> got;
    // An empty root gives bare names with no leading colon.
    ASSERT_TRUE(YOXResolvePropertyPaths(decls, "", got));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].path, "A");
    EXPECT_EQ(got[1].path, "A:x");
    EXPECT_EQ(got[2].path, "A:x:y");  // a push after a value nests under that value
    EXPECT_EQ(got[3].path, "z");
    EXPECT_EQ(got[0].depth, 0);
    EXPECT_EQ(got[2].depth, 2);
    EXPECT_EQ(got[3].depth, 0);
}

TEST(PropertyDecl, UnbalancedTablesAreReported) {
    const YOXPropertyDecl popFirst[] = {YOXPropPop(),
                                        YOXPropValue(YOXPropOp::EditInt, "a", 1, "", 0)};
    // A push with no group or value before it has nothing to nest under, so the walk fails.
    const YOXPropertyDecl pushFirst[] = {YOXPropPush(), YOXPropPop()};
    const YOXPropertyDecl leftOpen[] = {YOXPropGroup("g", 0, "", 0), YOXPropPush(),
                                        YOXPropValue(YOXPropOp::EditInt, "a", 1, "", 0)};
    const YOXPropertyDecl extraPop[] = {YOXPropGroup("g", 0, "", 0), YOXPropPush(), YOXPropPop(),
                                        YOXPropPop()};
    std::vector<YOXPropertyPath> out;
    EXPECT_FALSE(YOXResolvePropertyPaths(popFirst, "", out));
    EXPECT_FALSE(YOXResolvePropertyPaths(pushFirst, "", out));
    // Cleared so the size check counts only what leftOpen produced.
    out.clear();
    EXPECT_FALSE(YOXResolvePropertyPaths(leftOpen, "", out));
    // A table left open still yields the paths walked so far, even though the call returns false.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].path, "g:a");
    EXPECT_FALSE(YOXResolvePropertyPaths(extraPop, "", out));
}

TEST(PropertyDecl, OperationNamesCodesAndSizes) {
    const struct {
        YOXPropOp op;
        const char* name;
        int code;
        size_t size;
    } cases[] = {
        {YOXPropOp::EditInt, "EditInt", 1, 4},      {YOXPropOp::EditFloat, "EditFloat", 2, 4},
        {YOXPropOp::EditBool, "EditBool", 3, 1},    {YOXPropOp::EditBOOL, "EditBOOL", 4, 4},
        {YOXPropOp::EditChar, "EditChar", 6, 1},    {YOXPropOp::EditShort, "EditShort", 7, 2},
        {YOXPropOp::EditUChar, "EditUChar", 8, 1},  {YOXPropOp::EditUShort, "EditUShort", 9, 2},
        {YOXPropOp::EditUInt, "EditUInt", 10, 4},   {YOXPropOp::EditDWord, "EditDWord", 13, 4},
        {YOXPropOp::EditSByte, "EditSByte", 16, 1}, {YOXPropOp::BeginGroup, "BeginGroup", 0, 0},
        {YOXPropOp::PushGroup, "PushGroup", -1, 0}, {YOXPropOp::PopGroup, "PopGroup", -1, 0},
    };
    // Group operations have type code 0 and size 0, while push and pop have code -1 and size 0.
    for (const auto& c : cases) {
        EXPECT_STREQ(YOXPropOpName(c.op), c.name);
        EXPECT_EQ(YOXPropTypeCode(c.op), c.code) << c.name;
        EXPECT_EQ(YOXPropValueSize(c.op), c.size) << c.name;
    }
}

}  // namespace
