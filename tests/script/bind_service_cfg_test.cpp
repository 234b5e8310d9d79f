// IYOXCoreCfg from scripts: the global store, stores of scripts, accessors with their
// cached index, the property variables and ownership.

#include <gtest/gtest.h>
#include <tolua++.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "script/YOXBindCfg.h"
#include "script/bind_service_helpers.h"
#include "services/YOXCoreCfg.h"

namespace {

using svctest::ServiceFixture;

using ScriptCfg = ServiceFixture;

// YOXGetCfg exposes the context's own store, so a value set on either side is seen by the other,
// and OrvoGetYOXCoreCfg answers the very same userdata.
TEST_F(ScriptCfg, GlobalStoreIsTheContexts) {
    YOXCoreCfg& cfg = context->GetCfg();
    cfg.SetInt("nFromEngine", nullptr, 41);
    EXPECT_EQ(Value("YOXGetCfg():GetInt('nFromEngine')"), "41");
    EXPECT_EQ(Value("rawequal(YOXGetCfg(), OrvoGetYOXCoreCfg())"), "true");
    EXPECT_EQ(Value("tolua.type(YOXGetCfg())"), "IYOXCoreCfg");
    // An index of -1, the value Ref answers for an unknown name, passes no cached index, so the
    // entry is found by name.
    ASSERT_TRUE(Try("YOXGetCfg():SetCString('strFromLua', -1, 'hello')").ok);
    EXPECT_STREQ(cfg.GetCString("strFromLua"), "hello");
    // Names compare without case.
    EXPECT_EQ(Value("YOXGetCfg():GetInt('NFROMENGINE')"), "41");
}

// Every accessor returns the value and the entry's index. GetInt on the missing 'a' gives its
// default 7 and creates entry 0. Reading by index 0 gives 7 again, and SetInt answers the previous
// 7. GetFloat on an int entry gives its default 2.5. A new text answers itself ('x'), and
// replacing it answers the old one ('x'). SetUint on a new key answers the new value. Ref finds
// 'A' at 0 regardless of case and answers -1 for 'none'.
TEST_F(ScriptCfg, AccessorsReturnTheValueAndTheCachedIndex) {
    const auto run =
        Try("local c = IYOXCoreCfg:new_local()\n"
            "local v, r = c:GetInt('a', nil, nil, 7)\n"     // missing: default, entry created
            "local v2, r2 = c:GetInt('a', r)\n"             // by index
            "local p, r3 = c:SetInt('a', -1, 9)\n"          // previous value
            "local f = c:GetFloat('a', nil, nil, 2.5)\n"    // other type: default, entry kept
            "local s0, rs = c:SetCString('s', nil, 'x')\n"  // new: the value itself
            "local s1 = c:SetCString('s', rs, 'y')\n"       // previous text
            "local b = c:GetBool('flag', -1, nil, true)\n"
            "local u = c:SetUint('u', -1, 4000000000)\n"
            "return table.concat({v, r, v2, r2, p, r3, c:GetInt('a'), f, s0, s1, "
            "c:GetCString('s'), tostring(b), u, c:GetUint('u'), c:Ref('A'), c:Ref('none')}, ' ')");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.value, "7 0 7 0 7 0 9 2.5 x x y true 4000000000 4000000000 0 -1");
}

// save writes one CRLF-ended line per entry in the order the entries were created, marked i for
// int, f for a float with six decimals, and quotes for text. The object entry is left out, only
// save flag 0 reads true, and loading a missing file answers false.
TEST_F(ScriptCfg, ObjectsSaveFlagsAndFiles) {
    const std::string path = (root / "store.cfg").string();
    const auto run =
        Try("local c = IYOXCoreCfg:new()\n"
            "c:SetInt('n', -1, 5) c:SetFloat('f', -1, 1.5) c:SetBool('b', -1, true)\n"
            "c:SetCString('s', -1, 'text') c:SetSaveFlag(0, true)\n"
            "local flags = tostring(c:GetSaveFlag(0)) .. tostring(c:GetSaveFlag(1)) .. "
            "tostring(c:GetSaveFlag(99))\n"
            "c:SetObj('o', -1, (c:GetObj('missing')))\n"
            "assert(c:save('" +
            path +
            "'))\n"
            "local d = IYOXCoreCfg:new_local()\n"
            "assert(d:load('" +
            path +
            "'))\n"
            "local r = flags .. ' ' .. d:GetInt('n') .. ' ' .. d:GetFloat('f') .. ' ' .. "
            "tostring(d:GetBool('b')) .. ' ' .. d:GetCString('s') .. ' ' .. "
            "tostring(d:load('" +
            (root / "missing.cfg").string() +
            "'))\n"
            "c:delete()\n"
            "return r");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.value, "truefalsefalse 5 1.5 true text false");
    std::ifstream in(root / "store.cfg", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text, "n=i5\r\nf=f1.500000\r\nb=true\r\ns=\"text\"\r\n");
}

