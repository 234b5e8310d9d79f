#pragma once
// Shared pieces of the logic-component tests: a root window of a fixed size with children,
// a frame clock that sends "OnUpdate" and draws the tree, byte readers.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/CYOXMessage.h"
#include "render/IRender.h"
#include "render/test_bytes.h"
#include "render/test_context.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

class LogicTest : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        root = NewWindow("root");
        root->SetScreenRect({0, 800, 0, 600});
        ctx->GetWindowMgr().SetRoot(root);
    }
    // A child of parent at (x, y) with size w x h.
    CYOXWindow* Child(CYOXWindow* parent, const char* name, int x, int y, int w, int h) {
        CYOXWindow* c = NewWindow(name);
        parent->AddChild(c);
        c->SetWidth(w);
        c->SetHeight(h);
        c->SetPos({x, y});
        return c;
    }
    template <class T>
    T* Attach(CYOXWindow* w) {
        auto ro = std::make_unique<T>();
        T* p = ro.get();
        w->AddRender(std::move(ro));
        return p;
    }
    // One frame: "OnUpdate" with ms to the active windows, then every render object's
    // Render (the per-frame work of drawn logic components).
    void Frame(uint32_t ms = 33) {
        root->SendUpdate(ms);
        DrawAll(root);
    }
    static void DrawAll(CYOXWindow* w) {
        const YOXRect r = w->GetRect();
        for (IRender* ro : w->GetRenderList())
            if (ro->IsVisible == 1 && ro->IsRender()) ro->Render(nullptr, r);
        for (CYOXWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling())
            DrawAll(c);
    }
    std::string Attr(CYOXWindow* w, const char* path) {
        const int i = w->GetAttributeNameRef(path);
        return i < 0 ? std::string("<none>") : std::string(w->GetAttribute(i));
    }
    void SetAttr(CYOXWindow* w, const char* path, const std::string& text) {
        w->SetAttribute(w->GetAttributeNameRef(path), text.c_str());
    }
    static std::string Attr(IRender* ro, const char* path) {
        const int i = ro->GetAttributeNameRef(path);
        return i < 0 ? std::string("<none>") : std::string(ro->GetAttribute(i));
    }
    static void SetAttr(IRender* ro, const char* path, const std::string& text) {
        ro->SetAttribute(ro->GetAttributeNameRef(path), text.c_str());
    }
    // Names of the messages seen by observed windows whose name is in names ("" = all).
    std::vector<std::string> Names(const std::vector<std::string>& only) const {
        std::vector<std::string> out;
        for (const SeenMessage& m : seen)
            for (const std::string& n : only)
                if (m.name == n) out.push_back(m.window + ":" + m.name);
        return out;
    }
    static std::vector<uint8_t> Stored(IRender& ro) {
        CYOXMessage m;
        ro.Serial(m);
        return std::vector<uint8_t>(m.GetBuffer(), m.GetBuffer() + m.GetSize());
    }
    static CYOXMessage Reader(const Bytes& b, int version = 15) {
        CYOXMessage m;
        m.LoadBytes(b.data(), static_cast<int>(b.size()));
        m.SetArchiveVersion(static_cast<uint8_t>(version));
        m.setMode(SM_READ);
        return m;
    }

    CYOXWindow* root = nullptr;
};

inline Bytes& F32(Bytes& b, float f) {
    return b.raw(&f, 4);
}
