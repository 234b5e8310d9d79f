#pragma once
// CYOXPackage: one package file (".YOX"): its directory, read on open and checked
// against the file's length, and the builder that writes a new package from a list
// of entry names.
//
// Name matching: a requested name matches an entry when the entry's name ends with
// it and either equals it or has "/" or "\" just before that ending (case-sensitive,
// separators not equated). The first matching entry in directory order wins. Lookups
// go through an index of base names, never a scan of the directory.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/IFileSystem.h"
#include "services/YOXFileTrace.h"

class CYOXPackageFile;
class CYOXPackageStream;

struct YOXPackageEntry {
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
    // Builder only: the file to read for this entry; empty means the file of the same
    // name beside the package being built.
    std::string source;
};

class CYOXPackage {
public:
    // Opens a source file for the builder.
    using SourceOpener = std::function<YOXFilePtr(const std::string& path)>;
    // Told while building: (steps done, step count). Every entry is two steps, sizing
    // and copying. Returning false stops the build, which fails and keeps the old file.
    using Progress = std::function<bool(size_t done, size_t total)>;

    // root: the folder that relative package paths are taken from ("" = current).
    explicit CYOXPackage(std::string root = {});
    ~CYOXPackage();
    CYOXPackage(CYOXPackage&&) noexcept;
    CYOXPackage& operator=(CYOXPackage&&) noexcept;
    CYOXPackage(const CYOXPackage&) = delete;
    CYOXPackage& operator=(const CYOXPackage&) = delete;

    void SetRoot(std::string root) { m_root = std::move(root); }
    void SetTrace(YOXTraceFn trace) { m_trace = std::move(trace); }
    void SetSourceOpener(SourceOpener opener) { m_opener = std::move(opener); }
    void SetProgress(Progress progress) { m_progress = std::move(progress); }

    // Drops the current directory and reads the package at path (relative paths are
    // taken from the root). A missing or damaged package gives false, no entries,
    // and the reason in GetLastError.
    bool OpenPackage(std::string_view path);
    // The same over bytes in memory; name is only remembered as the path.
    bool OpenPackageBytes(std::vector<uint8_t> bytes, std::string_view name);
    // Writes the entries to path (through a temporary file beside it): counter =
    // the counter last read + 1. Entries whose source does not open are dropped; a
    // source that cannot be read in full fails the build and keeps the old file.
    bool BuildPackage(std::string_view path);
    void ClosePackage();

    void AddEntry(std::string_view name);
    // An entry read from source when building; the name is stored as given.
    void AddEntry(std::string_view name, std::string_view source);
    // Removes the first entry that the name matches.
    bool RemoveEntry(std::string_view name);
    void ClearEntries();
    bool HasEntry(std::string_view name) const { return FindEntry(name) != nullptr; }
    const YOXPackageEntry* FindEntry(std::string_view name) const;
    // A file over the first matching entry, positioned at its start; null when there
    // is none or the package is not open.
    std::unique_ptr<CYOXPackageFile> OpenEntry(std::string_view name) const;
    // A file over the entry at that place in directory order.
    std::unique_ptr<CYOXPackageFile> OpenEntryAt(size_t index) const;

    bool IsOpen() const { return m_stream != nullptr; }
    const std::string& GetPath() const { return m_path; }
    uint16_t GetBuildCounter() const { return m_nBuildCounter; }
    const std::vector<YOXPackageEntry>& GetEntries() const { return m_entries; }
    const std::string& GetLastError() const { return m_lastError; }

private:
    bool ReadDirectory();
    bool Fail(std::string text, bool trace);
    void RebuildIndex() const;
    std::string ResolvePath(std::string_view path) const;

    std::string m_root;
    std::string m_path;
    std::shared_ptr<const CYOXPackageStream> m_stream;
    uint16_t m_nBuildCounter = 0;
    std::vector<YOXPackageEntry> m_entries;
    // Base name -> entry indices in directory order; rebuilt after changes.
    mutable std::unordered_map<std::string, std::vector<uint32_t>> m_index;
    mutable bool m_bIndexDirty = false;
    YOXTraceFn m_trace;
    SourceOpener m_opener;
    Progress m_progress;
    std::string m_lastError;
};
