/*
 * Checks what a freshly built render starts with and how a message hook that deletes its owner
 * window cuts delivery short when the message is sent straight to the render.
 */
#include <gtest/gtest.h>

#include "common/CYOXMessage.h"
#include "services/YOXCoreCfg.h"
#include "window_test_helpers.h"

namespace {

using RenderBaseTest = WindowTest;

TEST_F(RenderBaseTest, SharedFieldDefaults) {
    RecordingRender r("r", nullptr);
    EXPECT_EQ(r.GetOwner(), nullptr);
    EXPECT_EQ(r.IsVisible, 1);
    EXPECT_EQ(r.nLayer, 0);
    EXPECT_EQ(r.State, -1);
    EXPECT_EQ(r.SubState, -1);
    EXPECT_EQ(r.nBlendMode, 0);
    EXPECT_EQ(r.IsRender(), 1);
    // With an all-zero layout rect, the input rect {10, 20, 30, 40} is expected to come back as
    // (10, 10, 30, 30).
    EXPECT_EQ(r.LayoutRect.GetRect({10, 20, 30, 40}), YOXRect(10, 10, 30, 30)) << "all zero";
    YOXCoreCfg* cfg = r.GetCfg();
    ASSERT_NE(cfg, nullptr);
    // Repeated calls must hand back the same config object.
    EXPECT_EQ(cfg, r.GetCfg());
}

TEST_F(RenderBaseTest, DirectDeliveryStopsWhenTheOwnerIsDeleted) {
    // A class hook that deletes the window: the handler table is not consulted.
    struct Killer : public RecordingRender {
        explicit Killer(EventLog* log) : RecordingRender("k", log) {
            // The hook deletes the window passed to it, which here is the render's owner.
            SetMessageHook([](IRender*, const char*, CYOXWindow* w, CYOXMessage&, CYOXWindow*) {
                w->Delete();
            });
            RegisterHandler("OnPing", [](IRender*, const char*, CYOXWindow*, CYOXMessage&,
                                         CYOXWindow*) { ADD_FAILURE() << "handler after delete"; });
        }
    };
    CYOXWindow* w = NewWindow("w");
    auto k = std::make_unique<Killer>(&log);
    Killer* raw = k.get();
    w->AddRender(std::move(k));
    CYOXMessage msg;
    // The message goes to the render directly, not through the window, so only the render's own
    // check after the hook stops the handler.
    raw->ProcMessage(w, "OnPing", msg, nullptr);
    EXPECT_TRUE(w->IsDeleted());
    // The owner link is kept after deletion, and the window object can still be queried.
    EXPECT_EQ(raw->GetOwner(), w);
}

}  // namespace
