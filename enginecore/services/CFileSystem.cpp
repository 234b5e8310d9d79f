/*
 * CFileSystem resolves names to disk files or package entries. Open accepts a path with a
 * separator only if it is not excluded. A bare name is tried at the root, then under kRootSubdirs,
 * then by a depth-first search of the tree, first by exact name and then ignoring case.
 * OpenResource first tries the disk root and the search paths, then the current package, then
 * Open. Every requested name is recorded for ExportUsedFiles. Folders named in m_excludedNames,
 * "bin" and "package" by default, are skipped under the root except when the mode is "wb".
 */
#include "services/CFileSystem.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "services/CDiskFile.h"
#include "services/CYOXMemoryFile.h"
#include "services/CYOXPackage.h"
#include "services/CYOXPackageFile.h"
#include "services/CYOXPackageState.h"
#include "services/YOXDataDir.h"
#include "services/YOXDiskPath.h"
#include "services/YOXFileCopy.h"
#include "services/YOXPath.h"

namespace {

// Longest path tried while searching.
constexpr size_t kMaxSearchPath = PATH_MAX - 1;

// dev and ino identify the actual folder, so SearchTree can enter each one once even when links
// reach it by several names.
struct DirItem {
    std::string name;
    bool isDir;
    dev_t dev;
    ino_t ino;
};

// The entries of dir (symbolic links followed), sorted by name.
std::vector<DirItem> ListDir(const std::string& dir) {
    std::vector<DirItem> items;
    DIR* handle = ::opendir(dir.c_str());
    // A folder that cannot be opened gives an empty list rather than an error.
    if (!handle) return items;
    while (dirent* entry = ::readdir(handle)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        // The name is appended directly, so dir must already end in a slash; SearchTree passes the
        // root and each sub-folder that way.
        std::string path = dir + std::string(name);
        // stat follows links. Broken links and entries removed since readdir are dropped here.
        if (::stat(path.c_str(), &st) != 0) continue;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
        items.push_back({std::string(name), S_ISDIR(st.st_mode), st.st_dev, st.st_ino});
    }
    ::closedir(handle);
    // readdir order is unspecified; sorting by name makes the search, and so which of two
    // same-named files wins, repeatable.
    std::sort(items.begin(), items.end(),
              [](const DirItem& a, const DirItem& b) { return a.name < b.name; });
    return items;
}

}  // namespace

CFileSystem::CFileSystem(CYOXPackageState* state, std::string appDir)
    : m_state(state), m_trace(yox::DefaultFileTrace) {
    // Without a shared package state, the file system creates and owns its own state.
    if (!m_state) {
        m_ownState = std::make_unique<CYOXPackageState>();
        m_state = m_ownState.get();
    }
    // An empty appDir falls back to the program's folder.
    m_appDir = appDir.empty() ? yox::ProgramDir() : yox::WithTrailingSlash(appDir);
    m_excludedNames = {"bin", "package"};
    // SetRoot must follow the default names, because it turns them into root-based paths.
    SetRoot(m_appDir);
}

CFileSystem::~CFileSystem() = default;

void CFileSystem::Trace(std::string_view text) const {
    if (m_trace) m_trace(text);
}

void CFileSystem::SetRoot(std::string_view path) {
    // The root is normalised to forward slashes with a trailing slash. The write path and the
    // working folder are reset to it.
    m_root = yox::WithTrailingSlash(yox::ToSlashes(path));
    m_writePath = m_root;
    m_workDir = m_root;
    // Excluded paths are built from the root, so every root change rebuilds them.
    RebuildExcludedPaths();
}

void CFileSystem::RebuildExcludedPaths() {
    m_excludedPaths.clear();
    for (const std::string& name : m_excludedNames) {
        std::string path = m_root + name + "/";
        // Duplicates are skipped.
        if (std::find(m_excludedPaths.begin(), m_excludedPaths.end(), path) ==
            m_excludedPaths.end()) {
            m_excludedPaths.push_back(std::move(path));
        }
    }
}

void CFileSystem::AddSearchPath(std::string_view path) {
    // The slash is added before the duplicate check, so "a" and "a/" count as one search path.
    std::string entry = yox::WithTrailingSlash(path);
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), entry) == m_searchPaths.end()) {
        m_searchPaths.push_back(std::move(entry));
    }
}

void CFileSystem::AddExcludedDir(std::string_view name) {
    // The name is kept for later roots, and its path is added at once for the current root.
    if (std::find(m_excludedNames.begin(), m_excludedNames.end(), name) == m_excludedNames.end()) {
        m_excludedNames.emplace_back(name);
    }
    std::string path = m_root + std::string(name) + "/";
    if (std::find(m_excludedPaths.begin(), m_excludedPaths.end(), path) == m_excludedPaths.end()) {
        m_excludedPaths.push_back(std::move(path));
    }
}

