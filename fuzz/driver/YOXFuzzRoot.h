#pragma once
// A resource folder of its own for one fuzzing process: made once, on tmpfs (/dev/shm)
// where there is one, and removed when the process ends. A context pointed at it looks up
// the names an input makes up in this small folder only (never in the program's folder,
// whose build tree makes every miss a long search), and neither logs misses to disk nor
// traces them to standard error, so a long run neither slows down with the tree nor grows
// a file or its fuzzing log without end.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "services/CFileSystem.h"

// A new, empty folder named prefix + this process's id, on tmpfs where there is one.
// Folders of the same prefix whose process is gone (a run stopped by a signal skips the
// clean-up at exit) are removed first, so stopped runs leave nothing behind for long.
inline std::filesystem::path YOXFuzzFolder(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path shm("/dev/shm");
    const fs::path parent = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string id = name.substr(prefix.size());
        if (id.find_first_not_of("0123456789") != std::string::npos || id.size() > 9) continue;
        const pid_t pid = static_cast<pid_t>(std::atoi(id.c_str()));
        std::error_code removeError;
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), removeError);
    }
    const fs::path folder = parent / (prefix + std::to_string(::getpid()));
    fs::remove_all(folder, ec);
    if (!fs::create_directories(folder, ec)) __builtin_trap();
    return folder;
}

class YOXFuzzRoot {
public:
    explicit YOXFuzzRoot(std::string_view tag)
        : m_path(YOXFuzzFolder("yox_fuzz_" + std::string(tag) + "_")) {}
    ~YOXFuzzRoot() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    YOXFuzzRoot(const YOXFuzzRoot&) = delete;
    YOXFuzzRoot& operator=(const YOXFuzzRoot&) = delete;

    // name in the folder as a link to target (a system file the harness reads).
    void Link(const std::string& target, std::string_view name) const {
        ::symlink(target.c_str(), (m_path / name).c_str());
    }
    // name in the folder holding bytes.
    void Write(std::string_view name, std::string_view bytes) const {
        if (std::FILE* f = std::fopen((m_path / name).c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    // Makes the folder the file system's root and turns the missing-file log and trace off.
    void Apply(CFileSystem& files) const {
        files.SetRoot(m_path.string());
        files.SetLogMissing(false);
        files.SetTrace(nullptr);
    }

private:
    std::filesystem::path m_path;
};
