/*
 * Keeps three replaceable host hooks (a DPI query, an open-file dialog and a process launcher) in
 * one process-wide Hooks object guarded by a mutex, and supplies defaults when a hook is empty.
 * Setters swap under the lock and hand back the old hook. Callers copy the hook under the lock and
 * call the copy outside it, so a running hook may install hooks without deadlock. The default
 * launcher looks the program up through PATH, double-forks, and uses a close-on-exec pipe to learn
 * whether exec succeeded.
 */
#include "services/YOXSystemHost.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string_view>

extern char** environ;

namespace {

constexpr int kDefaultDPI = 163;

struct Hooks {
    std::mutex mutex;
    YOXHostDPIFn dpi;
    YOXFileDialogFn dialog;
    YOXLaunchFn launcher;
};

Hooks& GetHooks() {
    // A function-local static, built on first use by any of the setters or queries.
    static Hooks hooks;
    return hooks;
}

template <class Fn>
Fn Swap(Fn& slot, Fn value) {
    std::lock_guard lock(GetHooks().mutex);
    // After the swap, value holds the previous hook, which is what the setter returns.
    std::swap(slot, value);
    return value;
}

template <class Fn>
Fn Copy(const Fn& slot) {
    std::lock_guard lock(GetHooks().mutex);
    return slot;
}

// The full path of program through PATH, or "" (a name holding "/" is taken as is).
std::string FindProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    // Without PATH, a fixed list of usual directories is searched.
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        // An empty PATH component, as in "::" or a leading ":", means the current directory.
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) return {};
        dirs.remove_prefix(colon + 1);
    }
}

}  // namespace

YOXHostDPIFn YOXSetHostDPIQuery(YOXHostDPIFn query) {
    return Swap(GetHooks().dpi, std::move(query));
}

int YOXGetHostDPI() {
    const YOXHostDPIFn query = Copy(GetHooks().dpi);
    // A missing hook and a zero or negative answer both fall back to kDefaultDPI.
    const int dpi = query ? query() : 0;
    return dpi > 0 ? dpi : kDefaultDPI;
}

YOXFileDialogFn YOXSetFileDialogHook(YOXFileDialogFn hook) {
    return Swap(GetHooks().dialog, std::move(hook));
}

std::optional<std::string> YOXShowOpenFileDialog(const YOXFileDialogRequest& request) {
    const YOXFileDialogFn hook = Copy(GetHooks().dialog);
    if (!hook) return std::nullopt;
    return hook(request);
}

std::vector<std::pair<std::string, std::string>> YOXParseFileFilter(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> filters;
    std::vector<std::string> parts;
    while (!text.empty()) {
        const size_t nul = text.find('\0');
        const std::string_view part = text.substr(0, nul);
        // An empty part ends the list: "A\0*.a\0\0" gives the parts "A" and "*.a", and nothing
        // after the double NUL is read.
        if (part.empty()) break;  // the double NUL ends the list
        parts.emplace_back(part);
        if (nul == std::string_view::npos) break;
        text.remove_prefix(nul + 1);
    }
    // Parts are paired two at a time; an odd last part, a description without patterns, is
    // dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.emplace_back(parts[i], parts[i + 1]);
    return filters;
}

YOXLaunchFn YOXSetProcessLauncher(YOXLaunchFn launcher) {
    return Swap(GetHooks().launcher, std::move(launcher));
}

bool YOXLaunchDetached(const std::vector<std::string>& argv) {
    const YOXLaunchFn launcher = Copy(GetHooks().launcher);
    return launcher ? launcher(argv) : YOXSpawnDetached(argv);
}

bool YOXSpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    const std::string program = FindProgram(argv[0]);
    if (program.empty()) return false;
    // Everything the children need is prepared before fork: after it, in a threaded
    // process, only async-signal-safe calls are allowed.
    std::vector<char*> args;
    // The pointers refer to argv's strings, which stay alive through fork and exec in the
    // children.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipeFds[2];
    // O_CLOEXEC makes a successful execve close the grandchild's write end, so the parent then
    // reads end-of-file.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;

    // Double fork: the grandchild runs the program and is adopted by init, so nothing is
    // left to reap. The pipe reports whether exec succeeded (it closes on exec).
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        close(pipeFds[0]);
        // The grandchild inherits this new session, so it does not belong to the caller's session.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execve(program.c_str(), args.data(), environ);
            const char failed = 1;
            (void)!write(pipeFds[1], &failed, 1);
            _exit(127);
        }
        // The intermediate child reports through its exit status whether the second fork worked
        // (0) or not (1).
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(pipeFds[1]);
    int status = 0;
    // Retries on EINTR; reaping the intermediate child leaves no zombie behind.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    char failed = 0;
    ssize_t n;
    // Blocks until every write end is closed, which happens on exec (n == 0) or after the failure
    // byte was written (n == 1).
    while ((n = read(pipeFds[0], &failed, 1)) < 0 && errno == EINTR) {
    }
    close(pipeFds[0]);
    // Success needs a clean exit of the intermediate child and an empty pipe; a failed second fork
    // or a failed exec gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}
