#include "services/YOXTextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include "common/IFile.h"
#include "services/DebugTrace.h"
#include "services/IFileSystem.h"

namespace yox {
namespace {

std::string HostPath(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool ReadRemaining(IFile& file, std::string& out) {
    out.clear();
    int64_t size = file.GetSize();
    int64_t pos = file.Tell();
    int64_t remaining = (size > pos && pos >= 0) ? size - pos : 0;
    if (remaining > static_cast<int64_t>(kMaxTextFileBytes)) {
        DebugTrace("text file too large (%lld bytes)", static_cast<long long>(remaining));
        return false;
    }
    out.resize(static_cast<size_t>(remaining));
    size_t done = 0;
    while (done < out.size()) {
        int chunk = static_cast<int>(std::min<size_t>(out.size() - done, 1u << 20));
        int n = file.Read(out.data() + done, chunk);
        if (n <= 0) break;
        done += static_cast<size_t>(std::min(n, chunk));
    }
    out.resize(done);
    return true;
}

bool ReadResourceText(IFileSystem& fs, std::string_view path, std::string& out) {
    YOXFilePtr file = fs.OpenResource(path, true);
    if (!file) return false;
    bool ok = ReadRemaining(*file, out);
    fs.Close(file);
    return ok;
}

bool ReadDiskText(std::string_view path, std::string& out) {
    std::ifstream in(HostPath(path), std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || size > static_cast<std::streamoff>(kMaxTextFileBytes)) return false;
    in.seekg(0, std::ios::beg);
    out.assign(static_cast<size_t>(size), '\0');
    in.read(out.data(), size);
    out.resize(static_cast<size_t>(in.gcount()));
    return true;
}

bool WriteFileReplacing(std::string_view path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    const std::string target = HostPath(path);
    if (target.empty() || target.back() == '/') return false;

    // A new file gets the usual permissions (umask applies); a replaced one keeps its own.
    struct stat st {};
    const bool replacing = ::stat(target.c_str(), &st) == 0;

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        DebugTrace("can not write %s", target.c_str());
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (ok && replacing) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        DebugTrace("can not write %s", target.c_str());
    }
    return ok;
}

}  // namespace yox
