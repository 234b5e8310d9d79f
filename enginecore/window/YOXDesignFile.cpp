/*
 * Loads and saves window design files and window lists. Reads go through the engine file system
 * into a byte vector capped at 1 GiB. Writes resolve a disk path with DesignWritePath, can first
 * keep the old file as "<name>_bk", then hand the bytes to WriteFileReplacing. Window lists are a
 * count followed by one record per window.
 */
#include "window/YOXDesignFile.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "services/CFileSystem.h"
#include "services/CYOXAtomicFile.h"
#include "services/DebugTrace.h"
#include "services/YOXDiskPath.h"
#include "services/YOXPath.h"
#include "services/YOXTextFile.h"
#include "window/CYOXWindow.h"

namespace yox {

namespace {

// Larger files are refused rather than read.
constexpr int64_t kMaxDesignFileBytes = int64_t{1} << 30;

// Reads in 64 KiB chunks and fails when the cap is passed or a read error occurs; out then still
// holds what was appended.
bool ReadWholeDiskFile(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buffer[1 << 16];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (static_cast<int64_t>(out.size() + n) > kMaxDesignFileBytes) {
            ok = false;
            break;
        }
        out.append(buffer, n);
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Keeps the file at path as path + "_bk": a second link to the same bytes (nothing is
// copied, and path itself is never missing), or a copy where links are not possible.
bool KeepBackup(const std::string& path) {
    const std::string backup = path + "_bk";
    const std::string temp = HiddenTempName(backup);
    // The link is made under a hidden temporary name and renamed onto the backup, replacing any
    // older backup in one step; a failed rename removes the temporary link.
    if (::link(path.c_str(), temp.c_str()) == 0) {
        if (std::rename(temp.c_str(), backup.c_str()) == 0) return true;
        ::unlink(temp.c_str());
    }
    // Reached when linking or renaming fails: the bytes are read and written again as a separate
    // copy.
    std::string old;
    return ReadWholeDiskFile(path, old) && WriteFileReplacing(backup, old);
}

}  // namespace

bool ReadDesignFile(CFileSystem& fs, const char* file, std::vector<uint8_t>& bytes) {
    if (!file || !*file) return false;
    YOXFilePtr f = fs.OpenResource(file, true);
    if (!f) return false;
    // The size is what remains from the current position, not the whole file.
    const int64_t size = f->GetSize() - f->Tell();
    if (size < 0 || size > kMaxDesignFileBytes) {
        fs.Close(f);
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    int64_t got = 0;
    while (got < size) {
        const int n = f->Read(bytes.data() + got, static_cast<int>(size - got));
        if (n <= 0) break;
        got += n;
    }
    fs.Close(f);
    // A read that stops early still returns true, with bytes cut down to what arrived.
    bytes.resize(static_cast<size_t>(got));
    return true;
}

std::string DesignWritePath(CFileSystem& fs, const char* file) {
    if (!file || !*file) return {};
    if (HasPathSep(file)) return ResolveDiskPathForWrite(file);
    return ResolveDiskPathForWrite(fs.GetRoot() + file);
}

bool WriteDesignFile(CFileSystem& fs, const char* file, const CYOXMessage& bytes, bool backup) {
    const std::string target = DesignWritePath(fs, file);
    if (target.empty()) return false;
    if (backup) {
        // Only an existing file needs a backup; when none is found the save goes ahead.
        if (auto found = FindDiskPath(target); found && !KeepBackup(*found)) {
            DebugTrace("%s: no backup could be made, not saved", target.c_str());
            return false;
        }
    }
    const std::string_view data(reinterpret_cast<const char*>(bytes.GetBuffer()),
                                static_cast<size_t>(bytes.GetSize()));
    return WriteFileReplacing(target, data);
}

CYOXMessage& DesignScratch() {
    // Kept up to this size between saves; a larger buffer is given back.
    constexpr int kKeepBytes = 64 << 20;
    // One buffer per thread, cleared on each call, so a reference from an earlier call must be
    // finished with first.
    thread_local auto scratch = std::make_unique<CYOXMessage>();
    if (scratch->GetMemFile().GetCapacity() > kKeepBytes) scratch = std::make_unique<CYOXMessage>();
    scratch->GetMemFile().Clear();
    scratch->setMode(SM_WRITE);
    scratch->SetArchiveVersion(kArchiveVersion);
    scratch->ResetAddress();
    return *scratch;
}

bool ReadWindowList(CIArchive& ar, CYOXContext& context, std::vector<CYOXWindow*>& out) {
    int32_t count = 0;
    if (!ar.SerialInt(count) || count < 0) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (ar.GetError() != SERIAL_OK) return false;
        CYOXWindow* w = context.CreateWindow();
        if (!w) return false;
        // Added before its record is read, so a window whose record fails is still in out for
        // DeleteWindows.
        out.push_back(w);
        if (!w->SerialRecord(ar)) return false;
    }
    return ar.GetError() == SERIAL_OK;
}

void WriteWindowList(CIArchive& ar, const std::vector<CYOXWindow*>& windows) {
    int32_t count = 0;
    // This count must use the same test as the loop below, or a reader would expect a different
    // number of records.
    for (CYOXWindow* w : windows)
        count += !w->IsBitSet(STATUS_IsNotSerialByParent);
    ar.SerialInt(count);
    for (CYOXWindow* w : windows)
        if (!w->IsBitSet(STATUS_IsNotSerialByParent)) w->SerialRecord(ar);
}

void DeleteWindows(const std::vector<CYOXWindow*>& windows) {
    for (CYOXWindow* w : windows)
        w->Delete();
}

}  // namespace yox
