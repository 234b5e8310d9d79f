// Numbers written to attributes without their text (tweens, counters): the number's text,
// and the same writes through the text and through the number giving the same values, the
// same notices and the same invalidations in the same order, for windows and render objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "common/CYOXMessage.h"
#include "property/CYOXEditHook.h"
#include "property/YOXAttrNumber.h"
#include "render/CRenderObject_TweenLogic.h"
#include "render/test_context.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Integers at the edges of every integer width, and real numbers with and without a
// fraction, just below integers (where six decimals round up), huge and not finite.
const std::vector<YOXAttrNumber>& Numbers() {
    static const std::vector<YOXAttrNumber> numbers = [] {
        std::vector<YOXAttrNumber> n;
        for (int64_t v : {int64_t{0}, int64_t{7}, int64_t{-1}, int64_t{127}, int64_t{128},
                          int64_t{255}, int64_t{256}, int64_t{-129}, int64_t{32767}, int64_t{65535},
                          int64_t{65536}, int64_t{2147483647}, int64_t{-2147483647} - 1,
                          int64_t{4294967295}, int64_t{4294967296}, int64_t{-5000000000},
                          std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()})
            n.push_back(YOXAttrNumber::Integer(v));
        for (double v : {0.0,
                         -0.0,
                         0.5,
                         -0.5,
                         1.25,
                         -1.75,
                         2.5,
                         12.0,
                         -40.0,
                         static_cast<double>(std::nextafter(2.0f, 0.0f)),   // six decimals: 2
                         static_cast<double>(std::nextafter(8.0f, 0.0f)),   // six decimals: 8
                         static_cast<double>(std::nextafter(16.0f, 0.0f)),  // stays below 16
                         0.9999996,
                         0.9999994,
                         -0.9999996,
                         0.999999,
                         1e-7,
                         -1e-7,
                         123.456,
                         499.99991,
                         -300.25,
                         3e9,
                         -3e9,
                         1e20,
                         -1e20,
                         4611686018427387904.0,
                         9223372036854775808.0,
                         1e300,
                         kNaN,
                         -kNaN,
                         kInf,
                         -kInf})
            n.push_back(YOXAttrNumber::Real(v));
        return n;
    }();
    return numbers;
}

TEST(AttrNumber, TextIsWhatPrintfWrites) {
    for (const YOXAttrNumber& n : Numbers()) {
        char expected[512];
        if (n.isReal)
            std::snprintf(expected, sizeof expected, "%f", n.real);
        else
            std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(n.integer));
        EXPECT_EQ(n.Text(), expected) << expected;
    }
}

TEST(AttrNumber, ShortcutsAgreeWithReadingTheText) {
    int shortcuts = 0;
    for (const YOXAttrNumber& n : Numbers()) {
        const std::string text = n.Text();
        int64_t i = 0;
        if (n.ToInteger(i)) {
            ++shortcuts;
            EXPECT_EQ(i, std::strtoll(text.c_str(), nullptr, 10)) << text;
        }
        double d = 0;
        if (n.ToDouble(d)) {
            const double read = std::strtod(text.c_str(), nullptr);
            EXPECT_EQ(std::memcmp(&d, &read, sizeof d), 0) << text;  // -0 stays -0
        }
    }
    EXPECT_GE(shortcuts, 30) << "most numbers skip the text";
    // Where six decimals carry into the next integer, the number goes through its text.
    int64_t i = 0;
    EXPECT_FALSE(YOXAttrNumber::Real(0.9999996).ToInteger(i));
    EXPECT_FALSE(YOXAttrNumber::Real(kNaN).ToInteger(i));
    EXPECT_FALSE(YOXAttrNumber::Real(1e20).ToInteger(i));
    double d = 0;
    EXPECT_FALSE(YOXAttrNumber::Real(0.5).ToDouble(d));
}

// Two twin windows, each with a tween object; one receives every write as text, the other
// as a number. Both have "BeCareOfAttribute" set and remote debugging is on, so every write
// is announced twice.
class AttributeNumberTest : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        root = NewWindow("root");
        root->NormalAligned({0, 800, 0, 600});
        ctx->GetWindowMgr().SetRoot(root);
        debugger = NewWindow("debugger");
        Observe(debugger);
        ctx->GetWindowMgr().BookMessage(debugger, "OnSetAttribute");
        ctx->GetCfg().SetBool("IsRemoteDebug", nullptr, true);
    }
    CYOXWindow* Twin() {
        CYOXWindow* w = NewWindow("twin");
        root->AddChild(w);
        w->NormalAligned({100, 160, 50, 90});
        w->SetBit(STATUS_BeCareOfAttribute);
        w->AddRender(std::make_unique<CRenderObject_TweenLogic>());
        Observe(w);
        return w;
    }

    struct Write {
        bool onRender;  // the tween object rather than the window
        const char* path;
    };

    // Everything observable after a write: the messages seen (name, bytes, whether the
    // sender is the written window), the invalidated rectangles, every attribute text of
    // the window and of its tween.
    std::vector<std::string> Transcript(CYOXWindow* w) {
        std::vector<std::string> out;
        for (const SeenMessage& m : seen) {
            std::string line = m.window + ":" + m.name + (m.sender == w ? " self" : " other");
            for (uint8_t b : m.bytes)
                line += " " + std::to_string(b);
            out.push_back(line);
        }
        for (const YOXRect& r : invalidated)
            out.push_back("invalidate " + std::to_string(r.left) + "," + std::to_string(r.right) +
                          "," + std::to_string(r.top) + "," + std::to_string(r.bottom));
        seen.clear();
        invalidated.clear();
        for (int i = 0; i < 101; ++i)
            out.push_back(std::to_string(i) + "=" + w->GetAttribute(i));
        IRender* ro = w->GetRenderByIndex(0);
        const int items = ro->GetAttributeTable()->GetCount();
        for (int i = 0; i < items; ++i)
            out.push_back("r" + std::to_string(i) + "=" + ro->GetAttribute(i));
        return out;
    }

    void Apply(CYOXWindow* w, const Write& write, const YOXAttrNumber& n, bool asNumber) {
        // Windows and render objects offer the same attribute operations.
        auto apply = [&](auto& target) {
            const int index = target.GetAttributeNameRef(write.path);
            ASSERT_GE(index, 0) << write.path;
            if (asNumber)
                target.SetAttributeNumber(index, n);
            else
                target.SetAttribute(index, n.Text().c_str());
        };
        if (write.onRender)
            apply(*w->GetRenderByIndex(0));
        else
            apply(*w);
    }

    CYOXWindow* root = nullptr;
    CYOXWindow* debugger = nullptr;
};

