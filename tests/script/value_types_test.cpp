// The script classes YOXPoint and YOXRect: constructors, fields, operators, methods.

#include <gtest/gtest.h>
#include <tolua++.h>

#include <cstring>
#include <string>

#include "common/YOXPoint.h"
#include "common/YOXRect.h"
#include "script/lua_helpers.h"

using luatest::Eval;
using luatest::NewScriptState;
using luatest::RunLua;

namespace {

// "l r t b" of a rect expression, in stored order.
std::string RectOf(lua_State* L, const std::string& expression) {
    // The expression is wrapped in a function so it is evaluated once. The fields are joined in
    // stored order, so "1 3 2 4" means left 1, right 3, top 2, bottom 4.
    return Eval(L, "(function() local r = " + expression +
                       "; return r.left..' '..r.right..' '..r.top..' '..r.bottom end)()");
}

// Same pattern for points, giving "x y".
std::string PointOf(lua_State* L, const std::string& expression) {
    return Eval(L, "(function() local p = " + expression + "; return p.x..' '..p.y end)()");
}

TEST(ScriptValueTypes, RectConstructorTakesCornersInScriptOrder) {
    auto L = NewScriptState();
    // new takes left, top, right, bottom, which is not the order the fields are stored in.
    ASSERT_EQ(luaL_dostring(L.get(), "return YOXRect:new(1, 2, 3, 4)"), 0);
    // tolua_tousertype with a nullptr default gives the C++ pointer of the value on top of the
    // stack.
    auto* rect = static_cast<YOXRect*>(tolua_tousertype(L.get(), -1, nullptr));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->left, 1);
    EXPECT_EQ(rect->top, 2);
    EXPECT_EQ(rect->right, 3);
    EXPECT_EQ(rect->bottom, 4);
    // Stored order: left, right, top, bottom.
    int32_t raw[4];
    // Copies the first four int32 values of the object to check the layout left, right, top,
    // bottom.
    std::memcpy(raw, rect, sizeof raw);
    EXPECT_EQ(raw[0], 1);
    EXPECT_EQ(raw[1], 3);
    EXPECT_EQ(raw[2], 2);
    EXPECT_EQ(raw[3], 4);
    // lua_setglobal pops the rect into the global r.
    lua_setglobal(L.get(), "r");
    EXPECT_EQ(Eval(L.get(), "tolua.type(r)"), "YOXRect");
    ASSERT_TRUE(RunLua(L.get(), "r:delete()").ok);  // script-owned: freed here, once

    EXPECT_EQ(RectOf(L.get(), "YOXRect:new_local(1, 2, 3, 4)"), "1 3 2 4");
    // With no arguments every field is 0. With two, only left and top are set: (-5, 6) gives left
    // -5, top 6.
    EXPECT_EQ(RectOf(L.get(), "YOXRect:new_local()"), "0 0 0 0");
    EXPECT_EQ(RectOf(L.get(), "YOXRect:new_local(-5, 6)"), "-5 0 6 0");
}

TEST(ScriptValueTypes, FieldsReadWriteAndTruncate) {
    auto L = NewScriptState();
    // Number assignments to the int fields truncate toward zero: 7.9 gives 7, -7.9 gives -7, -4.5
    // gives -4. The smallest int32 is stored exactly.
    ASSERT_TRUE(RunLua(L.get(),
                       "r = YOXRect:new_local(); r.left = 7.9; r.right = -7.9; "
                       "r.top = 100; r.bottom = -2147483648")
                    .ok);
    EXPECT_EQ(RectOf(L.get(), "r"), "7 -7 100 -2147483648");
    ASSERT_TRUE(RunLua(L.get(), "p = YOXPoint:new_local(); p.x = 3; p.y = -4.5").ok);
    EXPECT_EQ(PointOf(L.get(), "p"), "3 -4");
    // A string assigned to a number field is rejected with tolua++'s assignment message.
    const auto bad = RunLua(L.get(), "p.x = 'seven'");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("invalid type in variable assignment"), std::string::npos)
        << bad.error;
}

