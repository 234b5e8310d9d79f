#pragma once
// CPackageToolModel: what the package tool window edits, without a GUI toolkit: the
// package's entries grouped by file extension, and the commands load, save, syn, add,
// delete, extract and extract all.
//
// Entries come from the package last loaded (their bytes are read from it) or from files
// added since (read from the chosen file). Saving writes a new package: every entry under
// the package's folder followed by its file name; a file of that name beside the target
// replaces the bytes of a loaded entry. Lua sources are stored compiled (the engine's own
// Lua, in memory: the files on disk are only read). The previous target is kept as
// "<target>_bk". After a save the model shows the package as written.
//
// Saving and extracting all run on a worker thread: start them, poll GetProgress, Cancel
// if wanted, and Finish on the calling thread to collect the result. While a job runs the
// entries cannot be changed (those calls return false).

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "services/CYOXPackage.h"

class CYOXContext;

class CPackageToolModel {
public:
    struct Group {
        std::string ext;                   // ".png", "" for names without one
        std::vector<std::string> entries;  // entry names in the order they were added
    };
    struct JobResult {
        bool ok = true;
        bool cancelled = false;
        std::string message;                // what went wrong, or a summary
        std::vector<std::string> warnings;  // files stored uncompiled, entries skipped
        size_t written = 0;                 // entries saved or extracted
        size_t compiled = 0;                // Lua entries stored compiled
    };

    CPackageToolModel();
    ~CPackageToolModel();
    CPackageToolModel(const CPackageToolModel&) = delete;
    CPackageToolModel& operator=(const CPackageToolModel&) = delete;

    // The extension group of a name: the text from the last "." of its file name on
    // (compared without case), "" when the file name has no ".".
    static std::string ExtensionOf(std::string_view name);

    // ---- The groups and entries.
    const std::vector<Group>& GetGroups() const { return m_groups; }
    // Index of the group whose text equals ext without case, or -1.
    int FindGroup(std::string_view ext) const;
    size_t GetEntryCount() const { return m_package.GetEntries().size(); }
    bool HasEntry(std::string_view name) const { return m_package.HasEntry(name); }
    // The package last loaded ("" before any).
    const std::string& GetPath() const { return m_strPath; }

    // ---- Commands.
    // "load YOX": replaces the content by the package's entries. False with a reason
    // (the content is then empty).
    bool Load(const std::string& path, std::string* error = nullptr);
    // "add file": adds the file under its file name; false when an entry of that name is
    // already there (or a job runs).
    bool AddFile(const std::string& path);
    // "delete file": removes the entry of that name; false for a group text, an unknown
    // name or while a job runs.
    bool RemoveEntry(std::string_view name);
    // "extract file": writes the entry's bytes to target. False with a reason.
    bool ExtractEntry(std::string_view name, const std::string& target,
                      std::string* error = nullptr) const;
    // "syn": sends "OnSynPackage" with the package path's bytes (no length, no NUL) to the
    // windows booked on the context's window manager. Returns the number of listeners.
    int Syn(CYOXContext& context) const;

    // ---- Long commands on a worker thread; false when a job runs already.
    // "save YOX" to target.
    bool StartSave(const std::string& target);
    // "extract all file": every entry, groups in order, into folder under its file name.
    bool StartExtractAll(const std::string& folder);
    bool IsRunning() const { return m_worker.joinable(); }
    // True once the worker has finished (Finish then returns at once).
    bool IsDone() const { return m_bDone.load(); }
    // Steps done and step count of the running job.
    void GetProgress(size_t& done, size_t& total) const {
        done = m_nDone.load();
        total = m_nTotal.load();
    }
    void Cancel() { m_bCancel = true; }
    // Called on the worker thread at every step (done, total), before the step's check
    // for Cancel; for watching a job step by step (tests).
    void SetProgressObserver(std::function<void(size_t, size_t)> observer) {
        m_observer = std::move(observer);
    }
    // Waits for the worker, applies the result (a saved package is loaded) and returns it.
    JobResult Finish();

    // Synchronous forms (tests, command line): start and finish.
    JobResult Save(const std::string& target);
    JobResult ExtractAll(const std::string& folder);

private:
    void AddToGroups(const std::string& name);
    bool Progress(size_t done, size_t total);
    void RunSave(std::string target);
    void RunExtractAll(const std::string& folder,
                       const std::vector<std::pair<std::string, size_t>>& items);
    bool Begin();

    CYOXPackage m_package;  // the entries; the stream of the package last loaded
    std::vector<Group> m_groups;
    std::string m_strPath;

    std::thread m_worker;
    std::atomic<size_t> m_nDone{0}, m_nTotal{0};
    std::atomic<bool> m_bCancel{false}, m_bDone{false};
    std::function<void(size_t, size_t)> m_observer;
    JobResult m_result;          // written by the worker, read after join
    std::string m_strSavedPath;  // the package to load when a save succeeded
};