TEST_F(AttributeNumberTest, NumbersAndTheirTextsWriteTheSameAndNotifyTheSame) {
    const Write writes[] = {
        {false, "CYOXWindow:Attribute:addData"},         // uint32
        {false, "CYOXWindow:Attribute:nLayer"},          // int32
        {false, "CYOXWindow:Attribute:curState"},        // int8
        {false, "CYOXWindow:ClipOffset:left"},           // uint16
        {false, "CYOXWindow:Mask:red"},                  // uint8
        {false, "CYOXWindow:SIZE:nExtX"},                // int32 with a change callback
        {false, "CYOXWindow:Hot:HotPosX"},               // computed
        {false, "CYOXWindow:Hot:AbsHotPosY"},            // computed
        {false, "CYOXWindow:SIZE:Width"},                // computed
        {false, "CYOXWindow:Scale:fScaleX"},             // float with a change callback
        {false, "CYOXWindow:Attribute:name"},            // text only
        {false, "CYOXWindow:Status:IsCanFocus"},         // bit: "1" is true
        {true, "Tween:InitTime"},                        // float "%f"
        {true, "Tween:InitRepeat"},                      // int32
        {true, "Tween:EraseType"},                       // int16
        {true, "Tween:Property0:finalValue"},            // float "%0.5f"
        {true, "Tween:Property0:IsValid"},               // 32-bit boolean
        {true, "Tween:Base:State"},                      // computed without integer form
        {true, "Tween:TriggerEvent"},                    // text
        {false, "CYOXWindow:Status:BeCareOfAttribute"},  // last: switches the notices off
    };
    CYOXWindow* byText = Twin();
    CYOXWindow* byNumber = Twin();
    Transcript(byText);
    int step = 0;
    for (const Write& write : writes) {
        for (const YOXAttrNumber& n : Numbers()) {
            // Each write is followed by a reset to a middling value, so that every number
            // meets the same state whatever the previous one did.
            for (const YOXAttrNumber& value : {n, YOXAttrNumber::Integer(20)}) {
                Apply(byText, write, value, false);
                const std::vector<std::string> expected = Transcript(byText);
                Apply(byNumber, write, value, true);
                const std::vector<std::string> got = Transcript(byNumber);
                ASSERT_EQ(got, expected) << write.path << " <- " << value.Text();
                ++step;
            }
        }
    }
    EXPECT_EQ(step, static_cast<int>(std::size(writes) * Numbers().size() * 2));
}

TEST_F(AttributeNumberTest, NoticesCarryTheNumbersText) {
    CYOXWindow* w = Twin();
    const int layer = w->GetAttributeNameRef("CYOXWindow:Attribute:nLayer");
    seen.clear();
    w->SetAttributeNumber(layer, YOXAttrNumber::Real(-3.75));
    EXPECT_EQ(w->GetAttribute(layer), std::string("-3"));
    ASSERT_EQ(SeenNames(),
              (std::vector<std::string>{"twin:OnVariableChange", "debugger:OnSetAttribute"}));
    // A cstring as a message carries it: int32 length, then the characters.
    auto cstring = [](const std::string& text) {
        return Bytes().i32(static_cast<int32_t>(text.size())).raw(text.data(), text.size());
    };
    const std::string text = "-3.750000";
    EXPECT_EQ(seen[0].bytes,
              Bytes().append(cstring("CYOXWindow:Attribute:nLayer")).append(cstring(text)).vec());
    EXPECT_EQ(seen[1].bytes, Bytes().i32(-1).i32(layer).append(cstring(text)).vec());
}

// The flag read on every write follows every change of the store.
TEST(SlotFlag, FollowsTheStore) {
    auto cfg = YOXCoreCfg::CreateGlobal();
    auto check = [&](const char* step) {
        const bool slot = cfg->GetSlotBool(eRef_IsRemoteDebug, "IsRemoteDebug");
        EXPECT_EQ(slot, cfg->GetBool("IsRemoteDebug")) << step;
        return slot;
    };
    EXPECT_FALSE(check("created on first read"));
    cfg->SetBool("IsRemoteDebug", nullptr, true);
    EXPECT_TRUE(check("set"));
    cfg->SetInt("isremotedebug", nullptr, 0);  // names match without case; the type stays
    EXPECT_FALSE(check("cleared through an int"));
    cfg->SetBool("IsRemoteDebug", nullptr, true);
    cfg->Clear();
    EXPECT_FALSE(check("store cleared"));
    cfg->Clear();
    cfg->SetInt("IsRemoteDebug", nullptr, 1);  // an int entry is not a flag
    EXPECT_FALSE(check("int entry"));
    cfg->SetBool("Other", nullptr, true);
    *cfg->RefSlot(eRef_IsRemoteDebug) = 1;  // the slot now names another entry
    EXPECT_FALSE(check("slot moved"));
}

}  // namespace
