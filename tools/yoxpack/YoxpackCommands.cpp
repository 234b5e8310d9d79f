/*
 * Implements yoxpack's four commands on top of CYOXPackage. Build walks a folder into a sorted
 * list of entries and writes a package, optionally passing ".lua" sources through a compiling
 * opener. List, Extract and Cat open an existing package with tracing silenced, then read its
 * entry table or stream entries out of it. Problems go to standard error as one line each through
 * Error or Note, and each command returns 0 or 1.
 */
#include "YoxpackCommands.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "script/YOXLuaCompile.h"
#include "services/CDiskFile.h"
#include "services/CYOXPackage.h"
#include "services/CYOXPackageFile.h"
#include "services/YOXFileCopy.h"
#include "services/YOXPath.h"

namespace fs = std::filesystem;

namespace yoxpack {
namespace {

// Returns 1 so callers can return it directly or keep it as their status.
int Error(const std::string& text) {
    std::fprintf(stderr, "yoxpack: %s\n", text.c_str());
    return 1;
}

void Note(const std::string& text) {
    std::fprintf(stderr, "yoxpack: %s\n", text.c_str());
}

// Opens a package as given (relative to the current folder), quietly.
bool OpenQuiet(CYOXPackage& package, const std::string& path) {
    package.SetTrace([](std::string_view) {});
    // The trace is silenced before opening, so a failed open prints nothing here; callers print
    // GetLastError once through OpenFailed.
    return package.OpenPackage(path);
}

int OpenFailed(const CYOXPackage& package) {
    return Error(package.GetLastError());
}

// Every regular file below dir (links to folders are not followed), as
// "/"-separated paths relative to dir, in byte order.
bool CollectFiles(const fs::path& dir, const fs::path& skip, std::vector<std::string>& out) {
    std::error_code ec;
    // With options none, links to folders are not descended.
    fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec);
    if (ec) return false;
    // An iteration error ends the walk with false. A per-file error in fileEc only makes that file
    // count as not regular, and it is skipped.
    for (fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return false;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        // Keeps the output package out of itself when it lies inside dir, e.g. "pkg/out.YOX" built
        // from "pkg". equivalent compares file identity, not spelling.
        if (!skip.empty() && fs::equivalent(it->path(), skip, fileEc)) continue;
        out.push_back(it->path().lexically_relative(dir).generic_string());
    }
    if (ec) return false;
    // Sorting gives the same entry order on every run, whatever order the folder walk returns.
    std::sort(out.begin(), out.end());
    return true;
}

}  // namespace

int Build(const std::string& out, const std::string& dir, bool compileLua) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Error("'" + dir + "' is not a folder");
    std::vector<std::string> names;
    // skip is set only when out exists, since equivalent needs both files to exist.
    const fs::path skip = fs::exists(out, ec) ? fs::path(out) : fs::path();
    if (!CollectFiles(dir, skip, names)) return Error("cannot list '" + dir + "'");

    CYOXPackage package;
    package.SetTrace([](std::string_view) {});  // errors are reported once, below
    // Continue the counter of the package being replaced, as the editor does.
    if (fs::exists(out, ec)) OpenQuiet(package, out);
    package.ClearEntries();
    // Maps each bare file name to the first sorted path that has it: "a/icon.png" then
    // "b/icon.png" warns on "b/icon.png", naming "a/icon.png".
    std::map<std::string, std::string> firstOfBase;
    for (const std::string& name : names) {
        const std::string source = (fs::path(dir) / name).string();
        // Each source is checked before BuildPackage, so an unreadable file returns 1 before the
        // package is written.
        if (::access(source.c_str(), R_OK) != 0) return Error("cannot read '" + source + "'");
        std::string base(yox::BaseName(name));
        auto [it, fresh] = firstOfBase.emplace(base, name);
        if (!fresh) {
            Note("warning: '" + name + "' shares its file name with '" + it->second +
                 "'; a lookup by file name finds the first");
        }
        package.AddEntry(name, source);
    }
    // The log is shared with the opener, so the warnings it gathers during BuildPackage print
    // afterwards; without compileLua it stays empty.
    auto log = std::make_shared<yox::YOXLuaCompileLog>();
    if (compileLua) package.SetSourceOpener(yox::MakeLuaCompilingOpener(log));
    if (!package.BuildPackage(out)) return Error(package.GetLastError());
    for (const std::string& warning : log->warnings)
        Note("warning: " + warning);
    // Fewer entries than collected names means some were dropped while building; this is status 1
    // even though BuildPackage succeeded.
    if (package.GetEntries().size() != names.size()) {
        return Error("some files could not be read while building '" + out + "'");
    }
    return 0;
}

int List(const std::string& path) {
    CYOXPackage package;
    if (!OpenQuiet(package, path)) return OpenFailed(package);
    for (const YOXPackageEntry& entry : package.GetEntries()) {
        std::printf("%u\t%s\n", entry.size, entry.name.c_str());
    }
    return 0;
}

int Extract(const std::string& path, const std::string& dir) {
    CYOXPackage package;
    if (!OpenQuiet(package, path)) return OpenFailed(package);
    int status = 0;
    // root ends in a separator so root + *relative is a path inside dir.
    const std::string root = yox::WithTrailingSlash(dir);
    const auto& entries = package.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& name = entries[i].name;
        // Names that are absolute or climb out of the folder are written under their
        // file name, inside the folder.
        auto relative = yox::SafeRelativePath(name);
        // A failed entry sets status to 1 but the loop goes on, so one bad name does not stop the
        // rest.
        if (!relative) {
            relative = yox::SafeRelativePath(yox::BaseName(name));
            if (!relative) {
                status = Error("skipped entry '" + name + "': no usable file name");
                continue;
            }
            Note("entry '" + name + "' written as '" + *relative + "'");
        }
        // Entries are opened by index, not by name, so entries sharing a file name each give their
        // own content.
        auto file = package.OpenEntryAt(i);
        std::string error;
        if (!file || !yox::CopyFileTo(*file, root + *relative, &error)) {
            status = Error("cannot extract '" + name + "': " + error);
        }
    }
    return status;
}

int Cat(const std::string& path, const std::string& name) {
    CYOXPackage package;
    if (!OpenQuiet(package, path)) return OpenFailed(package);
    auto file = package.OpenEntry(name);
    if (!file) return Error("no entry '" + name + "' in '" + path + "'");
    // Copies in 64 KiB pieces; a Read result of 0 or less ends the loop, and a short fwrite is a
    // failure.
    std::vector<char> buffer(64 * 1024);
    while (true) {
        int got = file->Read(buffer.data(), static_cast<int>(buffer.size()));
        if (got <= 0) break;
        if (std::fwrite(buffer.data(), 1, static_cast<size_t>(got), stdout) !=
            static_cast<size_t>(got)) {
            return Error("cannot write to standard output");
        }
    }
    // Flushing surfaces write errors still held in the stdout buffer before success is returned.
    if (std::fflush(stdout) != 0) return Error("cannot write to standard output");
    return 0;
}

}  // namespace yoxpack
