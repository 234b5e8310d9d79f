/*
 * Turns the start-up file into global store entries. LoadStartupCfg reads the file through the
 * file system into the table. ApplyStartupCfg then copies the "Game" keys into the store, each
 * with its default, whether or not the file was read.
 */
#include "services/LoadStartupCfg.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "services/CYOXStartupCfg.h"
#include "services/DebugTrace.h"
#include "services/IFileSystem.h"
#include "services/IYOXCoreCfg.h"
#include "services/YOXTextFile.h"

namespace {

// Leading decimal number (optional sign), like atoi; none when there are no digits.
std::optional<int> Decimal(const std::string& s) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    int v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // Out-of-range input saturates by sign: "99999999999" gives INT32_MAX, "-99999999999" gives
    // INT32_MIN.
    if (ec == std::errc::result_out_of_range) return (*first == '-') ? INT32_MIN : INT32_MAX;
    // No leading digits (an empty string, "abc", " 5") yields none, so the caller's default
    // applies.
    if (ec != std::errc()) return std::nullopt;
    return v;
}

}  // namespace

void ApplyStartupCfg(const CYOXStartupCfg& table, IYOXCoreCfg& cfg) {
    auto game = [&](const char* key) -> const std::string& { return table.Get("Game", key); };

    cfg.SetCString("locale", nullptr, table.Has("iconv") ? game("iconv").c_str() : "GB2312");
    if (table.Has("homedir")) cfg.SetCString("homedir", nullptr, game("homedir").c_str());
    // A missing Debug key turns debugging on; a present one is on only for exactly "true".
    cfg.SetBool("IsDebuging", nullptr, table.Has("Debug") ? game("Debug") == "true" : true);
    // Only the number 1 sets landscape: "1" and "+1" do, "2" or "yes" do not.
    cfg.SetBool("landscape", nullptr, Decimal(game("landscape")).value_or(0) == 1);
    cfg.SetBool("notcaption", nullptr, game("notcaption") == "true");
    // A DPI that is not a number counts as absent: nothing downstream wants 0.
    cfg.SetInt("nDPI", nullptr, Decimal(game("DPI")).value_or(163));
    cfg.SetInt("nWinDPI", nullptr, Decimal(game("WinDPI")).value_or(163));
    // Width and height are written as a pair once width is present, a value that is not a number
    // giving 0.
    if (table.Has("width")) {
        cfg.SetInt("nScreenWidth", nullptr, Decimal(game("width")).value_or(0));
        cfg.SetInt("nScreenHeight", nullptr, Decimal(game("height")).value_or(0));
    }
    // The pointer stays valid across both setters because the table is not changed here.
    const char* language = table.Has("language") ? game("language").c_str() : "zh";
    cfg.SetCString("language", nullptr, language);
    cfg.SetCString("DefaultLanguage", nullptr, language);
    cfg.SetBool("IsAutoScale", nullptr, game("AutoScale") == "true");
}

bool LoadStartupCfg(const char* path, IFileSystem& fs, CYOXStartupCfg& table, IYOXCoreCfg& cfg) {
    // Set before the file is read, so the locale already holds "GB2312" while reading.
    cfg.SetCString("locale", nullptr, "GB2312");
    // Paths shorter than 6 characters, such as "a.cfg", are replaced by "default.cfg".
    if (!path || std::strlen(path) < 6) path = "default.cfg";
    std::string text;
    const bool read = yox::ReadResourceText(fs, path, text);
    if (read) table.Parse(text);
    ApplyStartupCfg(table, cfg);
    // Reported after the copy, so the trace already knows "IsDebuging".
    if (!read) DebugTrace("can not load %s", path);
    return read;
}
