/*
 * Pure string functions over path text that treat "/" and "\" as one separator; none touches the
 * disk, and only those returning std::string allocate. BaseName is the shared step: DirName is
 * defined as what it leaves over. IsAbsolutePath guards SafeRelativePath, which then rebuilds the
 * name one component at a time.
 */
#include "services/YOXPath.h"

#include <algorithm>

namespace yox {
namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool HasPathSep(std::string_view path) {
    return std::any_of(path.begin(), path.end(), IsPathSep);
}

std::string_view BaseName(std::string_view path) {
    // Scans backwards so the last separator wins: "a/b\c" gives "c", and a name ending in a
    // separator gives "".
    for (size_t i = path.size(); i > 0; --i) {
        if (IsPathSep(path[i - 1])) return path.substr(i);
    }
    return path;
}

std::string_view DirName(std::string_view path) {
    // The prefix left after cutting off BaseName keeps its separator: "a/b" gives "a/".
    return path.substr(0, path.size() - BaseName(path).size());
}

std::string ToSlashes(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string WithTrailingSlash(std::string_view path) {
    if (path.empty()) return "./";
    std::string out(path);
    if (!IsPathSep(out.back())) out += '/';
    return out;
}

bool StartsWithPath(std::string_view path, std::string_view prefix) {
    if (prefix.size() > path.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = path[i];
        char b = prefix[i];
        // Separators match in either spelling, but letters compare with case, unlike EqualsNoCase.
        if (a == b || (IsPathSep(a) && IsPathSep(b))) continue;
        return false;
    }
    return true;
}

bool IsAbsolutePath(std::string_view path) {
    if (path.empty()) return false;
    if (IsPathSep(path[0])) return true;
    size_t end = 0;
    while (end < path.size() && !IsPathSep(path[end]))
        ++end;
    // Only a colon before the first separator counts: "C:x" and "ab:c/d" are absolute, "a/b:c" is
    // not.
    return path.substr(0, end).find(':') != std::string_view::npos;
}

std::optional<std::string> SafeRelativePath(std::string_view name) {
    if (name.empty() || IsAbsolutePath(name)) return std::nullopt;
    std::string out;
    size_t i = 0;
    // The <= lets the text after the last separator be visited too; a trailing separator yields an
    // empty last part, which is skipped.
    while (i <= name.size()) {
        size_t end = i;
        while (end < name.size() && !IsPathSep(name[end]))
            ++end;
        std::string_view part = name.substr(i, end - i);
        // Any ".." part refuses the whole name, even "a/../b", rather than resolving it.
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        i = end + 1;
    }
    // Names made only of separators and "." parts, such as "./", reduce to nothing and are
    // refused.
    if (out.empty()) return std::nullopt;
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

}  // namespace yox
