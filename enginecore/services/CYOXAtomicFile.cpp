/*
 * Implements the replace-on-commit writer and the hidden-name helpers. The constructor first
 * removes stale hidden files of the target, then opens an unnamed file in the target's folder or,
 * failing that, a fresh hidden one. Write gathers bytes into 1 MiB blocks that Flush writes out.
 * Commit flushes, syncs, names an unnamed file, closes it and renames it over the target. Fail and
 * Discard give up the file at any step, and the destructor calls Discard, so an object dropped
 * before Commit removes what it created.
 */
#include "services/CYOXAtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Read by each constructor; SetUnnamedTempFiles affects only writers created afterwards.
std::atomic<bool> g_unnamedAllowed{true};
// Gives each hidden name of this process its own number, across threads.
std::atomic<unsigned> g_counter{0};

struct SplitPath {
    std::string dir;   // "." for a bare name
    std::string name;  // the last component
};

// "a/b/c" gives ("a/b", "c"), "/c" gives ("/", "c"), and "c" gives (".", "c").
SplitPath Split(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir == ".") return name;
    if (dir == "/") return "/" + name;
    return dir + "/" + name;
}

// ".<name>.tmp": every hidden file of the target starts with it, followed by the writer's
// process id and "_".
std::string HiddenPrefix(const std::string& name) {
    return "." + name + ".tmp";
}

// Removes the hidden files of target left by processes that no longer run.
void RemoveStale(const SplitPath& target) {
    const std::string prefix = HiddenPrefix(target.name);
    DIR* dir = ::opendir(target.dir.c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // The text after the prefix must be a positive pid followed by "_"; ".a.tmp4242_7" yields
        // 4242. Files of this process are left alone.
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(name + prefix.size(), &end, 10);
        if (errno != 0 || end == name + prefix.size() || *end != '_' || pid <= 0 ||
            pid > INT32_MAX || pid == self)
            continue;
        // Only ESRCH means the process is gone; EPERM means it still runs, so its file is kept.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(dir), name, 0);
    }
    ::closedir(dir);
}

std::string NextHiddenName(const SplitPath& target) {
    // For example, "save/a.bin" in process 4242 with counter 7 gives "save/.a.bin.tmp4242_7".
    return Join(target.dir, HiddenPrefix(target.name) + std::to_string(::getpid()) + "_" +
                                std::to_string(g_counter++));
}

}  // namespace

namespace yox {

std::string HiddenTempName(const std::string& target) {
    const SplitPath parts = Split(target);
    RemoveStale(parts);
    return NextHiddenName(parts);
}

void SetUnnamedTempFiles(bool allowed) {
    g_unnamedAllowed = allowed;
}

}  // namespace yox

CYOXAtomicFile::CYOXAtomicFile(std::string target) : m_target(std::move(target)) {
    const SplitPath parts = Split(m_target);
    RemoveStale(parts);
#ifdef O_TMPFILE
    // O_TMPFILE takes the folder, not a file name; the file has no name until Commit.
    if (g_unnamedAllowed) m_fd = ::open(parts.dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        m_temp = NextHiddenName(parts);
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash is retried, with the next counter value; any other error ends the
        // attempts.
        if (m_fd < 0 && errno != EEXIST) break;
    }
    if (m_fd < 0) {
        m_error = "cannot create a file beside " + m_target + ": " + std::strerror(errno);
        m_temp.clear();
        return;
    }
    // A replaced file keeps its permissions; a new one gets the usual ones (umask applies).
    struct stat st;
    // The mask keeps the permission and set-id bits, not the file type.
    if (::stat(m_target.c_str(), &st) == 0) ::fchmod(m_fd, st.st_mode & 07777);
}

CYOXAtomicFile::~CYOXAtomicFile() {
    Discard();
}

void CYOXAtomicFile::Fail(const char* what) {
    // strerror(errno) is evaluated before Discard runs, so the reported error is the one that
    // failed.
    m_error = std::string(what) + " " + (m_temp.empty() ? m_target : m_temp) + ": " +
              std::strerror(errno);
    Discard();
}

void CYOXAtomicFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // An unnamed file vanishes with its descriptor; a named one is unlinked here.
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

namespace {

constexpr size_t kBlock = 1 << 20;

}  // namespace

bool CYOXAtomicFile::Write(const void* data, size_t count) {
    if (m_fd < 0) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    while (count > 0) {
        if (m_buffer.capacity() < kBlock) m_buffer.reserve(kBlock);
        // Fills the buffer to exactly 1 MiB before each write: 1.5 MiB in one call writes one
        // block and leaves 0.5 MiB buffered for Commit.
        size_t take = std::min(count, kBlock - m_buffer.size());
        m_buffer.insert(m_buffer.end(), p, p + take);
        p += take;
        count -= take;
        if (m_buffer.size() == kBlock && !Flush()) return false;
    }
    return true;
}

bool CYOXAtomicFile::Flush() {
    const uint8_t* p = m_buffer.data();
    size_t left = m_buffer.size();
    while (left > 0) {
        ssize_t done = ::write(m_fd, p, left);
        // A call interrupted before writing anything is retried; a short write advances p and
        // loops.
        if (done < 0 && errno == EINTR) continue;
        // Zero bytes written counts as failure, which also keeps the loop from spinning.
        if (done <= 0) {
            Fail("cannot write");
            return false;
        }
        p += done;
        left -= static_cast<size_t>(done);
    }
    m_buffer.clear();
    return true;
}

bool CYOXAtomicFile::Commit() {
    if (m_fd < 0 || !Flush()) return false;
    // The data reaches the disk before the rename makes it visible as the target.
    if (::fsync(m_fd) != 0) {
        Fail("cannot flush");
        return false;
    }
    if (m_temp.empty()) {
        // Unnamed: give it a hidden name, then rename that over the target (a link cannot
        // replace an existing name).
        const SplitPath parts = Split(m_target);
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        for (int attempt = 0; attempt < 100 && m_temp.empty(); ++attempt) {
            std::string name = NextHiddenName(parts);
            // Linking the /proc entry is tried first, then AT_EMPTY_PATH on the descriptor; a name
            // clash retries with the next counter value.
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
                m_temp = std::move(name);
            else if (errno != EEXIST)
                break;
        }
        if (m_temp.empty()) {
            Fail("cannot name the new file for");
            return false;
        }
    }
    if (::close(m_fd) != 0) {
        // Cleared before Fail so Discard does not close the descriptor a second time; Fail still
        // unlinks the named file.
        m_fd = -1;
        Fail("cannot close");
        return false;
    }
    m_fd = -1;
    // rename replaces the target in one step, so readers see either the old file or the new one.
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        m_error = "cannot rename " + m_temp + " to " + m_target + ": " + std::strerror(errno);
        Discard();
        return false;
    }
    // Leaves nothing for the destructor's Discard to unlink.
    m_temp.clear();
    return true;
}