TEST(ScriptValueTypes, PointConstructorsAndOperators) {
    auto L = NewScriptState();
    EXPECT_EQ(PointOf(L.get(), "YOXPoint:new_local()"), "0 0");
    EXPECT_EQ(PointOf(L.get(), "YOXPoint:new_local(3, -4)"), "3 -4");
    // Calling the class table directly also constructs a point.
    EXPECT_EQ(PointOf(L.get(), "YOXPoint(5, 6)"), "5 6");
    ASSERT_TRUE(RunLua(L.get(), "a = YOXPoint:new_local(3, 4); b = YOXPoint:new_local(-1, 2)").ok);
    struct Case {
        const char* expression;
        const char* expected;
    };
    // Multiplying two points works per component: a * b is (3 * -1, 4 * 2) = (-3, 8). A number
    // factor is truncated first, so 2.9 acts as 2.
    const Case cases[] = {
        {"a + b", "2 6"}, {"a - b", "4 2"},        {"a * b", "-3 8"},
        {"a * 2", "6 8"}, {"a * -1", "-3 -4"},     {"a * 2.9", "6 8"},  // factor truncated
        {"a * 0", "0 0"}, {"(a + b) * 2", "4 12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointOf(L.get(), c.expression), c.expected) << c.expression;
    // == compares the values of x and y, not object identity; ~= is its negation.
    EXPECT_EQ(Eval(L.get(), "a == YOXPoint:new_local(3, 4)"), "true");
    EXPECT_EQ(Eval(L.get(), "a == b"), "false");
    EXPECT_EQ(Eval(L.get(), "a ~= b"), "true");
    // Operands are left as they were.
    EXPECT_EQ(PointOf(L.get(), "a"), "3 4");
    EXPECT_EQ(PointOf(L.get(), "b"), "-1 2");
    // A scaled point does not overflow into undefined behaviour: int32 wraps.
    EXPECT_EQ(PointOf(L.get(), "YOXPoint:new_local(2147483647, 1) * 2"), "-2 2");
    // Wrong operand types are script errors in tolua++ style.
    const auto bad = RunLua(L.get(), "return a * 'x'");
    // A string operand is rejected by the multiplication binding, and the message names '.mul'.
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("error in function '.mul'"), std::string::npos) << bad.error;
    // new/delete: script-owned point.
    EXPECT_TRUE(RunLua(L.get(), "local p = YOXPoint:new(1, 2); assert(p.x == 1); p:delete()").ok);
}

TEST(ScriptValueTypes, RectMeasuresAndCorners) {
    auto L = NewScriptState();
    // Arguments are l, t, r, b = 10, 20, 31, 45. Width is 31 - 10 = 21 and Height is 45 - 20 = 25.
    // Center is ((10 + 31) >> 1, (20 + 45) >> 1) = (20, 32).
    ASSERT_TRUE(RunLua(L.get(), "r = YOXRect:new_local(10, 20, 31, 45)").ok);  // l t r b
    EXPECT_EQ(Eval(L.get(), "r:Width()"), "21");
    EXPECT_EQ(Eval(L.get(), "r:Height()"), "25");
    EXPECT_EQ(PointOf(L.get(), "r:Center()"), "20 32");
    EXPECT_EQ(PointOf(L.get(), "r:TopLeft()"), "10 20");
    EXPECT_EQ(PointOf(L.get(), "r:TopRight()"), "31 20");
    EXPECT_EQ(PointOf(L.get(), "r:BottomLeft()"), "10 45");
    EXPECT_EQ(PointOf(L.get(), "r:BottomRight()"), "31 45");
    // Center uses an arithmetic shift: (-3 + 0) >> 1 is -2.
    EXPECT_EQ(PointOf(L.get(), "YOXRect:new_local(-3, -5, 0, 0):Center()"), "-2 -3");
    // Returned points are new objects, not views of the rect.
    ASSERT_TRUE(RunLua(L.get(), "local c = r:Center(); c.x = 99").ok);
    EXPECT_EQ(PointOf(L.get(), "r:Center()"), "20 32");
    EXPECT_EQ(Eval(L.get(), "tolua.type(r:TopLeft())"), "YOXPoint");
}

TEST(ScriptValueTypes, RectMutators) {
    auto L = NewScriptState();
    // Union with rect (0, 10, 5, 20). Equal left and right with 30..40 makes the vertical span
    // 10..40. Equal top and bottom with -8..-2 makes the horizontal span -8..5. The shifted rect
    // (1, 11, 6, 21) shares neither pair, so r stays the same.
    struct Case {
        const char* code;      // acts on r
        const char* expected;  // r afterwards: l r t b
    };
    // Worked numbers. Combine of an empty rect (7, 7, 7, 7) gives a copy of the argument: 3 9 -2
    // 4. The line rect (7, 7, 9, 7) counts as not empty and grows to 1 9 1 7. Inflate(1, 2, 3, 4)
    // on l10 t20 r30 b40 gives left 9, top 18, right 33, bottom 44. Deflate gives 11, 22, 27, 36.
    // OffsetPoint(-5, 7) adds -5 to left and right and 7 to top and bottom.
    const Case cases[] = {
        // Normalize swaps reversed pairs only.
        {"r = YOXRect:new_local(5, 6, 1, 2); r:Normalize()", "1 5 2 6"},
        {"r = YOXRect:new_local(1, 6, 5, 2); r:Normalize()", "1 5 2 6"},
        {"r = YOXRect:new_local(1, 2, 5, 6); r:Normalize()", "1 5 2 6"},
        // Union: same left/right grows vertically; same top/bottom grows horizontally.
        {"r = YOXRect:new_local(0, 10, 5, 20); r:Union(YOXRect:new_local(0, 30, 5, 40))",
         "0 5 10 40"},
        {"r = YOXRect:new_local(0, 10, 5, 20); r:Union(YOXRect:new_local(0, 2, 5, 12))",
         "0 5 2 20"},
        {"r = YOXRect:new_local(0, 10, 5, 20); r:Union(YOXRect:new_local(-8, 10, -2, 20))",
         "-8 5 10 20"},
        {"r = YOXRect:new_local(0, 10, 5, 20); r:Union(YOXRect:new_local(1, 11, 6, 21))",
         "0 5 10 20"},
        // Combine: bounding box, or a copy of r when this rect is empty.
        {"r = YOXRect:new_local(0, 0, 5, 5); r:Combine(YOXRect:new_local(3, -2, 9, 4))",
         "0 9 -2 5"},
        {"r = YOXRect:new_local(7, 7, 7, 7); r:Combine(YOXRect:new_local(3, -2, 9, 4))",
         "3 9 -2 4"},
        {"r = YOXRect:new_local(7, 7, 9, 7); r:Combine(YOXRect:new_local(1, 1, 2, 2))",
         "1 9 1 7"},  // only a line, not empty
        // Inflate/Deflate take (l, t, r, b).
        {"r = YOXRect:new_local(10, 20, 30, 40); r:Inflate(1, 2, 3, 4)", "9 33 18 44"},
        {"r = YOXRect:new_local(10, 20, 30, 40); r:Deflate(1, 2, 3, 4)", "11 27 22 36"},
        {"r = YOXRect:new_local(10, 20, 30, 40); r:OffsetPoint(YOXPoint:new_local(-5, 7))",
         "5 25 27 47"},
    };
    // Each case assigns a new r first, so cases do not depend on each other.
    for (const Case& c : cases) {
        const auto run = RunLua(L.get(), c.code);
        ASSERT_TRUE(run.ok) << c.code << ": " << run.error;
        EXPECT_EQ(RectOf(L.get(), "r"), c.expected) << c.code;
    }
}

TEST(ScriptValueTypes, RectTests) {
    auto L = NewScriptState();
    // r spans 0..10 on both axes, and edges count as inside. A touching corner intersects, (0, 10)
    // and (10, 0) are inside, and (10, 11) is outside.
    ASSERT_TRUE(RunLua(L.get(), "r = YOXRect:new_local(0, 0, 10, 10)").ok);
    struct Case {
        const char* expression;
        const char* expected;
    };
    const Case cases[] = {
        {"r:IsInterset(YOXRect:new_local(5, 5, 15, 15))", "true"},
        {"r:IsInterset(YOXRect:new_local(10, 10, 20, 20))", "true"},  // touching corner
        {"r:IsInterset(YOXRect:new_local(11, 0, 20, 10))", "false"},  // right of r
        {"r:IsInterset(YOXRect:new_local(-9, 0, -1, 10))", "false"},  // left of r
        {"r:IsInterset(YOXRect:new_local(0, -9, 10, -1))", "false"},  // above r
        {"r:IsInterset(YOXRect:new_local(0, 11, 10, 20))", "false"},  // below r
        {"r:IsInterset(YOXRect:new_local(2, 2, 3, 3))", "true"},      // inside
        {"r:IsIncludePoint(YOXPoint:new_local(0, 10))", "true"},
        {"r:IsIncludePoint(YOXPoint:new_local(10, 11))", "false"},
        {"r:IsIncludePoint(5, 5)", "true"},
        {"r:IsIncludePoint(10, 0)", "true"},
        {"r:IsIncludePoint(-1, 5)", "false"},
        {"r:IsIncludePoint(5, 10.9)", "true"},  // truncated to 10
        {"r:IsIncludeRect(YOXRect:new_local(0, 0, 10, 10))", "true"},
        {"r:IsIncludeRect(YOXRect:new_local(1, 1, 9, 9))", "true"},
        {"r:IsIncludeRect(YOXRect:new_local(1, 1, 11, 9))", "false"},
        {"r:IsIncludeRect(YOXRect:new_local(-1, 1, 9, 9))", "false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(L.get(), c.expression), c.expected) << c.expression;

    // Interset returns a new rect. Its x span is 0..10 ∩ 5..20 = 5..10 and its y span is 0..10 ∩
    // -5..7 = 0..7. Disjoint rects give all zeros.
    EXPECT_EQ(RectOf(L.get(), "r:Interset(YOXRect:new_local(5, -5, 20, 7))"), "5 10 0 7");
    EXPECT_EQ(RectOf(L.get(), "r:Interset(YOXRect:new_local(20, 20, 30, 30))"), "0 0 0 0");
    EXPECT_EQ(Eval(L.get(), "tolua.type(r:Interset(r))"), "YOXRect");
    EXPECT_EQ(RectOf(L.get(), "r"), "0 10 0 10");  // unchanged by the tests
}

TEST(ScriptValueTypes, WrongArgumentsAreScriptErrors) {
    auto L = NewScriptState();
    ASSERT_TRUE(RunLua(L.get(), "r = YOXRect:new_local(0, 0, 10, 10)").ok);
    struct Case {
        const char* code;
        const char* message;
    };
    // Each call has a wrong argument type or count (Inflate needs four numbers, three are given).
    // Each error names the method.
    const Case cases[] = {
        {"r:Union(YOXPoint:new_local())", "error in function 'Union'"},
        {"r:IsIncludePoint('a')", "error in function 'IsIncludePoint'"},
        {"r:Inflate(1, 2, 3)", "error in function 'Inflate'"},
        {"r:OffsetPoint(nil)", "error in function 'OffsetPoint'"},
        {"YOXRect.Width(YOXPoint:new_local())", "error in function 'Width'"},
        {"YOXRect:new('x')", "error in function 'new'"},
    };
    for (const Case& c : cases) {
        const auto run = RunLua(L.get(), c.code);
        EXPECT_FALSE(run.ok) << c.code;
        EXPECT_NE(run.error.find(c.message), std::string::npos) << c.code << ": " << run.error;
    }
}

// Deleting twice, deleting a collected object or using one after delete are script
// errors, never a double free or a use after free.
TEST(ScriptValueTypes, DeletedObjectsAreScriptErrors) {
    auto L = NewScriptState();
    struct Case {
        const char* code;
        const char* message;
    };
    // Reading, writing or calling a method on a deleted object reports "deleted object". Used as
    // an operand or argument, the deleted object fails the type check instead, and the message
    // names the function.
    const Case cases[] = {
        {"local p = YOXPoint:new(1, 2); p:delete(); p:delete()", "deleted object"},
        {"local p = YOXPoint:new(1, 2); p:delete(); return p.x", "deleted object"},
        {"local p = YOXPoint:new(1, 2); p:delete(); p.y = 3", "deleted object"},
        {"local r = YOXRect:new(1, 2, 3, 4); r:delete(); return r:Width()", "deleted object"},
        {"local p = YOXPoint:new(1, 2); p:delete(); return YOXPoint:new_local() + p",
         "error in function '.add'"},
        {"local p = YOXPoint:new(1, 2); p:delete(); return YOXPoint:new_local() * p",
         "error in function '.mul'"},
        {"local p = YOXPoint:new(1, 2); p:delete(); "
         "return YOXRect:new_local():IsIncludePoint(p)",
         "error in function 'IsIncludePoint'"},
        {"local p = YOXPoint:new(1, 2); p:delete(); return YOXPoint.delete(p)",
         "error in function 'delete'"},
    };
    for (const Case& c : cases) {
        const auto run = RunLua(L.get(), c.code);
        EXPECT_FALSE(run.ok) << c.code;
        EXPECT_NE(run.error.find(c.message), std::string::npos) << c.code << ": " << run.error;
    }
    // A collected object deleted by the script is freed once: the collector skips it.
    const auto local = RunLua(L.get(), R"lua(
        for i = 1, 50 do
            local p = YOXPoint:new_local(i, i)
            p:delete()
            local r = YOXRect:new_local(i, i, i, i)
            local c = r:Center()
            c:delete()
            r:delete()
        end
        collectgarbage("collect")
        collectgarbage("collect")
        return tostring(YOXPoint:new_local(1, 1) + YOXPoint:new_local(2, 2) == YOXPoint:new_local(3, 3))
    )lua");
    // The script must finish, and the arithmetic done after two full collections must still be
    // correct.
    ASSERT_TRUE(local.ok) << local.error;
    EXPECT_EQ(local.value, "true");
    // Objects made after a delete, likely at the same address, are new objects.
    const auto reuse = RunLua(L.get(), R"lua(
        local old = YOXPoint:new(1, 2)
        old:delete()
        local fresh = {}
        for i = 1, 20 do fresh[i] = YOXPoint:new(i, -i) end
        local ok = true
        for i = 1, 20 do
            ok = ok and fresh[i].x == i and fresh[i].y == -i
            fresh[i]:delete()
        end
        return tostring(ok) .. " " .. tostring(old)
    )lua");
    ASSERT_TRUE(reuse.ok) << reuse.error;
    // tostring of the deleted point reads "deleted object", while all 20 new points keep their own
    // values.
    EXPECT_EQ(reuse.value, "true deleted object");
}

// Collected values are freed by the collector: once warm, further rounds of thousands
// of temporary objects need no more memory (LeakSanitizer checks that the C++ objects
// themselves are deleted).
TEST(ScriptValueTypes, LocalObjectsAreCollected) {
    auto L = NewScriptState();
    // Each round makes about 2000 rects plus temporary points, then runs two full collections.
    // collectgarbage("count") reports KiB. Three warm-up rounds precede the base, and the fifth
    // round after it must stay within 4 KiB of the base.
    const auto run = RunLua(L.get(), R"lua(
        local function round()
            for i = 1, 2000 do
                local r = YOXRect:new_local(i, i, i + 1, i + 1)
                local c = r:Center() + YOXPoint:new_local(1, 1) * 2
                r:OffsetPoint(c)
            end
            collectgarbage("collect")
            collectgarbage("collect")
            return collectgarbage("count")
        end
        for warmup = 1, 3 do round() end  -- tolua++'s object table reaches its size
        local base = round()
        for again = 1, 4 do round() end
        return round() - base
    )lua");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_LT(std::stod(run.value), 4.0);  // KiB
}

}  // namespace
