#pragma once
// A resource folder of its own for one fuzzing process: made once, on tmpfs (/dev/shm)
// where there is one, and removed when the process ends. A context pointed at it looks up
// the names an input makes up in this small folder only (never in the program's folder,
// whose build tree makes every miss a long search) and does not log misses to disk, so a
// long run neither slows down with the tree nor grows a log without end.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "services/CFileSystem.h"

class YOXFuzzRoot {
public:
    explicit YOXFuzzRoot(std::string_view tag) {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path shm("/dev/shm");
        const fs::path parent = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
        m_path = parent / ("yox_fuzz_" + std::string(tag) + "_" + std::to_string(::getpid()));
        fs::remove_all(m_path, ec);
        if (!fs::create_directories(m_path, ec)) __builtin_trap();
    }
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
    // Makes the folder the file system's root and turns the missing-file log off.
    void Apply(CFileSystem& files) const {
        files.SetRoot(m_path.string());
        files.SetLogMissing(false);
    }

private:
    std::filesystem::path m_path;
};