// The property fields read and write the store's own entries. A float assigned to an int property
// is truncated, so 640.9 becomes 640.
TEST_F(ScriptCfg, PropertyVariables) {
    YOXCoreCfg& cfg = context->GetCfg();
    // Defaults of the global store, and 0 / false for keys it does not hold yet.
    EXPECT_EQ(Value("YOXGetCfg().fScreenScale"), "1");
    EXPECT_EQ(Value("YOXGetCfg().nLongClickTime"), "1000");
    EXPECT_EQ(Value("YOXGetCfg().IsEditTool"), "false");
    EXPECT_EQ(Value("YOXGetCfg().nMoveSum"), "0");
    ASSERT_TRUE(Try("local c = YOXGetCfg()\n"
                    "c.nDPI = 326 c.IsAutoScale = true c.fAutoScaleX = 0.5 "
                    "c.nScreenWidth = 640.9 c.nLongClickTime = 700")
                    .ok);
    EXPECT_EQ(cfg.GetInt("nDPI"), 326);
    EXPECT_TRUE(cfg.GetBool("IsAutoScale"));
    EXPECT_FLOAT_EQ(cfg.GetFloat("fAutoScaleX"), 0.5f);
    EXPECT_EQ(cfg.GetInt("nScreenWidth"), 640);
    EXPECT_EQ(cfg.GetUint("nLongClickTime"), 700u);
    cfg.SetInt("nClickDownX", nullptr, -12);
    EXPECT_EQ(Value("YOXGetCfg().nClickDownX"), "-12");
    // All 19, on script stores too.
    const auto run =
        Try("local c = IYOXCoreCfg:new_local() local n = 0\n"
            "for _, k in ipairs({'fScreenScale', 'IsEditTool', 'IsDebuging', 'IsEditing', "
            "'IsClickDown', 'nClickDownX', 'nClickDownY', 'nUserSaveX', 'nUserSaveY', "
            "'nScreenWidth', 'nScreenHeight', 'IsAutoScale', 'nAutoOffsetX', 'nAutoOffsetY', "
            "'fAutoScaleX', 'fAutoScaleY', 'nLongClickTime', 'nMoveSum', 'nDPI'}) do\n"
            "  local v = c[k] if v == 0 or v == false then n = n + 1 end\n"
            "end return n");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.value, "19");
    // A value of the wrong type, such as text for a number or a number for a bool, raises an
    // error.
    EXPECT_FALSE(Try("YOXGetCfg().nDPI = 'many'").ok);
    EXPECT_FALSE(Try("YOXGetCfg().IsEditTool = 1").ok);
}

// The global store refuses delete and stays usable. A store made with new raises an error when it
// is used or deleted again after delete.
TEST_F(ScriptCfg, OnlyScriptStoresCanBeDeleted) {
    const auto refused = Try("YOXGetCfg():delete()");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("cannot be deleted"), std::string::npos) << refused.error;
    context->GetCfg().SetInt("alive", nullptr, 1);
    EXPECT_EQ(context->GetCfg().GetInt("alive"), 1);
    // Deleted twice, or used after delete: Lua errors.
    EXPECT_FALSE(Try("local c = IYOXCoreCfg:new() c:delete() c:delete()").ok);
    EXPECT_FALSE(Try("local c = IYOXCoreCfg:new() c:delete() c:GetInt('x')").ok);
    // A collected store is freed and forgotten.
    ASSERT_TRUE(Try("kept = IYOXCoreCfg:new_local()").ok);
    lua_getglobal(L(), "kept");
    auto* kept = static_cast<IYOXCoreCfg*>(tolua_tousertype(L(), -1, nullptr));
    lua_pop(L(), 1);
    ASSERT_NE(kept, nullptr);
    // A new_local store is counted as owned by the script until garbage collection frees it; after
    // that the pointer is only passed to YOXCfgIsScriptOwned.
    EXPECT_TRUE(YOXCfgIsScriptOwned(kept));
    ASSERT_TRUE(Try("kept = nil collectgarbage() collectgarbage()").ok);
    EXPECT_FALSE(YOXCfgIsScriptOwned(kept));
}

}  // namespace
