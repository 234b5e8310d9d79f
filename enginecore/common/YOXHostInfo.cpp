/*
 * Reports the host's language as a lowercase code. An installed query function takes precedence.
 * Otherwise the locale environment variables are tried in order, with en as the final fallback.
 */
#include "common/YOXHostInfo.h"

#include <cstdlib>
#include <string_view>

namespace {

YOXHostLanguageFn& Query() {
    static YOXHostLanguageFn query;
    return query;
}

// "zh_CN.UTF-8" -> "zh"; "de:en" -> "de"; "" for values that name no language.
std::string LanguageOf(std::string_view value) {
    value = value.substr(0, value.find(':'));
    const size_t end = value.find_first_of("_.@-");
    std::string code(value.substr(0, end));
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The C and POSIX locales name no language, so they give an empty result and the next variable
    // is tried.
    if (code.empty() || code == "c" || code == "posix") return {};
    for (char c : code)
        if (c < 'a' || c > 'z') return {};
    return code;
}

}  // namespace

std::string YOXGetHostLanguage() {
    if (Query()) {
        // The query is copied before the call, so a query that installs a replacement while it
        // runs keeps its own object alive.
        const YOXHostLanguageFn query = Query();
        return query();
    }
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value) continue;
        std::string code = LanguageOf(value);
        if (!code.empty()) return code;
    }
    return "en";
}

YOXHostLanguageFn YOXSetHostLanguageQuery(YOXHostLanguageFn query) {
    YOXHostLanguageFn previous = std::move(Query());
    Query() = std::move(query);
    return previous;
}
