// The designs that the Lua-level tests run (tests/lua/data/*.ui), written byte by byte
// from the record tables. The stored files must equal these bytes, and the engine must
// load them and save them back unchanged. YOX_UPDATE_FIXTURES=1 rewrites the files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "render/CRenderObject_LuaLogic.h"
#include "render/test_bytes.h"
#include "render/test_context.h"
#include "render/test_render_class.h"
#include "uifile/window_record_bytes.h"
#include "window/CYOXWindowMgr.h"

namespace {

const std::string kDataDir = std::string(YOX_FIXTURE_DIR) + "/../lua/data/";

struct LinkRow {
    const char* msg;
    const char* func;
    int32_t global;
    const char* script;
};

// A LuaLogic's nested record body: the shared fields of a new object, then its own.
Bytes LuaLogicBody(const char* name, std::vector<LinkRow> links, const char* file,
                   const char* callback) {
    Bytes b = CommonFieldBytes(15, 1, 0, name, LayoutBytes{}, 0, -1, -1);
    b.i32(static_cast<int32_t>(links.size()));
    for (const LinkRow& l : links)
        b.str(l.msg).str(l.func).i32(l.global).str(l.script);
    return b.str(file).str(callback);
}

// A window laid out by raw offsets (left, right, top, bottom) from its parent's top-left.
WindowRecordBytes Window(const char* name, uint32_t status, int32_t left, int32_t right,
                         int32_t top, int32_t bottom) {
    WindowRecordBytes w;
    w.name = name;
    w.status = status;
    w.layout = LayoutBytes{};
    w.layout.offsets[0] = left;
    w.layout.offsets[1] = right;
    w.layout.offsets[2] = top;
    w.layout.offsets[3] = bottom;
    return w;
}

constexpr uint32_t kVisible = 1u << 0;
constexpr uint32_t kCanFocus = 1u << 1;
constexpr uint32_t kEnableDrag = 1u << 19;

// traffic.ui: a 320 x 480 root that listens to "OnSysLClickDown" on the manager, a
// focusable button with two LuaLogic objects (two links for "OnLClickDown", of which
// only the first may fire), a draggable window, a drop target, and a window whose link
// defines its own function in its Lua text.
Bytes TrafficDesign() {
    WindowRecordBytes root = Window("Root", kVisible, 0, 320, 0, 480);
    root.renders.push_back(
        {"LuaLogic",
         LuaLogicBody("rootLogic", {{"OnSysLClickDown", "SysDown", 1, ""}}, "traffic.lua", "")});

    WindowRecordBytes button = Window("button", kVisible | kCanFocus, 20, 120, 20, 70);
    button.renders.push_back({"LuaLogic", LuaLogicBody("first",
                                                       {{"OnLClickDown", "Down", 0, ""},
                                                        {"OnLClickDown", "DownTwice", 0, ""},
                                                        {"OnLClickUp", "Up", 0, ""},
                                                        {"OnKeyDown", "Key", 0, ""},
                                                        {"OnChar", "Char", 0, ""}},
                                                       "traffic.lua", "ButtonAll")});
    button.renders.push_back({"LuaLogic", LuaLogicBody("second", {}, "", "ButtonSecond")});

    WindowRecordBytes dragger = Window("dragger", kVisible | kEnableDrag, 150, 250, 20, 70);
    dragger.renders.push_back({"LuaLogic", LuaLogicBody("drag",
                                                        {{"OnDrag", "Drag", 0, ""},
                                                         {"OnDragging", "Dragging", 0, ""},
                                                         {"OnDragged", "Dragged", 0, ""}},
                                                        "", "")});

    WindowRecordBytes target = Window("target", kVisible, 150, 250, 100, 150);
    target.renders.push_back(
        {"LuaLogic", LuaLogicBody("drop", {{"OnDrop", "Drop", 0, ""}}, "", "")});

    WindowRecordBytes scripted = Window("scripted", kVisible, 20, 120, 100, 150);
    scripted.renders.push_back(
        {"LuaLogic",
         LuaLogicBody("text",
                      {{"OnLClickDown", "FromText", 0,
                        "function FromText(w, name, msg) Log('FromText', w, name) end"}},
                      "", "")});

    for (const WindowRecordBytes* c : {&button, &dragger, &target, &scripted})
        root.children.push_back(c->Body());
    return root.File();
}

struct Fixture {
    const char* file;
    Bytes (*build)();
    int childCount;
};

const Fixture kFixtures[] = {
    {"traffic.ui", &TrafficDesign, 4},
};

using LuaDesignFixtureTest = ContextTest;

TEST_F(LuaDesignFixtureTest, StoredDesignsMatchTheRecordTablesAndSurviveLoadAndSave) {
    for (const Fixture& f : kFixtures) {
        const std::string path = kDataDir + f.file;
        const Bytes expected = f.build();
        if (std::getenv("YOX_UPDATE_FIXTURES")) WriteFile(path, expected.text());
        ASSERT_EQ(ReadFile(path), expected.text()) << path;

        ctx->GetFileSystem().SetRoot(kDataDir);
        CYOXWindowMgr& mgr = ctx->GetWindowMgr();
        ASSERT_TRUE(mgr.Load(f.file)) << f.file;
        CYOXWindow* root = mgr.GetRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetChildCount(), f.childCount);
        for (CYOXWindow* c = root->GetFirstChild(); c; c = c->GetNextSibling())
            for (IRender* r : c->GetRenderList())
                EXPECT_NE(dynamic_cast<CRenderObject_LuaLogic*>(r), nullptr)
                    << c->GetName().str() << " holds a " << r->GetID();
        const std::string copy = dir + "copy.ui";
        ASSERT_TRUE(mgr.Save(copy.c_str()));
        EXPECT_EQ(ReadFile(copy), expected.text()) << f.file;
    }
}

}  // namespace
