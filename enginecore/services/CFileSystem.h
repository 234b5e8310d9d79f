#pragma once
// CFileSystem: the engine's file system. Finds names under the resource root, its
// standard sub-folders, the search paths and, last, anywhere in the tree under the
// root; or inside the current package. Keeps the record of the files used and logs
// the bare names it cannot find to "file_no_exist.txt" in the program folder (in the write
// path when the program folder cannot be written, as in a read-only installation).

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/IFileSystem.h"
#include "services/YOXFileTrace.h"

class CYOXPackage;
class CYOXPackageState;

class CFileSystem final : public IFileSystem {
public:
    // Sub-folders of the root searched for bare names, in order.
    static constexpr const char* kRootSubdirs[] = {"sound",   "font",     "cfg", "png",
                                                   "png.set", "particle", "ui",  "lua"};

    // state: the current-package record held by the engine context (an own one when
    // null). appDir: the program folder (the running executable's folder when empty).
    explicit CFileSystem(CYOXPackageState* state = nullptr, std::string appDir = {});
    ~CFileSystem() override;
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    YOXFilePtr Open(std::string_view path, std::string_view mode) override;
    YOXFilePtr OpenResource(std::string_view path, bool allowDisk) override;
    YOXFilePtr CreateMemoryFile(void* data, int64_t size, bool ownsData, bool fixedSize) override;
    void Close(YOXFilePtr& file) override { file.reset(); }
    CYOXPackage* GetPackage(std::string_view name) override;

    // Root, write path and working folder together ("/" added when missing); the
    // excluded paths are rebuilt from the excluded names.
    void SetRoot(std::string_view path);
    const std::string& GetRoot() const { return m_root; }
    const std::string& GetWritePath() const { return m_writePath; }
    const std::string& GetWorkDir() const { return m_workDir; }
    const std::string& GetAppDir() const { return m_appDir; }

    void AddSearchPath(std::string_view path);
    const std::vector<std::string>& GetSearchPaths() const { return m_searchPaths; }
    // Replaces the whole list (hosts save and restore it around a task).
    void SetSearchPaths(std::vector<std::string> paths) { m_searchPaths = std::move(paths); }
    void AddExcludedDir(std::string_view name);
    const std::vector<std::string>& GetExcludedPaths() const { return m_excludedPaths; }

    // Size of what OpenResource(path, true) finds (viaResources) or of path opened
    // directly; -1 when nothing opens.
    int64_t GetFileSize(std::string_view path, bool viaResources);
    // Copies a package entry to write path + subdir + "/" + name, once per name; an
    // existing target of the same size is kept. Names that would leave the write path
    // are refused. Returns whether the target holds the entry.
    bool ExtractToWritePath(std::string_view name, std::string_view subdir);
    // Copies every used file into destDir (never outside it); returns the count.
    int ExportUsedFiles(std::string_view destDir);

    std::string SetCurrentPackage(std::string_view name);
    const std::string& GetCurrentPackage() const;
    // Full names of the used files, in first-use order, one per base name.
    const std::vector<std::string>& GetUsedFiles() const { return m_usedList; }
    std::string GetMissingLogPath() const;

    void SetTrace(YOXTraceFn trace) { m_trace = std::move(trace); }
    // Whether names that are not found go to the missing-file log (on by default). Tools
    // that probe many made-up names turn it off, so the log does not grow without end.
    void SetLogMissing(bool on) { m_logMissing = on; }

private:
    void Trace(std::string_view text) const;
    void RecordUsed(std::string_view path);
    bool IsExcluded(std::string_view path, std::string_view mode) const;
    YOXFilePtr TryCandidate(const std::string& path, std::string_view mode) const;
    YOXFilePtr SearchTree(std::string_view name, std::string_view mode, bool noCase) const;
    void LogMissing(std::string_view name) const;
    void RebuildExcludedPaths();

    std::unique_ptr<CYOXPackageState> m_ownState;
    CYOXPackageState* m_state;
    std::string m_appDir;
    std::string m_root;
    std::string m_writePath;
    std::string m_workDir;
    std::vector<std::string> m_searchPaths;
    std::vector<std::string> m_excludedNames;
    std::vector<std::string> m_excludedPaths;
    std::set<std::string> m_usedNames;
    std::vector<std::string> m_usedList;
    std::map<std::string, bool> m_extracted;
    std::vector<std::pair<std::string, std::unique_ptr<CYOXPackage>>> m_packages;
    YOXTraceFn m_trace;
    bool m_logMissing = true;
};
