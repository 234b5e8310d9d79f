#include "services/YOXZipName.h"

#include <cctype>

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool HasDrive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

}  // namespace

std::optional<std::string> YOXZipExtractName(std::string_view stored) {
    if (stored.empty() || IsSeparator(stored.front()) || HasDrive(stored)) return std::nullopt;
    // A NUL byte would end the path early when it reaches the file system: "a.txt\0x"
    // would write a.txt, and the clean-up after a failed write would remove it.
    if (stored.find('\0') != std::string_view::npos) return std::nullopt;
    std::string out;
    size_t at = 0;
    while (at < stored.size()) {
        size_t end = at;
        while (end < stored.size() && !IsSeparator(stored[end]))
            ++end;
        const std::string_view part = stored.substr(at, end - at);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out.append(part);
        }
        at = end + 1;
    }
    if (out.empty()) return std::nullopt;
    if (IsSeparator(stored.back())) out += '/';
    return out;
}

std::optional<std::string> YOXZipStoreName(std::string_view name) {
    if (HasDrive(name)) name.remove_prefix(2);
    while (!name.empty() && IsSeparator(name.front()))
        name.remove_prefix(1);
    return YOXZipExtractName(name);
}
