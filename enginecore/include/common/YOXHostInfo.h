#pragma once
// What the engine asks of its host platform: the user's language.

#include <functional>
#include <string>

// The host's current language as a lower-case code ("zh", "en", ...): the installed query
// when there is one, else the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that names a
// language; "en" when none does.
std::string YOXGetHostLanguage();

// Installs the query a host (or a test) answers the language with; empty restores the
// environment. Returns the previous query.
using YOXHostLanguageFn = std::function<std::string()>;
YOXHostLanguageFn YOXSetHostLanguageQuery(YOXHostLanguageFn query);