std::string CFileSystem::SetCurrentPackage(std::string_view name) {
    return m_state->SetCurrent(name);
}

const std::string& CFileSystem::GetCurrentPackage() const {
    return m_state->GetCurrent();
}

void CFileSystem::RecordUsed(std::string_view path) {
    std::string_view base = yox::BaseName(path);
    // A path with an empty base name is not recorded.
    if (base.empty()) return;
    // The list is deduplicated by base name. For example, "ui/a.png" followed by "a.png" keeps
    // only "ui/a.png".
    if (m_usedNames.emplace(base).second) m_usedList.emplace_back(path);
}

bool CFileSystem::IsExcluded(std::string_view path, std::string_view mode) const {
    // Writing with "wb" may create files inside excluded folders; every other mode, including
    // "rb", is checked.
    if (mode == "wb") return false;
    return std::any_of(
        m_excludedPaths.begin(), m_excludedPaths.end(),
        [&](const std::string& prefix) { return yox::StartsWithPath(path, prefix); });
}

YOXFilePtr CFileSystem::TryCandidate(const std::string& path, std::string_view mode) const {
    // A candidate that is too long or excluded is refused without touching the disk.
    if (path.size() > kMaxSearchPath || IsExcluded(path, mode)) return nullptr;
    return CDiskFile::Open(path, mode);
}

YOXFilePtr CFileSystem::SearchTree(std::string_view name, std::string_view mode,
                                   bool noCase) const {
    // Depth first: the files of a folder before its sub-folders. Each folder is
    // entered once, so linked folders cannot make a loop.
    std::set<std::pair<dev_t, ino_t>> visited;
    struct stat st;
    if (::stat(m_root.c_str(), &st) != 0) return nullptr;
    // The root is marked as visited, so a link back to it is not searched again.
    visited.emplace(st.st_dev, st.st_ino);

    // The generic lambda receives itself as self, so it can recurse.
    auto search = [&](auto& self, const std::string& dir) -> YOXFilePtr {
        std::vector<DirItem> items = ListDir(dir);
        for (const DirItem& item : items) {
            if (item.isDir) continue;
            bool match = noCase ? yox::EqualsNoCase(item.name, name) : item.name == name;
            if (!match) continue;
            // A match that fails to open does not end the search; the next candidate is tried.
            if (YOXFilePtr file = TryCandidate(dir + item.name, mode)) return file;
        }
        for (const DirItem& item : items) {
            if (!item.isDir) continue;
            std::string sub = dir + item.name + "/";
            if (sub.size() > kMaxSearchPath || IsExcluded(sub, mode)) continue;
            // A folder already visited by dev and inode is skipped, which covers loops through
            // links.
            if (!visited.emplace(item.dev, item.ino).second) continue;
            if (YOXFilePtr file = self(self, sub)) return file;
        }
        return nullptr;
    };
    return search(search, m_root);
}

std::string CFileSystem::GetMissingLogPath() const {
    constexpr char kName[] = "file_no_exist.txt";
    // The log goes to the program folder when that folder is writable or there is no write path;
    // otherwise it goes to the write path.
    if (m_writePath.empty() || ::access(m_appDir.c_str(), W_OK) == 0) return m_appDir + kName;
    return m_writePath + kName;
}

void CFileSystem::LogMissing(std::string_view name) const {
    if (!m_logMissing) return;
    std::FILE* log = std::fopen(GetMissingLogPath().c_str(), "a+");
    if (!log) return;
    // Each missing name is appended on a line of its own.
    std::fputc('\n', log);
    std::fwrite(name.data(), 1, name.size(), log);
    std::fclose(log);
}

YOXFilePtr CFileSystem::Open(std::string_view path, std::string_view mode) {
    // The name is recorded before any check, so names that fail to open still appear in the used
    // list.
    RecordUsed(path);
    if (path.empty() || mode.empty()) return nullptr;
    // A path with a separator is opened as given, not relative to the root.
    if (yox::HasPathSep(path)) {
        if (IsExcluded(path, mode)) return nullptr;
        return CDiskFile::Open(path, mode);
    }
    if (YOXFilePtr file = TryCandidate(m_root + std::string(path), mode)) return file;
    // The trace fires only after the plain root attempt misses.
    Trace(path);
    for (const char* subdir : kRootSubdirs) {
        if (YOXFilePtr file = TryCandidate(m_root + subdir + "/" + std::string(path), mode)) {
            return file;
        }
    }
    // The exact-name pass covers the whole tree before the case-insensitive pass. For example,
    // "Logo.png" deep in the tree beats "logo.png" at the root.
    if (YOXFilePtr file = SearchTree(path, mode, false)) return file;
    if (YOXFilePtr file = SearchTree(path, mode, true)) return file;
    LogMissing(path);
    return nullptr;
}

