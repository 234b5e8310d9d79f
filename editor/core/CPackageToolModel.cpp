/*
 * Edits a package of files through a tree of entries grouped by extension, mirrored in the package
 * object. Load, AddFile and RemoveEntry are refused while a job runs. Saving and extracting
 * everything run on a worker thread: a Start call resets the shared result and counters through
 * Begin and spawns the worker. Finish joins the worker and takes the result, and Save and
 * ExtractAll do both in one call. The worker reports through Progress, which also carries the
 * cancel flag back to the running loop or builder. Syn broadcasts the package path to the engine's
 * listeners.
 */
#include "core/CPackageToolModel.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "script/YOXLuaCompile.h"
#include "services/CDiskFile.h"
#include "services/CYOXPackageFile.h"
#include "services/YOXFileCopy.h"
#include "services/YOXPath.h"
#include "window/CYOXWindowMgr.h"

namespace fs = std::filesystem;

namespace {

// A null error pointer means the caller does not want the reason.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

CPackageToolModel::CPackageToolModel() {
    // Reasons go back to the caller; nothing is written to the debug output.
    m_package.SetTrace([](std::string_view) {});
}

CPackageToolModel::~CPackageToolModel() {
    // The worker is joined before the thread object is destroyed, since destroying a joinable
    // std::thread terminates the program.
    if (IsRunning()) {
        Cancel();
        m_worker.join();
    }
}

// Only the base name is searched, so a dot in a folder name does not count. "a/b.tar.gz" gives
// ".gz" with its dot, and "README" gives "".
std::string CPackageToolModel::ExtensionOf(std::string_view name) {
    const std::string_view base = yox::BaseName(name);
    const size_t dot = base.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(base.substr(dot));
}

// Comparison ignores case, so ".PNG" and ".png" share one group, which is stored under the
// spelling seen first.
int CPackageToolModel::FindGroup(std::string_view ext) const {
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (yox::EqualsNoCase(m_groups[i].ext, ext)) return static_cast<int>(i);
    return -1;
}

void CPackageToolModel::AddToGroups(const std::string& name) {
    const std::string ext = ExtensionOf(name);
    int group = FindGroup(ext);
    // Groups are appended in the order their extension first appears, and entries keep their
    // insertion order within a group.
    if (group < 0) {
        m_groups.push_back({ext, {}});
        group = static_cast<int>(m_groups.size()) - 1;
    }
    m_groups[static_cast<size_t>(group)].entries.push_back(name);
}

bool CPackageToolModel::Load(const std::string& path, std::string* error) {
    if (IsRunning()) {
        SetError(error, "the package tool is busy");
        return false;
    }
    // The tree is cleared and the path set before opening. On failure the model shows an empty
    // package under the new path.
    m_groups.clear();
    m_strPath = path;
    if (!m_package.OpenPackage(path)) {
        SetError(error, m_package.GetLastError());
        m_package.ClearEntries();
        return false;
    }
    for (const YOXPackageEntry& entry : m_package.GetEntries())
        AddToGroups(entry.name);
    return true;
}

bool CPackageToolModel::AddFile(const std::string& path) {
    if (IsRunning()) return false;
    const std::string name(yox::BaseName(path));
    // Entries are keyed by base name, so two files named alike in different folders cannot both be
    // added.
    if (name.empty() || m_package.HasEntry(name)) return false;
    m_package.AddEntry(name, path);
    AddToGroups(name);
    return true;
}

bool CPackageToolModel::RemoveEntry(std::string_view name) {
    if (IsRunning() || name.empty()) return false;
    for (Group& group : m_groups) {
        auto it = std::find(group.entries.begin(), group.entries.end(), name);
        if (it == group.entries.end()) continue;
        // The package is changed before the tree, so the tree stays unchanged if the package
        // refuses. A group left empty is kept.
        if (!m_package.RemoveEntry(name)) return false;
        group.entries.erase(it);
        return true;
    }
    return false;
}

namespace {

// An entry's bytes: its source file when it was added, else its place in the package.
YOXFilePtr OpenEntryBytes(const CYOXPackage& package, size_t index) {
    const YOXPackageEntry& entry = package.GetEntries()[index];
    if (!entry.source.empty()) return CDiskFile::Open(entry.source, "rb");
    return package.OpenEntryAt(index);
}

}  // namespace

bool CPackageToolModel::ExtractEntry(std::string_view name, const std::string& target,
                                     std::string* error) const {
    const YOXPackageEntry* entry = m_package.FindEntry(name);
    // Only an entry whose name matches exactly is extracted.
    if (!entry || entry->name != name) {
        SetError(error, "no entry " + std::string(name));
        return false;
    }
    YOXFilePtr file =
        OpenEntryBytes(m_package, static_cast<size_t>(entry - m_package.GetEntries().data()));
    if (!file) {
        SetError(error, "cannot open the entry " + std::string(name));
        return false;
    }
    return yox::CopyFileTo(*file, target, error);
}

int CPackageToolModel::Syn(CYOXContext& context) const {
    // The context is made current for the broadcast. With no path loaded, the message is sent
    // empty.
    CYOXContextScope scope(&context);
    CYOXMessage msg;
    if (!m_strPath.empty()) msg.WriteRaw(m_strPath.data(), static_cast<int>(m_strPath.size()));
    CYOXWindowMgr& mgr = context.GetWindowMgr();
    // Listeners are counted before the message is processed, and that count is returned.
    const int listeners = mgr.GetBookings().CountListeners("OnSynPackage");
    mgr.ProcessMessage("OnSynPackage", msg, nullptr);
    return listeners;
}

// ---- Jobs.

bool CPackageToolModel::Begin() {
    if (IsRunning()) return false;
    // Clears what the last job left, including the saved path that Finish would reload.
    m_nDone = 0;
    m_nTotal = 0;
    m_bCancel = false;
    m_bDone = false;
    m_result = JobResult{};
    m_strSavedPath.clear();
    return true;
}

bool CPackageToolModel::Progress(size_t done, size_t total) {
    // Runs on the worker thread, so the observer is called there too. Returning false once cancel
    // is set is what stops the build or the extraction loop.
    m_nTotal = total;
    m_nDone = done;
    if (m_observer) m_observer(done, total);
    return !m_bCancel.load();
}

bool CPackageToolModel::StartSave(const std::string& target) {
    if (target.empty() || !Begin()) return false;
    // The target is copied into the worker, and m_bDone is set only after the job has written its
    // result.
    m_worker = std::thread([this, target] {
        RunSave(target);
        m_bDone = true;
    });
    return true;
}

bool CPackageToolModel::StartExtractAll(const std::string& folder) {
    if (folder.empty() || !Begin()) return false;
    // Tree order: groups in order, each group's entries in order. The entries are looked
    // up here, so the worker never touches the name index.
    std::vector<std::pair<std::string, size_t>> items;
    for (const Group& group : m_groups) {
        for (const std::string& name : group.entries) {
            const YOXPackageEntry* entry = m_package.FindEntry(name);
            const size_t index =
                entry ? static_cast<size_t>(entry - m_package.GetEntries().data()) : SIZE_MAX;
            items.emplace_back(name, index);
        }
    }
    // The precomputed items move into the worker, and SIZE_MAX marks a name FindEntry did not
    // find.
    m_worker = std::thread([this, folder, items = std::move(items)] {
        RunExtractAll(folder, items);
        m_bDone = true;
    });
    return true;
}

CPackageToolModel::JobResult CPackageToolModel::Finish() {
    // Blocks until the worker ends, then takes the result and leaves an empty one behind.
    if (m_worker.joinable()) m_worker.join();
    JobResult result = std::move(m_result);
    m_result = JobResult{};
    // After a successful save, the written file is loaded back so the tree shows the new package.
    // A failed read-back turns the result into a failure and keeps the save's other fields.
    if (result.ok && !m_strSavedPath.empty()) {
        std::string error;
        if (!Load(m_strSavedPath, &error)) {
            result.ok = false;
            result.message = "saved, but cannot read it back: " + error;
        }
    }
    m_strSavedPath.clear();
    return result;
}

CPackageToolModel::JobResult CPackageToolModel::Save(const std::string& target) {
    // A job that cannot start, because the target is empty or another job runs, fails without a
    // worker.
    if (!StartSave(target)) return {false, false, "cannot start saving", {}, 0, 0};
    return Finish();
}

CPackageToolModel::JobResult CPackageToolModel::ExtractAll(const std::string& folder) {
    if (!StartExtractAll(folder)) return {false, false, "cannot start extracting", {}, 0, 0};
    return Finish();
}

// Worker thread: reads the entry list and the package stream, which do not change while
// the job runs, and writes only m_result and the counters.
void CPackageToolModel::RunSave(std::string target) {
    JobResult& r = m_result;
    std::error_code ec;
    // An existing target is first copied to target + "_bk". A failed copy only adds a warning and
    // does not stop the save.
    if (fs::is_regular_file(target, ec)) {
        std::string error;
        auto old = CDiskFile::Open(target, "rb");
        if (!old || !yox::CopyFileTo(*old, target + "_bk", &error))
            r.warnings.push_back("no backup copy " + target + "_bk: " + error);
    }

    CYOXPackage builder;
    builder.SetTrace([](std::string_view) {});
    // The build counter continues from the package last loaded.
    if (!m_strPath.empty() && builder.OpenPackage(m_strPath)) builder.ClearEntries();
    const std::string folder(yox::DirName(target));
    // Loaded entries without a file beside the target keep their bytes from the package;
    // the builder asks for them under a name of their own ("<package>#<index>/<file>").
    std::map<std::string, size_t, std::less<>> packaged;
    const std::vector<YOXPackageEntry>& entries = m_package.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string base(yox::BaseName(entries[i].name));
        std::string source = entries[i].source;
        // A source is chosen in this order: the added file, then a file of the same base name in
        // the target's folder, then the loaded package itself. Entry 3 named main.lua with none of
        // the first two is read as "<package path>#3/main.lua".
        if (source.empty()) {
            source = folder + base;
            if (!fs::is_regular_file(source, ec)) {
                source = m_strPath + "#" + std::to_string(i) + "/" + base;
                packaged.emplace(source, i);
            }
        }
        builder.AddEntry(folder + base, source);
    }
    auto log = std::make_shared<yox::YOXLuaCompileLog>();
    builder.SetSourceOpener(
        yox::MakeLuaCompilingOpener(log, [this, &packaged](const std::string& path) -> YOXFilePtr {
            if (auto it = packaged.find(path); it != packaged.end())
                return m_package.OpenEntryAt(it->second);
            return CDiskFile::Open(path, "rb");
        }));
    builder.SetProgress([this](size_t done, size_t total) { return Progress(done, total); });

