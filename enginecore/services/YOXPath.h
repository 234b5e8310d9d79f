#pragma once
// Path text helpers shared by the file system and the package code. Engine names use
// "/" and "\" alike; nothing here touches the disk.

#include <optional>
#include <string>
#include <string_view>

namespace yox {

inline bool IsPathSep(char c) {
    return c == '/' || c == '\\';
}
bool HasPathSep(std::string_view path);
// The text after the last separator (the whole text when there is none).
std::string_view BaseName(std::string_view path);
// The text up to and including the last separator ("" when there is none).
std::string_view DirName(std::string_view path);
// "\" becomes "/".
std::string ToSlashes(std::string_view path);
// path + "/" unless it already ends with a separator; "" becomes "./".
std::string WithTrailingSlash(std::string_view path);
// Whether path begins with prefix, where "/" and "\" compare equal and letters
// compare with case.
bool StartsWithPath(std::string_view path, std::string_view prefix);
// A leading separator, or a drive ("C:") in the first component.
bool IsAbsolutePath(std::string_view path);
// The name as a relative path with "/" separators and without empty or "."
// components; nothing when it is absolute, climbs with "..", or is empty.
std::optional<std::string> SafeRelativePath(std::string_view name);
// ASCII case-insensitive equality (bytes of other code pages compare exactly).
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace yox
