// "TweenLogic": stored form, properties, every easing against its equation frame by frame,
// repeats with reverse, delay, millisecond timing, reset and the final value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "render/CRenderObject_TweenLogic.h"
#include "render/logic_test_helpers.h"

namespace {

using TweenTest = LogicTest;

// Easing equations written out from their definitions, in single precision.
float Expected(int type, int mode, float t, float b, float c, float d) {
    const float pi = 3.14159265f;
    // t is the elapsed time, b the start, c the change and d the duration. f is the fraction done,
    // g is f - 1, and u is t measured in half-durations, used to split the in-out variants at u =
    // 1.
    const float f = t / d, g = f - 1, u = t / (d / 2);
    std::function<float(float, float, float, float)> out;
    // Mode 0 is ease-in, 1 is ease-out, and any other value is in-out. The type numbers follow the
    // kNames order used by the test below.
    switch (type) {
        case 0:
            return c * f + b;
        case 1:
            if (mode == 0) return c - c * std::cos(f * pi / 2) + b;
            if (mode == 1) return c * std::sin(f * pi / 2) + b;
            return b - c / 2 * (std::cos(pi * t / d) - 1);
        case 4:
            if (mode == 0) return c * f * f + b;
            if (mode == 1) return b - c * f * (f - 2);
            if (u < 1) return c / 2 * u * u + b;
            return b - c / 2 * ((u - 1) * ((u - 1) - 2) - 1);
        case 7:
            if (mode == 0) return c * f * f * f + b;
            if (mode == 1) return c * (g * g * g + 1) + b;
            if (u < 1) return c / 2 * u * u * u + b;
            return c / 2 * (std::pow(u - 2, 3.0f) + 2) + b;
        case 3:
            if (mode == 0) return c * std::pow(f, 4.0f) + b;
            if (mode == 1) return b - c * (std::pow(g, 4.0f) - 1);
            if (u < 1) return c / 2 * std::pow(u, 4.0f) + b;
            return b - c / 2 * (std::pow(u - 2, 4.0f) - 2);
        case 2:
            if (mode == 0) return c * std::pow(f, 5.0f) + b;
            if (mode == 1) return c * (std::pow(g, 5.0f) + 1) + b;
            if (u < 1) return c / 2 * std::pow(u, 5.0f) + b;
            return c / 2 * (std::pow(u - 2, 5.0f) + 2) + b;
        case 5:
            if (mode == 0) return t == 0 ? b : c * std::pow(2.0f, 10 * g) + b;
            if (mode == 1) return t == d ? b + c : c * (1 - std::pow(2.0f, -10 * f)) + b;
            if (t == 0) return b;
            if (t == d) return b + c;
            if (u < 1) return c / 2 * std::pow(2.0f, 10 * (u - 1)) + b;
            return c / 2 * (2 - std::pow(2.0f, -10 * (u - 1))) + b;
        case 8:
            if (mode == 0) return b - c * (std::sqrt(1 - f * f) - 1);
            if (mode == 1) return c * std::sqrt(1 - g * g) + b;
            if (u < 1) return b - c / 2 * (std::sqrt(1 - u * u) - 1);
            return c / 2 * (std::sqrt(1 - (u - 2) * (u - 2)) + 1) + b;
        case 6: {
            if (t == 0) return b;
            if (mode == 0) {
                if (f == 1) return b + c;
                // p is the sine period, set to 0.3 of the duration, and s is a quarter of it, so
                // the oscillation starts at a phase offset of s.
                const float p = 0.3f * d, s = p / 4;
                return b - c * std::pow(2.0f, 10 * g) * std::sin((d * g - s) * 2 * pi / p);
            }
            if (mode == 1) {
                if (f == 1) return b + c;
                const float p = 0.3f * d, s = p / 4;
                return c + c * std::pow(2.0f, -10 * f) * std::sin((d * f - s) * 2 * pi / p) + b;
            }
            if (u == 2) return b + c;
            const float h = u - 1, p = 0.45f * d, s = p / 4;
            const float w = std::sin((d * h - s) * 2 * pi / p);
            if (u < 1) return b - c / 2 * std::pow(2.0f, 10 * h) * w;
            return c + c / 2 * std::pow(2.0f, -10 * h) * w + b;
        }
        case 9: {
            auto bounceOut = [](float t2, float b2, float c2, float d2) {
                const float x = t2 / d2;
                if (x < 0.36363637f) return c2 * 7.5625f * x * x + b2;
                if (x < 0.72727275f) {
                    const float e = x - 0.54545456f;
                    return c2 * (7.5625f * e * e + 0.75f) + b2;
                }
                if (x < 0.9090909f) {
                    const float e = x - 0.8181818f;
                    return c2 * (7.5625f * e * e + 0.9375f) + b2;
                }
                const float e = x - 0.95454544f;
                return c2 * (7.5625f * e * e + 0.984375f) + b2;
            };
            auto bounceIn = [&](float t2, float b2, float c2, float d2) {
                // Ease-in bounce mirrors ease-out in time: the change left over when running the
                // out curve backwards from d.
                return c2 - bounceOut(d2 - t2, 0, c2, d2) + b2;
            };
            if (mode == 0) return bounceIn(t, b, c, d);
            if (mode == 1) return bounceOut(t, b, c, d);
            if (t < d / 2) return bounceIn(2 * t, 0, c, d) / 2 + b;
            return bounceOut(2 * t - d, 0, c, d) / 2 + c / 2 + b;
        }
        case 10:
            if (mode == 0) return c * f * f * (2.70158f * f - 1.70158f) + b;
            if (mode == 1) return c * (g * g * (2.70158f * g + 1.70158f) + 1) + b;
            if (u < 1) return c / 2 * u * u * (3.5949094f * u - 2.5949094f) + b;
            return c / 2 * ((u - 2) * (u - 2) * (3.5949094f * (u - 2) + 2.5949094f) + 2) + b;
    }
    // An unknown type gives NAN, so every comparison against it fails.
    return NAN;
}

// The window takes ownership, and the returned pointer stays usable while the window lives.
// InitTime is counted in frames unless InitUseMilliSeconds is set.
CRenderObject_TweenLogic* AddTween(CYOXWindow* w, int type, int mode, float duration) {
    auto t = std::make_unique<CRenderObject_TweenLogic>();
    CRenderObject_TweenLogic* p = t.get();
    p->TriggerEvent = "Go";
    p->EraseType = static_cast<int16_t>(type);
    p->EraseFunc = static_cast<int16_t>(mode);
    p->InitTime = duration;
    w->AddRender(std::move(t));
    return p;
}

void Trigger(CYOXWindow* w, const char* name = "Go") {
    CYOXMessage m;
    w->ProcMessage(name, m, w);
}

TEST_F(TweenTest, EveryEasingMovesTheWindowAlongItsEquation) {
    const char* kNames[] = {"LINEAR",  "SINE",  "QUINT", "QUART",  "QUAD", "EXPO",
                            "ELASTIC", "CUBIC", "CIRC",  "BOUNCE", "BACK"};
    // Each of the 33 type and mode pairs runs on a fresh window that is deleted afterwards. This
    // keeps earlier tweens from touching the next case.
    for (int type = 0; type < 11; ++type) {
        for (int mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(std::string(kNames[type]) + " mode " + std::to_string(mode));
            CYOXWindow* w = Child(root, "panel", 100, 40, 50, 20);
            CRenderObject_TweenLogic* t = AddTween(w, type, mode, 20);
            // Slot 0 moves the window (whole pixels), slot 1 drives a float attribute.
            t->Property[0].IsValid = 1;
            t->Property[0].attribute = "CYOXWindow:Hot:HotPosX";
            t->Property[0].finalValue = 200;
            t->Property[1].IsValid = 1;
            t->Property[1].attribute = "CYOXWindow:Scale:fScaleY";
            t->Property[1].initialValue = 10;
            t->Property[1].finalValue = 110;
            const int x0 = std::atoi(Attr(w, "CYOXWindow:Hot:HotPosX").c_str());
            Trigger(w);
            for (int frame = 0; frame < 20; ++frame) {
                Frame();
                // The first frame after the trigger shows time 0, so frame k is compared with the
                // equation at t = k. Slot 0 runs from 0 to 200 on top of the starting x.
                const float want = Expected(type, mode, static_cast<float>(frame), 0, 200, 20);
                const int x = std::atoi(Attr(w, "CYOXWindow:Hot:HotPosX").c_str());
                // The window position is in whole pixels, so up to one pixel of rounding is
                // allowed.
                EXPECT_NEAR(x, x0 + want, 1.01) << "frame " << frame;
                // Slot 1 runs from its initial value 10 to its final value 110, so b is 10 and c
                // is 100.
                const float wantF = Expected(type, mode, static_cast<float>(frame), 10, 100, 20);
                // fScaleY starts at 1: the slot adds its values to the value it found.
                EXPECT_NEAR(std::atof(Attr(w, "CYOXWindow:Scale:fScaleY").c_str()), 1 + wantF,
                            1e-3 * (1 + std::fabs(wantF)))
                    << "frame " << frame;
            }
            // The 21st update ends the run exactly on the final values, then resets them.
            t->Property[0].NotReset = 1;
            t->Property[1].NotReset = 1;
            Frame();
            EXPECT_FALSE(t->IsRunning());
            EXPECT_EQ(std::atoi(Attr(w, "CYOXWindow:Hot:HotPosX").c_str()), x0 + 200);
            // The final fScaleY is the value found (1) plus the final value (110), which is 111.
            EXPECT_NEAR(std::atof(Attr(w, "CYOXWindow:Scale:fScaleY").c_str()), 111.0, 1e-4);
            w->Delete();
            // Deleted windows are only removed on the flush, so this clears them out before the
            // next case.
            ctx->FlushDeletedWindows();
        }
    }
}

// A linear tween over 10 frames on a window attribute: 0, 10, ..., 90 on the steps, 100 at
// the end, then back to the value it had before; messages in order; the active bit back.
TEST_F(TweenTest, LinearStepsEndOnTheFinalValueAndReset) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    Observe(w);
    CRenderObject_TweenLogic* t = AddTween(w, 0, 1, 10);
    t->Property[2].IsValid = 1;
    t->Property[2].attribute = "CYOXWindow:Attribute:addData";
    t->Property[2].finalValue = 100;
    SetAttr(w, "CYOXWindow:Attribute:addData", "7");
    // The tween sets the active bit while it runs and clears it again after the last update.
    EXPECT_FALSE(w->IsBitSet(STATUS_IsActive));
    Trigger(w);
    EXPECT_TRUE(w->IsBitSet(STATUS_IsActive));
    std::vector<std::string> values;
    for (int i = 0; i < 11; ++i) {
        Frame();
        values.push_back(Attr(w, "CYOXWindow:Attribute:addData"));
    }
    const std::vector<std::string> want = {"7",  "17", "27", "37", "47", "57",
                                           "67", "77", "87", "97", "7"};
    EXPECT_EQ(values, want);
    EXPECT_FALSE(w->IsBitSet(STATUS_IsActive));
    EXPECT_FALSE(t->IsRunning());
    const auto names = Names({"OnTweenBegin", "OnTweeOne", "OnTweenEnd"});
    EXPECT_EQ(names, (std::vector<std::string>{"w:OnTweenBegin", "w:OnTweeOne", "w:OnTweenEnd"}));
    // OnTweenStep is sent once for each of the 11 updates, including the one that ends the run.
    EXPECT_EQ(Names({"OnTweenStep"}).size(), 11u);
    // The end value was applied once before the reset (seen through the change notice).
    w->SetBit(STATUS_BeCareOfAttribute);
    seen.clear();
    Trigger(w);
    for (int i = 0; i < 11; ++i)
        Frame();
    ASSERT_GE(seen.size(), 1u);
    std::vector<std::string> changes;
    for (const SeenMessage& m : seen)
        if (m.name == "OnVariableChange") {
            CYOXMessage msg;
            msg.LoadBytes(m.bytes.data(), static_cast<int>(m.bytes.size()));
            // The loaded message is switched to read mode so that the two SerialCString calls take
            // the name and then the value from the bytes.
            msg.setMode(SM_READ);
            char name[256] = {}, value[256] = {};
            msg.SerialCString(name, 256);
            msg.SerialCString(value, 256);
            changes.push_back(value);
        }
    // There are twelve writes: ten steps (7 to 97), the end value 107, and then the reset to 7.
    ASSERT_EQ(changes.size(), 12u);
    EXPECT_EQ(changes[10], "107.000000");
    EXPECT_EQ(changes[11], "7.000000");
}