    const bool built = builder.BuildPackage(target);
    r.compiled = log->compiled;
    r.warnings.insert(r.warnings.end(), log->warnings.begin(), log->warnings.end());
    if (!built) {
        r.ok = false;
        // Cancellation is told apart from other failures by the cancel flag, and the builder's own
        // error is reported otherwise.
        r.cancelled = m_bCancel.load();
        r.message =
            r.cancelled ? "saving cancelled; " + target + " is unchanged" : builder.GetLastError();
        return;
    }
    r.written = builder.GetEntries().size();
    // The builder holds fewer entries when sources failed to open. With 10 entries and 8 written,
    // the warning reads "2 file(s) could not be opened and were left out".
    if (r.written < entries.size()) {
        r.warnings.push_back(std::to_string(entries.size() - r.written) +
                             " file(s) could not be opened and were left out");
    }
    r.message = "saved " + std::to_string(r.written) + " entries (" + std::to_string(r.compiled) +
                " Lua compiled) to " + target;
    // Set only on success; this is what makes Finish load the new package.
    m_strSavedPath = target;
}

void CPackageToolModel::RunExtractAll(const std::string& folder,
                                      const std::vector<std::pair<std::string, size_t>>& items) {
    JobResult& r = m_result;
    const std::string root = yox::WithTrailingSlash(folder);
    for (size_t i = 0; i < items.size(); ++i) {
        // Cancellation is checked before each file, and the message counts the files written
        // before it.
        if (!Progress(i, items.size())) {
            r.ok = false;
            r.cancelled = true;
            r.message = "extracting cancelled after " + std::to_string(r.written) + " files";
            return;
        }
        const auto& [name, index] = items[i];
        // The file name only, so that no entry writes outside the folder.
        auto relative = yox::SafeRelativePath(yox::BaseName(name));
        // The error text is updated step by step, so each skip warning names the step that failed:
        // no safe name, opening the entry, or the copy.
        std::string error = "no usable file name";
        YOXFilePtr file;
        if (relative && index != SIZE_MAX) {
            file = OpenEntryBytes(m_package, index);
            error = "cannot open the entry";
        }
        if (file && yox::CopyFileTo(*file, root + *relative, &error)) {
            ++r.written;
        } else {
            r.warnings.push_back("skipped " + name + ": " + error);
        }
    }
    // A last report of total out of total, since the loop reports only up to total minus one.
    Progress(items.size(), items.size());
    r.message = "extracted " + std::to_string(r.written) + " files to " + root;
}
