// Loads arbitrary bytes as a UI file (one window record), as a window list and as a window
// dictionary, and writes whatever loaded back out.
#include <cstdint>
#include <vector>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowDic.h"
#include "window/YOXDesignFile.h"

namespace {

CYOXContext& FuzzContext() {
    static CYOXContext* context = [] {
        CYOXContext* c = CYOXContext::Create();
        CYOXContext::SetCurrent(c);
        return c;
    }();
    return *context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    CYOXContext& ctx = FuzzContext();
    CYOXMessage input;
    input.LoadBytes(data, static_cast<int>(size));

    // A UI file.
    if (CYOXWindow* w = ctx.CreateWindow()) {
        w->SerialRecord(input);
        CYOXMessage out;
        w->SerialRecord(out);
        out.setMode(SM_READ);
        if (CYOXWindow* again = ctx.CreateWindow()) {
            again->SerialRecord(out);
            again->Delete();
        }
        w->Delete();
    }

    // A window list.
    input.setMode(SM_READ);
    std::vector<CYOXWindow*> list;
    yox::ReadWindowList(input, ctx, list);
    CYOXMessage listOut;
    yox::WriteWindowList(listOut, list);
    yox::DeleteWindows(list);

    // A dictionary.
    input.setMode(SM_READ);
    {
        CYOXWindowDic dic(ctx);
        if (dic.LoadFrom(input, "fuzz.cls")) dic.CloneClass("");
    }
    ctx.FlushDeletedWindows();
    return 0;
}
