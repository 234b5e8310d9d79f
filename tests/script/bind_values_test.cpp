// Script value types (RGBA, YOXColor, YOXVector2D) and containers (IntArray, WndArray,
// YOXPointArray, YOXPointList) as scripts see them.

#include <gtest/gtest.h>

#include <string>

#include "common/CYOXContext.h"
#include "script/bind_helpers.h"
#include "window/CYOXWindow.h"

namespace {

using bindtest::BindFixture;

class BindValues : public BindFixture {};

TEST_F(BindValues, ColourTypesHoldTheirFields) {
    EXPECT_EQ(Eval("(function() local c = RGBA:new_local(1, 2, 3, 4) "
                   "return c.red..' '..c.green..' '..c.blue..' '..c.alpha end)()"),
              "1 2 3 4");
    // With no arguments every channel is 0.
    EXPECT_EQ(Eval("(function() local c = RGBA:new_local() "
                   "return c.red..' '..c.green..' '..c.blue..' '..c.alpha end)()"),
              "0 0 0 0");
    EXPECT_EQ(Eval("(function() local c = YOXColor:new_local() "
                   "return c.r..' '..c.g..' '..c.b..' '..c.a end)()"),
              "0 0 0 0");
    // Missing arguments default to 0, and the fields of YOXColor take fractions.
    EXPECT_EQ(Eval("(function() local c = YOXColor:new_local(0.5, 0.25) c.a = 1 "
                   "return c.r..' '..c.g..' '..c.b..' '..c.a end)()"),
              "0.5 0.25 0 1");
    EXPECT_EQ(Eval("tolua.type(RGBA:new_local())"), "RGBA");
    EXPECT_EQ(Eval("tolua.type(YOXColor:new_local())"), "YOXColor");
    // Script-owned objects are freed with delete, once.
    Run("c = RGBA:new(9, 9, 9, 9); c:delete()");
    EXPECT_NE(Error("c:delete()").find("deleted"), std::string::npos);
}

TEST_F(BindValues, Vector2DOperatorsAndMethods) {
    // Worked values for the cases below: a = (3, 4) and b = (1, -2).
    Run("a = YOXVector2D:new_local(3, 4); b = YOXVector2D:new_local(1, -2)");
    struct Case {
        const char* expression;
        const char* expected;
    };
    // Vector * vector multiplies component by component (3 * 1, 4 * -2), while dot gives 3 - 8 =
    // -5. The angle between (1, 0) and (0, 2) is pi/2, and the angle with a zero vector is 0.
    const Case cases[] = {
        {"(a + b).x..' '..(a + b).y", "4 2"},
        {"(a - b).x..' '..(a - b).y", "2 6"},
        {"(a * b).x..' '..(a * b).y", "3 -8"},
        {"(a * 2).x..' '..(a * 2).y", "6 8"},
        {"a == YOXVector2D:new_local(3, 4)", "true"},
        {"a == b", "false"},
        {"a:dot(b)", "-5"},
        {"string.format('%.4f', YOXVector2D:new_local(1, 0):angle(YOXVector2D:new_local(0, 2)))",
         "1.5708"},
        {"YOXVector2D:new_local(0, 0):angle(a)", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    // normalize returns the old length, 5. The components 0.6 and 0.8 are printed with
    // single-precision rounding, so they are stored as floats.
    EXPECT_EQ(Eval("(function() local v = YOXVector2D:new_local(3, 4) local len = v:normalize() "
                   "return len..' '..v.x..' '..v.y end)()"),
              "5 0.60000002384186 0.80000001192093");
    // No + is bound between a vector and a number, so this fails with a tolua-style error.
    EXPECT_NE(Error("return a + 1").find("error in function"), std::string::npos);
}

TEST_F(BindValues, IntArrayEraseKeepsOrderOnlyWhenAsked) {
    // Fills the array with 5, 6, 7, runs the setup code, and returns the elements joined by
    // commas.
    auto contents = [&](const std::string& setup) {
        return Eval("(function() local a = IntArray:new_local() a:push(5) a:push(6) a:push(7) " +
                    setup +
                    " local t = {} for i = 0, a:size() - 1 do t[#t + 1] = a:get(i) end "
                    "return table.concat(t, ',') end)()");
    };
    // With false, the last element moves into the gap (7, 6); with true, the rest shift down (6,
    // 7). Erasing the last slot gives 5, 6 either way.
    EXPECT_EQ(contents("a:erase(0, false)"), "7,6");
    EXPECT_EQ(contents("a:erase(0, true)"), "6,7");
    EXPECT_EQ(contents("a:erase(2)"), "5,6");
    EXPECT_EQ(contents("a:set(1, -9)"), "5,-9,7");
    // resize(4, 3) sets every slot to 3, including the three that already existed.
    EXPECT_EQ(contents("a:resize(4, 3)"), "3,3,3,3");
    EXPECT_EQ(contents("a:zero_size()"), "");
}

TEST_F(BindValues, ArrayIndexesOutsideTheArrayAreScriptErrors) {
    Run("ia = IntArray:new_local(); ia:push(1)");
    Run("pa = YOXPointArray:new_local(); pa:push(YOXPoint(1, 2))");
    Run("wa = WndArray:new_local(); wa:push(nil)");
    struct Case {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"ia:set(1, 5)", "error in function 'set': index 1 out of range (0 to 0)"},
        {"ia:set(-1, 5)", "error in function 'set': index -1 out of range"},
        {"ia:erase(3)", "error in function 'erase': index 3 out of range"},
        {"ia:resize(-1, 0)", "error in function 'resize': size -1 out of range"},
        {"ia:resize(100000000, 0)", "error in function 'resize': size 100000000 out of range"},
        {"pa:set(5, YOXPoint(0, 0))", "error in function 'set': index 5 out of range"},
        {"pa:erase(1, true)", "error in function 'erase': index 1 out of range"},
        {"wa:set(2, nil)", "error in function 'set': index 2 out of range"},
        {"wa:erase(-4)", "error in function 'erase': index -4 out of range"},
    };
    for (const Case& c : cases)
        EXPECT_NE(Error(c.code).find(c.message), std::string::npos) << c.code;
    // Reads outside the array answer nothing.
    EXPECT_EQ(Eval("ia:get(1)"), "nil");
    EXPECT_EQ(Eval("ia:get(-1)"), "nil");
    EXPECT_EQ(Eval("pa:get(1)"), "nil");
    EXPECT_EQ(Eval("wa:get(7)"), "nil");
    // Nothing changed.
    EXPECT_EQ(Eval("ia:size()..' '..ia:get(0)"), "1 1");
}

TEST_F(BindValues, ContainerArgumentsOfTheWrongTypeFailInToluaStyle) {
    Run("ia = IntArray:new_local()");
    const std::string e1 = Error("ia:push('x')");
    EXPECT_NE(e1.find("error in function 'push'"), std::string::npos) << e1;
    // Argument #1 is the array itself, so the pushed value is argument #2.
    EXPECT_NE(e1.find("argument #2 is 'string'; 'number' expected"), std::string::npos) << e1;
    const std::string e2 = Error("YOXPointArray:new_local():push(ia)");
    EXPECT_NE(e2.find("error in function 'push'"), std::string::npos) << e2;
    const std::string e3 = Error("IntArray.size(YOXPointList:new_local())");
    EXPECT_NE(e3.find("error in function 'size'"), std::string::npos) << e3;
}

TEST_F(BindValues, PointArrayGetReturnsACopy) {
    Run("pa = YOXPointArray:new(); pa:push(YOXPoint(1, 2)); pa:push(YOXPoint(3, 4))");
    // get returns a copy, so changing p does not change the stored point.
    Run("p = pa:get(1); p.x = 99");
    EXPECT_EQ(Eval("pa:get(1).x..' '..pa:get(1).y"), "3 4");
    Run("pa:set(0, YOXPoint(-5, 6)); pa:erase(1)");
    EXPECT_EQ(Eval("pa:size()..' '..pa:get(0).x..' '..pa:get(0).y"), "1 -5 6");
    Run("pa:zero_size()");
    EXPECT_EQ(Eval("pa:size()"), "0");
    Run("pa:delete()");
}

TEST_F(BindValues, PointListWalksWithIterators) {
    Run("l = YOXPointList:new_local()");
    Run("l:push_back(YOXPoint(2, 0)); l:push_back(YOXPoint(3, 0)); l:push_front(YOXPoint(1, 0))");
    // 'end' is a Lua keyword, so the method is reached as l['end'](l). The backward loop stops
    // because prev of the first element returns the end iterator.
    const char* forward =
        "(function() local t = {} local it = l:begin() while it ~= l['end'](l) do "
        "t[#t + 1] = l:data(it).x it = l:next(it) end return table.concat(t, ',') end)()";
    const char* backward =
        "(function() local t = {} local it = l:prev(l['end'](l)) while it ~= l['end'](l) do "
        "t[#t + 1] = l:data(it).x it = l:prev(it) end return table.concat(t, ',') end)()";
    EXPECT_EQ(Eval(forward), "1,2,3");
    EXPECT_EQ(Eval(backward), "3,2,1");
    EXPECT_EQ(Eval("l:size()"), "3");
    // An iterator stays valid while its element is there; after removal it names nothing.
    Run("second = l:next(l:begin()); l:pop_front()");
    EXPECT_EQ(Eval("l:data(second).x"), "2");
    Run("last = l:prev(l['end'](l)); l:pop_back()");
    // An iterator to a removed element gives nil from data and 0 from next.
    EXPECT_EQ(Eval("l:data(last)"), "nil");
    EXPECT_EQ(Eval("l:next(last)"), "0");
    EXPECT_EQ(Eval(forward), "2");
    // Popping an empty list raises no error, and begin of an empty list is 0.
    Run("l:clear(); l:pop_back(); l:pop_front()");
    EXPECT_EQ(Eval("l:size()..' '..l:begin()"), "0 0");
    EXPECT_EQ(Eval("l:data(0)"), "nil");
}

TEST_F(BindValues, WndArrayHoldsWindowsByHandle) {
    CYOXWindow* a = CYOXWindow::Create();
    CYOXWindow* b = CYOXWindow::Create();
    a->SetName("a");
    b->SetName("b");
    SetGlobalWindow("a", a);
    SetGlobalWindow("b", b);
    // The entries refer to windows bound as globals a and b; nil is a valid entry.
    Run("wa = WndArray:new(); wa:push(a); wa:push(b); wa:push(nil)");
    EXPECT_EQ(Eval("wa:size()..' '..wa:get(0):GetName()..' '..wa:get(1):GetName()"), "3 a b");
    EXPECT_EQ(Eval("wa:get(2)"), "nil");
    Run("wa:set(2, a)");
    EXPECT_EQ(Eval("wa:get(2):GetName()"), "a");
    // A window deleted and recycled reads back as nothing, not as the window that reuses
    // its memory.
    b->Delete();
    context->FlushDeletedWindows();
    CYOXWindow* c = CYOXWindow::Create();
    c->SetName("c");
    EXPECT_EQ(Eval("wa:get(1)"), "nil");
    // erase with true keeps the order, so the a written into slot 2 moves to slot 1.
    Run("wa:erase(1, true)");
    EXPECT_EQ(Eval("wa:size()..' '..wa:get(1):GetName()"), "2 a");
    Run("wa:delete()");
    a->Delete();
    c->Delete();
}

}  // namespace
