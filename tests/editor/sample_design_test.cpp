// The sample design shipped in examples/ ("make run" opens it): built here and compared
// byte for byte with the committed file. YOX_UPDATE_FIXTURES=1 rewrites the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "common/CYOXMessage.h"
#include "render/CRenderObject_Rectangle.h"
#include "render/test_context.h"
#include "window/CYOXWindow.h"

#ifndef YOX_SOURCE_DIR
// Without a build-supplied source folder, the source root is taken as two levels above the fixture
// folder.
#define YOX_SOURCE_DIR YOX_FIXTURE_DIR "/../.."
#endif

namespace {

using SampleDesignTest = ContextTest;

// Creates a window at (x,y) sized w by h and adds it under parent, or leaves it as a free root
// when parent is null. It gets a single render object "bg", a rectangle filled with fill, whose
// four frame edges are always the same dark grey and are drawn only when frame is true.
CYOXWindow* Panel(CYOXWindow* parent, const char* name, int x, int y, int w, int h,
                  YOXRenderColor fill, bool frame) {
    CYOXWindow* win = CYOXWindow::Create();
    win->SetName(name);
    if (parent) parent->AddChild(win, true);
    win->SetPos({x, y});
    win->SetWidth(w);
    win->SetHeight(h);
    auto r = std::make_unique<CRenderObject_Rectangle>();
    r->SetName("bg");
    r->IsFill = 1;
    r->FillColor = fill;
    r->IsDrawFrame = frame ? 1 : 0;
    r->LeftColor = r->TopColor = r->RightColor = r->BottomColor = {40, 40, 48, 255};
    win->AddRender(std::move(r));
    return win;
}

// The committed bytes depend on every name, position, size, colour and the order of these calls,
// so changing any of them fails the comparison until the file is rewritten.
TEST_F(SampleDesignTest, TheShippedSampleDesignIsThisTree) {
    CYOXWindow* root = Panel(nullptr, "Root", 0, 0, 480, 320, {236, 239, 244, 255}, true);
    CYOXWindow* title = Panel(root, "title", 0, 0, 480, 40, {59, 66, 82, 255}, false);
    Panel(title, "close", 444, 8, 24, 24, {191, 97, 106, 255}, true);
    CYOXWindow* side = Panel(root, "menu", 12, 52, 120, 256, {216, 222, 233, 255}, true);
    for (int i = 0; i < 4; ++i) {
        const char* names[] = {"play", "shop", "friends", "settings"};
        // The four menu entries sit 60 apart: the last, i = 3, starts at y = 190 and ends at 238,
        // inside the menu's height of 256.
        Panel(side, names[i], 10, 10 + i * 60, 100, 48, {94, 129, 172, 255}, true);
    }
    CYOXWindow* content = Panel(root, "content", 144, 52, 324, 256, {255, 255, 255, 255}, true);
    Panel(content, "banner", 12, 12, 300, 100, {163, 190, 140, 255}, true);
    Panel(content, "ok", 12, 196, 140, 48, {235, 203, 139, 255}, true);
    Panel(content, "cancel", 172, 196, 140, 48, {208, 135, 112, 255}, true);

    CYOXMessage msg;
    ASSERT_TRUE(root->SerialRecord(msg));
    const std::string bytes(reinterpret_cast<const char*>(msg.GetBuffer()), size_t(msg.GetSize()));
    const std::string path = std::string(YOX_SOURCE_DIR) + "/examples/sample.ui";
    // Any value of the variable, even an empty one, rewrites the file before it is read back, so
    // the comparison that follows then always passes.
    if (std::getenv("YOX_UPDATE_FIXTURES")) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(stored, bytes) << "rebuild with YOX_UPDATE_FIXTURES=1";
    root->Delete();
}

}  // namespace
