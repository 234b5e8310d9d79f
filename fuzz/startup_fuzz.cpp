// Start-up file: arbitrary bytes go through the table and the copy of section "Game".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/CYOXStartupCfg.h"
#include "services/LoadStartupCfg.h"
#include "services/YOXCoreCfg.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CYOXStartupCfg table;
    table.Parse(text);

    static const char* const keys[] = {"iconv",      "homedir",  "Debug",     "landscape",
                                       "notcaption", "DPI",      "WinDPI",    "width",
                                       "height",     "language", "AutoScale", "Packet"};
    for (const char* key : keys) {
        const std::string& v = table.Get("Game", key);
        // Values never hold a line end, nor blanks or tabs at their edges.
        Check(v.find_first_of("\r\n") == std::string::npos);
        Check(v.empty() ||
              (v.front() != ' ' && v.front() != '\t' && v.back() != ' ' && v.back() != '\t'));
        Check(table.Has(key) == !v.empty());
    }

    YOXCoreCfg cfg;
    ApplyStartupCfg(table, cfg);
    Check(cfg.Ref("locale") >= 0 && cfg.Ref("IsDebuging") >= 0 && cfg.Ref("nDPI") >= 0);
    Check(*cfg.GetCString("locale") != '\0');
    Check(*cfg.GetCString("language") != '\0');
    Check((cfg.Ref("nScreenWidth") >= 0) == table.Has("width"));
    return 0;
}