YOXFilePtr CFileSystem::OpenResource(std::string_view path, bool allowDisk) {
    if (path.empty()) return nullptr;
    const std::string current = GetCurrentPackage();
    // Package entries are looked up by base name only, so "ui/a.png" finds the entry "a.png".
    const std::string_view base = yox::BaseName(path);
    RecordUsed(path);
    // Disk copies come before the package only for bare names.
    if (allowDisk && !yox::HasPathSep(path)) {
        if (YOXFilePtr file = TryCandidate(m_root + std::string(path), "rb")) return file;
        for (const std::string& searchPath : m_searchPaths) {
            if (YOXFilePtr file = TryCandidate(searchPath + std::string(path), "rb")) return file;
        }
    }
    // GetPackage opens the current package on first use.
    if (YOXFilePtr entry = GetPackage(current)->OpenEntry(base)) return entry;
    // The fallback runs the full Open search, which may log the name as missing.
    return allowDisk ? Open(path, "rb") : nullptr;
}

YOXFilePtr CFileSystem::CreateMemoryFile(void* data, int64_t size, bool ownsData, bool fixedSize) {
    if (!data || size <= 0) return nullptr;
    return std::make_unique<CYOXMemoryFile>(data, size, ownsData, fixedSize);
}

CYOXPackage* CFileSystem::GetPackage(std::string_view name) {
    // Packages are cached by name, so each is opened once and reused afterwards.
    for (auto& [packageName, package] : m_packages) {
        if (packageName == name) return package.get();
    }
    auto package = std::make_unique<CYOXPackage>(m_root);
    package->SetTrace([this](std::string_view text) { Trace(text); });
    package->OpenPackage(std::string(name) + ".YOX");
    m_packages.emplace_back(std::string(name), std::move(package));
    return m_packages.back().second.get();
}

int64_t CFileSystem::GetFileSize(std::string_view path, bool viaResources) {
    // Without viaResources the path goes straight to disk; a file that is not found gives -1.
    YOXFilePtr file = viaResources ? OpenResource(path, true) : CDiskFile::Open(path, "rb");
    return file ? file->GetSize() : -1;
}

bool CFileSystem::ExtractToWritePath(std::string_view name, std::string_view subdir) {
    auto [it, first] = m_extracted.emplace(std::string(name), false);
    // The first outcome per name is remembered, so a name that failed once is not retried.
    if (!first) return it->second;
    auto relative = yox::SafeRelativePath(std::string(subdir) + "/" + std::string(name));
    // Both the subdir/name pair and the name alone must be accepted by SafeRelativePath before
    // anything is written.
    if (!relative || !yox::SafeRelativePath(name)) {
        Trace("refused to extract " + std::string(name) + ": the name leaves the write path");
        return false;
    }
    // allowDisk is false, so only entries of the current package are extracted.
    YOXFilePtr entry = OpenResource(name, false);
    if (!entry) return false;
    const std::string target = m_writePath + *relative;
    const int64_t size = entry->GetSize();
    const int64_t existing = yox::DiskFileSize(target);
    // An existing target of equal size, or an empty entry, counts as done. For example, entry 1200
    // bytes and target 1200 bytes returns true, while a 900-byte target is copied again.
    if (existing >= 0 && (size == 0 || existing == size)) return it->second = true;
    std::string error;
    if (!yox::CopyFileTo(*entry, target, &error)) {
        Trace(error);
        return false;
    }
    return it->second = true;
}

int CFileSystem::ExportUsedFiles(std::string_view destDir) {
    const std::string dest = yox::WithTrailingSlash(destDir);
    // The loop runs over a copy, because Open records names into m_usedList while the loop runs.
    const std::vector<std::string> used = m_usedList;
    int count = 0;
    for (const std::string& name : used) {
        YOXFilePtr source = Open(name, "rb");
        if (!source) continue;
        // Files that share the root's first two characters (its drive) are flattened
        // to their base names; others keep their path below destDir.
        std::string_view base = yox::BaseName(name);
        // Root "C:/game/" and name "C:/game/ui/a.png" share "C:", so the file is flattened to
        // "a.png", while "ui/a.png" keeps its path.
        bool keepPath = name.compare(0, 2, m_root, 0, 2) != 0;
        auto relative = yox::SafeRelativePath(keepPath ? std::string_view(name) : base);
        // When the kept path is refused, the base name is tried; a name refused both ways is
        // skipped.
        if (!relative) relative = yox::SafeRelativePath(base);
        if (!relative) continue;
        std::string error;
        if (yox::CopyFileTo(*source, dest + *relative, &error)) {
            ++count;
        } else {
            Trace(error);
        }
    }
    // The count covers files copied successfully; failures are traced and not counted.
    return count;
}
