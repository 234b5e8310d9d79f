// Loads arbitrary bytes as the stored fields of a logic component (first byte: which class,
// second: the archive version), writes what loaded back out and loads that again.
#include <cstdint>
#include <memory>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/YOXPropertyTypes.h"
#include "render/CYOXRenderRegistry.h"
#include "render/IRender.h"

namespace {

constexpr const char* kClasses[] = {"TimerLogic",  "MoveLogic",  "TopmostLogic",  "TweenLogic",
                                    "ResizeLogic", "ArrayLogic", "DraggingLogic", "SliderLogic",
                                    "EventLogic",  "MiniLogic",  "BridgeMessage"};
constexpr size_t kClassCount = sizeof(kClasses) / sizeof(kClasses[0]);

void FuzzContext() {
    static CYOXContext* context = [] {
        CYOXContext* c = CYOXContext::Create();
        CYOXContext::SetCurrent(c);
        return c;
    }();
    (void)context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    FuzzContext();
    std::unique_ptr<IRender> ro = CYOXRenderRegistry::Get().Create(kClasses[data[0] % kClassCount]);
    if (!ro) return 0;
    CYOXMessage input;
    input.LoadBytes(data + 2, static_cast<int>(size - 2));
    input.SetArchiveVersion(data[1]);
    input.setMode(SM_READ);
    ro->Serial(input);
    CYOXMessage out;
    out.SetArchiveVersion(data[1]);
    ro->Serial(out);
    out.setMode(SM_READ);
    std::unique_ptr<IRender> again = CYOXRenderRegistry::Get().Create(ro->GetID());
    if (again) again->Serial(out);
    // The attribute table must describe whatever loaded.
    for (int i = 0; ro->GetAttributeType(i) != PT_NONE; ++i)
        ro->GetAttribute(i);
    return 0;
}
