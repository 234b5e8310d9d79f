/*
 * Resolves names case-insensitively on a case-sensitive disk. A path is split into components, and
 * ResolveFrom walks them depth-first, trying the exact name and then each case variant listed in
 * the folder, and backtracks until one full path exists. Writing reuses that walk for the longest
 * existing prefix and appends the rest unchanged. OpenDiskStream chooses between the two by the
 * first letter of the mode.
 */
#include "services/YOXDiskPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "services/YOXPath.h"

namespace yox {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    size_t i = 0;
    // The <= bound lets the last component after the final separator be emitted, and empty runs
    // are dropped, so "a//b/" gives {"a", "b"}.
    while (i <= path.size()) {
        size_t end = i;
        while (end < path.size() && !IsPathSep(path[end]))
            ++end;
        if (end > i) parts.emplace_back(path.substr(i, end - i));
        i = end + 1;
    }
    return parts;
}

// Names in dir that equal part: the exact name first (when it exists), then the
// others that differ only in ASCII case, in listing order.
std::vector<std::string> Candidates(const std::string& dir, const std::string& part) {
    std::vector<std::string> found;
    // dir is empty or ends in "/", so dir + part is the path to test. "." and ".." are kept as
    // written and never matched by case.
    if (part == "." || part == ".." || Exists(dir + part)) found.push_back(part);
    if (part == "." || part == "..") return found;
    // An empty dir is the first level of a relative path, so the current folder is listed.
    std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.empty() ? "." : dir.c_str()),
                                               ::closedir);
    if (!handle) return found;
    while (dirent* entry = ::readdir(handle.get())) {
        std::string_view name = entry->d_name;
        if (name != part && EqualsNoCase(name, part)) found.emplace_back(name);
    }
    return found;
}

// Resolves parts[index...] below dir, trying every spelling of each component until
// one path exists in full.
bool ResolveFrom(const std::string& dir, const std::vector<std::string>& parts, size_t index,
                 std::string& out) {
    if (index == parts.size()) {
        // Drops the "/" that each step appends, so "/Data/a.txt/" becomes "/Data/a.txt".
        out = dir.empty() ? "." : dir.substr(0, dir.size() - 1);
        return true;
    }
    for (const std::string& name : Candidates(dir, parts[index])) {
        // If one spelling of this component leads nowhere deeper, the next spelling is tried, so
        // the work grows with the number of case variants at each level.
        if (ResolveFrom(dir + name + "/", parts, index + 1, out)) return true;
    }
    return false;
}

std::string Root(std::string_view path) {
    return !path.empty() && IsPathSep(path[0]) ? "/" : "";
}

}  // namespace

std::optional<std::string> FindDiskPath(std::string_view path) {
    if (path.empty()) return std::nullopt;
    std::string plain = ToSlashes(path);
    if (Exists(plain)) return plain;
    std::vector<std::string> parts = SplitComponents(plain);
    if (parts.empty()) return std::nullopt;
    std::string out;
    // Root is "/" for an absolute path and "" for a relative one.
    if (!ResolveFrom(Root(plain), parts, 0, out)) return std::nullopt;
    return out;
}

std::string ResolveDiskPathForWrite(std::string_view path) {
    std::string plain = ToSlashes(path);
    if (plain.empty() || Exists(plain)) return plain;
    // The longest leading part that exists (in any spelling), then the rest as given.
    std::vector<std::string> parts = SplitComponents(plain);
    // The longest prefix is tried first. For "Out/new/f.txt" where only "out" exists, keep 3 and
    // keep 2 fail, and keep 1 gives "out/new/f.txt".
    for (size_t keep = parts.size(); keep > 0; --keep) {
        std::vector<std::string> head(parts.begin(), parts.begin() + static_cast<long>(keep));
        std::string out;
        if (!ResolveFrom(Root(plain), head, 0, out)) continue;
        for (size_t i = keep; i < parts.size(); ++i)
            out += "/" + parts[i];
        return out;
    }
    // No leading part exists in any spelling, so the name is used as given.
    return plain;
}

std::FILE* OpenDiskStream(std::string_view path, std::string_view mode) {
    if (path.empty() || mode.empty()) return nullptr;
    std::string modeText(mode);
    if (mode[0] == 'r') {
        auto found = FindDiskPath(path);
        if (!found) return nullptr;
        struct stat st;
        // Folders open with fopen on Linux but are not files.
        if (::stat(found->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return nullptr;
        return std::fopen(found->c_str(), modeText.c_str());
    }
    std::string target = ResolveDiskPathForWrite(path);
    return std::fopen(target.c_str(), modeText.c_str());
}

// Folders and other non-regular entries report -1, just like missing ones.
int64_t DiskFileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

}  // namespace yox
