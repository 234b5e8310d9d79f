/*
 * Reads whole text files either through the engine's IFileSystem or straight from the host disk,
 * refusing anything over kMaxTextFileBytes. It writes files through CYOXAtomicFile. Engine paths
 * become host paths by turning "\" into "/" before any host call.
 */
#include "services/YOXTextFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include "common/IFile.h"
#include "services/CYOXAtomicFile.h"
#include "services/DebugTrace.h"
#include "services/IFileSystem.h"

namespace yox {
namespace {

std::string HostPath(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

}  // namespace

bool ReadRemaining(IFile& file, std::string& out) {
    out.clear();
    int64_t size = file.GetSize();
    int64_t pos = file.Tell();
    // A negative position, or one at or past the end, reads nothing rather than failing.
    int64_t remaining = (size > pos && pos >= 0) ? size - pos : 0;
    if (remaining > static_cast<int64_t>(kMaxTextFileBytes)) {
        DebugTrace("text file too large (%lld bytes)", static_cast<long long>(remaining));
        return false;
    }
    out.resize(static_cast<size_t>(remaining));
    size_t done = 0;
    while (done < out.size()) {
        // Chunks of at most 1 MiB keep each count within the int that Read takes.
        int chunk = static_cast<int>(std::min<size_t>(out.size() - done, 1u << 20));
        int n = file.Read(out.data() + done, chunk);
        // A failing or short Read ends the loop; out is trimmed to what arrived and true is still
        // returned.
        if (n <= 0) break;
        // The min keeps done from running past the buffer if Read reports more than was asked.
        done += static_cast<size_t>(std::min(n, chunk));
    }
    out.resize(done);
    return true;
}

bool ReadResourceText(IFileSystem& fs, std::string_view path, std::string& out) {
    YOXFilePtr file = fs.OpenResource(path, true);
    if (!file) return false;
    bool ok = ReadRemaining(*file, out);
    // The file is closed through the file system that opened it, whether or not the read
    // succeeded.
    fs.Close(file);
    return ok;
}

bool ReadDiskText(std::string_view path, std::string& out) {
    std::ifstream in(HostPath(path), std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg gives -1 when the size cannot be found; that and an oversize file are both refused.
    if (size < 0 || size > static_cast<std::streamoff>(kMaxTextFileBytes)) return false;
    in.seekg(0, std::ios::beg);
    out.assign(static_cast<size_t>(size), '\0');
    in.read(out.data(), size);
    // gcount trims the buffer when fewer bytes arrived than the measured size.
    out.resize(static_cast<size_t>(in.gcount()));
    return true;
}

bool WriteFileReplacing(std::string_view path, std::string_view bytes) {
    const std::string target = HostPath(path);
    // A path ending in a separator names a folder and is refused.
    if (target.empty() || target.back() == '/') return false;
    CYOXAtomicFile file(target);
    if (file.Write(bytes.data(), bytes.size()) && file.Commit()) return true;
    DebugTrace("can not write %s", target.c_str());
    return false;
}

}  // namespace yox