TEST_F(TweenTest, RepeatWithReverseRunsForwardAndBackThenEnds) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    Observe(w);
    CRenderObject_TweenLogic* t = AddTween(w, 0, 1, 4);
    t->InitRepeat = 1;
    t->InitReverse = 1;
    t->Property[0].IsValid = 1;
    t->Property[0].NotReset = 1;
    t->Property[0].attribute = "CYOXWindow:Attribute:addData";
    t->Property[0].finalValue = 40;
    SetAttr(w, "CYOXWindow:Attribute:addData", "0");
    Trigger(w);
    std::vector<std::string> values;
    // The loop stops as soon as the run ends. The limit of 12 bounds a run that never stops.
    for (int i = 0; i < 12 && t->IsRunning(); ++i) {
        Frame();
        values.push_back(Attr(w, "CYOXWindow:Attribute:addData"));
    }
    // Forward 0..30, the end at 40 (also the first step of the way back), back 30..10, the
    // end at 0.
    const std::vector<std::string> want = {"0", "10", "20", "30", "40", "30", "20", "10", "0"};
    EXPECT_EQ(values, want);
    // OnTweeOne is sent once per pass, and OnTweenEnd only after the last pass.
    EXPECT_EQ(Names({"OnTweeOne", "OnTweenEnd"}),
              (std::vector<std::string>{"w:OnTweeOne", "w:OnTweeOne", "w:OnTweenEnd"}));
}

