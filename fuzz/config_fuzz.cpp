// Configuration text: arbitrary bytes are read into a store, which must save and read
// back to the same entries.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/YOXCfgText.h"
#include "services/YOXCoreCfg.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    if (std::isinf(a) || std::isinf(b)) return a == b;
    // Six decimals are written: allow that rounding plus one step of the float.
    return std::fabs(a - b) <= 1.0e-6f + std::fabs(a) * 2.5e-7f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    YOXCoreCfg cfg;
    cfg.LoadText(text);

    const std::string saved = cfg.SaveText();
    YOXCoreCfg back;
    back.LoadText(saved);
    Check(back.Count() <= cfg.Count());
    for (int i = 0; i < back.Count(); ++i) {
        const YOXCfgEntry& b = *back.EntryAt(i);
        const YOXCfgEntry* a = cfg.EntryAt(cfg.Ref(b.name.c_str()));
        Check(a != nullptr && a->name == b.name && a->type == b.type);
        switch (a->type) {
            case eCfgInt:
                Check(a->value.i == b.value.i);
                break;
            case eCfgBool:
                Check(a->value.b == b.value.b);
                break;
            case eCfgString:
                Check(a->text == b.text);
                break;
            case eCfgFloat:
                Check(SameFloat(a->value.f, b.value.f));
                break;
            default:
                Check(false);  // reading makes no other types
        }
    }
    // An entry may only be missing when its written line would be too long.
    for (int i = 0; i < cfg.Count(); ++i) {
        const YOXCfgEntry& a = *cfg.EntryAt(i);
        if (back.Ref(a.name.c_str()) < 0)
            Check(a.name.size() + 2 * a.text.size() + 50 > kCfgMaxLine);
    }

    // The typed accessors on whatever was read, through cached indices.
    int ref = -1;
    cfg.GetInt("a", &ref, "b", 1);
    cfg.GetCString("s", &ref, nullptr, "x");
    cfg.SetFloat("f", &ref, 1.0f);
    cfg.Clear();
    Check(cfg.Count() == 0);
    return 0;
}
