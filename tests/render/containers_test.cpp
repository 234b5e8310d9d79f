// Containers without drawing: stored forms byte by byte, properties, message forwarding,
// a Context without a source.
#include <gtest/gtest.h>

#include "common/CYOXMessage.h"
#include "render/CRenderObject_Container.h"
#include "render/CYOXRenderRegistry.h"
#include "render/test_bytes.h"
#include "render/test_context.h"
#include "render/widget_test_helpers.h"

namespace {

using yoxtest::Filling;
using yoxtest::Load;
using yoxtest::Stored;

using ContainerTest = ContextTest;

// The test expects each container's stored form to be one nested block: the common fields built by
// CommonFieldBytes with these arguments come first, then the container's own strings in field
// order. UserRender adds nothing after the common fields.
TEST_F(ContainerTest, StoredForms) {
    // Registration comes first so that CreateRender below can find all three classes by name.
    YOXRegisterRenderClasses();
    CRenderObject_Window w;
    w.WindowName = "menu:list";
    Bytes wi = CommonFieldBytes(15, 1, 0, "", Filling(), 0, -1, -1);
    wi.str("menu:list");
    EXPECT_EQ(Stored(w), Bytes().nested(wi).vec());
    CRenderObject_Context c;
    c.cfg = "game.cfg";
    c.workdir = "embedded";
    Bytes ci = CommonFieldBytes(15, 1, 0, "", Filling(), 0, -1, -1);
    ci.str("game.cfg").str("embedded");
    EXPECT_EQ(Stored(c), Bytes().nested(ci).vec());
    CRenderObject_UserRender u;
    EXPECT_EQ(Stored(u),
              Bytes().nested(CommonFieldBytes(15, 1, 0, "", Filling(), 0, -1, -1)).vec());
    // Each name must produce a render through the factory, and the test expects each one to report
    // IsRender() as 1.
    for (const char* name : {"Window", "Context", "UserRender"}) {
        std::unique_ptr<IRender> ro = IRender::CreateRender(name);
        ASSERT_NE(ro, nullptr) << name;
        EXPECT_EQ(ro->IsRender(), 1);
    }
    // A non-negative reference means the name resolves, including the three-part name
    // "UserRender:Base:Name".
    EXPECT_GE(w.GetAttributeNameRef("Window:WindowName"), 0);
    EXPECT_GE(c.GetAttributeNameRef("Context:workdir"), 0);
    EXPECT_GE(c.GetAttributeNameRef("Context:IsLoaded"), 0);
    EXPECT_GE(u.GetAttributeNameRef("UserRender:Base:Name"), 0);
}

// The render on w names t in WindowName, so a message processed by w reaches t. The observer
// records it with t as sender and the 4 bytes of the int32.
TEST_F(ContainerTest, WindowForwardsEveryMessageToItsTarget) {
    CYOXWindow* root = NewWindow("root");
    ctx->GetWindowMgr().SetRoot(root);
    CYOXWindow* w = NewWindow("w");
    CYOXWindow* t = NewWindow("t");
    root->AddChild(w);
    root->AddChild(t);
    Observe(t);
    auto made = std::make_unique<CRenderObject_Window>();
    CRenderObject_Window* c = made.get();
    w->AddRender(std::move(made));
    c->SetAttribute(c->GetAttributeNameRef("Window:WindowName"), "t");
    CYOXMessage msg;
    int32_t v = 77;
    msg.SerialInt(v);
    // The message is switched to read mode after writing, so the receiving side reads the value
    // back.
    msg.setMode(SM_READ);
    w->ProcMessage("OnSomething", msg, w);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "OnSomething");
    EXPECT_EQ(seen[0].sender, t);
    EXPECT_EQ(seen[0].bytes.size(), 4u);
    // Pointing at its own window: nothing is forwarded.
    c->SetAttribute(c->GetAttributeNameRef("Window:WindowName"), "w");
    // The same message is sent again; seen stays at one entry because a render naming its own
    // window forwards nothing.
    w->ProcMessage("OnSomething", msg, w);
    EXPECT_EQ(seen.size(), 1u);
}

// Load fails without a working folder and leaves GetEmbedded null. Once dir is set, Load still
// fails when the folder holds no main design. Neither message dispatch nor the failed load may
// leave another context current.
TEST_F(ContainerTest, ContextWithoutSourceNeverLoads) {
    CYOXWindow* root = NewWindow("root");
    ctx->GetWindowMgr().SetRoot(root);
    auto made = std::make_unique<CRenderObject_Context>();
    CRenderObject_Context* c = made.get();
    root->AddRender(std::move(made));
    c->cfg = "game.cfg";
    EXPECT_FALSE(c->Load()) << "no working folder";
    EXPECT_EQ(c->GetEmbedded(), nullptr);
    CYOXMessage msg;
    int32_t x = 1, y = 2;
    msg.SerialInt(x);
    msg.SerialInt(y);
    msg.setMode(SM_READ);
    root->ProcMessage("OnLClickDown", msg, root);  // nothing to forward to
    // Dispatching to a render whose Load failed must leave the test's own context current.
    EXPECT_EQ(CYOXContext::GetCurrent(), ctx);
    // A folder without a main design: a context is made, but nothing is loaded.
    c->workdir = dir;
    EXPECT_FALSE(c->Load());
    EXPECT_EQ(c->IsLoaded, 0);
    EXPECT_EQ(CYOXContext::GetCurrent(), ctx) << "the outer context is current again";
    // Changing cfg through its attribute does not by itself set IsLoaded.
    c->SetAttribute(c->GetAttributeNameRef("Context:cfg"), "other.cfg");
    EXPECT_EQ(c->IsLoaded, 0);
}

}  // namespace