TEST_F(TweenTest, RepeatWithoutReverseRestartsFromTheInitialValue) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    CRenderObject_TweenLogic* t = AddTween(w, 0, 1, 2);
    t->InitRepeat = 2;
    t->Property[0].IsValid = 1;
    t->Property[0].NotReset = 1;
    t->Property[0].attribute = "CYOXWindow:Attribute:addData";
    t->Property[0].finalValue = 10;
    SetAttr(w, "CYOXWindow:Attribute:addData", "0");
    Trigger(w);
    std::string values;
    for (int i = 0; i < 12 && t->IsRunning(); ++i) {
        Frame();
        values += Attr(w, "CYOXWindow:Attribute:addData") + " ";
    }
    // InitRepeat 2 gives three passes of two frames each. Only the last pass ends on 10; the
    // earlier ones restart from the initial value 0 instead of showing 10.
    EXPECT_EQ(values, "0 5 0 5 0 5 10 ");
}

TEST_F(TweenTest, DelayAndMillisecondTiming) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    CRenderObject_TweenLogic* t = AddTween(w, 0, 1, 100);
    t->InitUseMilliSeconds = 1;
    t->InitDelay = 50;
    t->Property[0].IsValid = 1;
    t->Property[0].NotReset = 1;
    t->Property[0].attribute = "CYOXWindow:Attribute:addData";
    t->Property[0].finalValue = 100;
    SetAttr(w, "CYOXWindow:Attribute:addData", "0");
    Trigger(w);
    std::string values;
    // 40 ms frames: the delay passes once elapsed exceeds 50 (second frame), then the value
    // follows elapsed time 0, 40, 80, and the run of 100 ms ends on the final value.
    for (int i = 0; i < 10 && t->IsRunning(); ++i) {
        // Each Frame call advances the tween by 40 ms of elapsed time.
        Frame(40);
        values += Attr(w, "CYOXWindow:Attribute:addData") + " ";
    }
    EXPECT_EQ(values, "0 0 0 40 80 100 ");
}

