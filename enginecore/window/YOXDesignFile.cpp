#include "window/YOXDesignFile.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "services/CFileSystem.h"
#include "services/DebugTrace.h"
#include "services/YOXDiskPath.h"
#include "services/YOXPath.h"
#include "services/YOXTextFile.h"
#include "window/CYOXWindow.h"

namespace yox {

namespace {

// Larger files are refused rather than read.
constexpr int64_t kMaxDesignFileBytes = int64_t{1} << 30;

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

}  // namespace

bool ReadDesignFile(CFileSystem& fs, const char* file, CYOXMessage& msg) {
    if (!file || !*file) return false;
    YOXFilePtr f = fs.OpenResource(file, true);
    if (!f) return false;
    const int64_t size = f->GetSize() - f->Tell();
    if (size < 0 || size > kMaxDesignFileBytes) {
        fs.Close(f);
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    int64_t got = 0;
    while (got < size) {
        const int n = f->Read(bytes.data() + got, static_cast<int>(size - got));
        if (n <= 0) break;
        got += n;
    }
    fs.Close(f);
    msg.LoadBytes(bytes.data(), static_cast<int>(got));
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
        if (auto found = FindDiskPath(target)) {
            std::string old;
            if (!ReadWholeDiskFile(*found, old) || !WriteFileReplacing(*found + "_bk", old)) {
                DebugTrace("%s: no backup could be made, not saved", target.c_str());
                return false;
            }
        }
    }
    const std::string_view data(reinterpret_cast<const char*>(bytes.GetBuffer()),
                                static_cast<size_t>(bytes.GetSize()));
    return WriteFileReplacing(target, data);
}

bool ReadWindowList(CIArchive& ar, CYOXContext& context, std::vector<CYOXWindow*>& out) {
    int32_t count = 0;
    if (!ar.SerialInt(count) || count < 0) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (ar.GetError() != SERIAL_OK) return false;
        CYOXWindow* w = context.CreateWindow();
        if (!w) return false;
        out.push_back(w);
        if (!w->SerialRecord(ar)) return false;
    }
    return ar.GetError() == SERIAL_OK;
}

void WriteWindowList(CIArchive& ar, const std::vector<CYOXWindow*>& windows) {
    int32_t count = 0;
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