TEST_F(TweenTest, RenderObjectAttributeAndMissingTargets) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    auto other = std::make_unique<CRenderObject_TweenLogic>();
    other->SetName("target");
    CRenderObject_TweenLogic* target = other.get();
    w->AddRender(std::move(other));
    CRenderObject_TweenLogic* t = AddTween(w, 0, 1, 2);
    t->Property[0].IsValid = 1;
    t->Property[0].NotReset = 1;
    // A slot can target another render object of the same window by name. Here it writes that
    // object's own Tween:InitDelay.
    t->Property[0].render = "target";
    t->Property[0].attribute = "Tween:InitDelay";
    t->Property[0].finalValue = 8;
    t->Property[1].IsValid = 1;  // no such attribute: ignored
    t->Property[1].attribute = "CYOXWindow:NoSuch";
    t->Property[3].IsValid = 1;  // no such render object
    t->Property[3].render = "missing";
    t->Property[3].attribute = "Tween:InitDelay";
    Trigger(w);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_FLOAT_EQ(target->InitDelay, 8.0f);
    // Failed lookups leave attr_ref at -1, and those slots are skipped without stopping the run,
    // which still ends after its two frames.
    EXPECT_EQ(t->Property[1].attr_ref, -1);
    EXPECT_EQ(t->Property[3].attr_ref, -1);
    EXPECT_FALSE(t->IsRunning());
}

TEST_F(TweenTest, StoredFormByteByByteAndTheEasingModeKept) {
    CRenderObject_TweenLogic t;
    t.EraseType = 9;
    t.EraseFunc = eEraseInOut;
    t.InitUseMilliSeconds = 1;
    t.InitDelay = 2.5f;
    t.InitRepeat = 3;
    t.InitReverse = 1;
    t.Property[1].IsValid = 1;
    t.Property[1].render = "pic";
    t.Property[1].attribute = "a:b";
    t.Property[1].orgValue = 1;
    t.Property[1].finalValue = 2;
    t.Property[1].initialValue = 3;
    t.Property[1].offsetValue = 4;
    t.Property[1].scaleValue = 5;
    t.Property[1].NotReset = 1;
    t.TriggerEvent = "OnGo";
    t.InitTime = 12;

    Bytes want;
    // The head is EraseType (uint16), InitUseMilliSeconds, InitDelay (float), InitRepeat and
    // InitReverse. EraseFunc is not stored here.
    want.u16(9).i32(1);
    F32(want, 2.5f).i32(3).i32(1);
    auto slot = [](const CRenderObject_TweenLogic::Slot& s, bool first, int16_t mode) {
        Bytes b;
        b.i32(s.IsValid).str(s.render.view()).str(s.attribute.view());
        for (float f : {s.orgValue, s.finalValue, s.initialValue, s.offsetValue, s.scaleValue})
            F32(b, f);
        b.i32(s.NotReset);
        // The easing mode travels as a trailing uint16 of slot 0 only. Each slot is wrapped as a
        // nested block, so the loader can tell whether the block has it.
        if (first) b.u16(static_cast<uint16_t>(mode));
        return b;
    };
    for (int i = 0; i < 4; ++i)
        want.nested(slot(t.Property[i], i == 0, eEraseInOut));
    want.str("OnGo");
    F32(want, 12);
    EXPECT_EQ(Stored(t), want.vec());

    CRenderObject_TweenLogic back;
    CYOXMessage r = Reader(want);
    back.Serial(r);
    EXPECT_EQ(Stored(back), want.vec());
    EXPECT_EQ(back.EraseFunc, eEraseInOut);
    EXPECT_EQ(back.Property[1].attribute.str(), "a:b");
    // attr_ref is not stored, so it loads as -1 and the attribute is looked up again.
    EXPECT_EQ(back.Property[1].attr_ref, -1);

    // A record whose first slot ends after NotReset loads with EraseOut.
    Bytes old;
    // The same record with slot 0 ending at NotReset. fromOld was set to EraseIn first, so loading
    // EraseOut shows that the loader sets the mode rather than keeping the current one.
    old.u16(9).i32(1);
    F32(old, 2.5f).i32(3).i32(1);
    for (int i = 0; i < 4; ++i) {
        Bytes s = slot(t.Property[i], false, 0);
        old.nested(s);
    }
    old.str("OnGo");
    F32(old, 12);
    CRenderObject_TweenLogic fromOld;
    fromOld.EraseFunc = eEraseIn;
    CYOXMessage r2 = Reader(old);
    fromOld.Serial(r2);
    EXPECT_EQ(fromOld.EraseFunc, eEraseOut);
    EXPECT_FLOAT_EQ(fromOld.InitTime, 12);
    EXPECT_EQ(fromOld.Property[1].render.str(), "pic");
}

TEST_F(TweenTest, PropertiesByPathAndDefaults) {
    CRenderObject_TweenLogic t;
    EXPECT_EQ(t.IsRender(), 0);
    // The defaults are EraseType 5, EraseFunc 1, InitTime 30, repeat -1 (exposed under the path
    // "Tween:repeat") and scaleValue 1.
    EXPECT_EQ(Attr(&t, "Tween:EraseType"), "5");
    EXPECT_EQ(Attr(&t, "Tween:EraseFunc"), "1");
    EXPECT_EQ(Attr(&t, "Tween:InitTime").substr(0, 4), "30.0");
    EXPECT_EQ(Attr(&t, "Tween:repeat"), "-1");
    EXPECT_EQ(Attr(&t, "Tween:Property3:scaleValue"), "1.00000");
    EXPECT_EQ(Attr(&t, "Tween:Base:IsVisible"), "true");
    SetAttr(&t, "Tween:Property2:attribute", "x");
    t.Property[2].attr_ref = 4;
    SetAttr(&t, "Tween:Property2:render", "y");
    // Changing a slot's render name clears its cached attribute index, so the stale value 4
    // becomes -1 and the attribute text is kept.
    EXPECT_EQ(t.Property[2].attr_ref, -1);
    EXPECT_EQ(t.Property[2].attribute.str(), "x");
}

}  // namespace
