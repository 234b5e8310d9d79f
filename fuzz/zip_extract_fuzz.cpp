// Arbitrary bytes extracted as a ZIP file (with a password, so encrypted entries are
// decrypted too): nothing may be written outside the base folder. The first bytes also go
// through the entry-name check, whose results must stay relative and free of "..".
//
// The archive is read from memory (the reader's in-memory source), so reading the input
// costs no file or system call. The folders are made once per process: <root>/up/base, on
// tmpfs (/dev/shm) where there is one. After each input the harness checks that <root>
// and <root>/up hold nothing but the next folder down, empties the base folder and then
// checks that it is empty and still a real folder: every input starts from the same
// state, and a stray file from one input can neither be blamed on the next nor hide its
// own escape.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "services/CYOXZipReader.h"
#include "services/YOXZipName.h"

namespace fs = std::filesystem;

namespace {

void CheckName(std::string_view name) {
    const auto safe = YOXZipExtractName(name);
    if (!safe) return;
    if (safe->empty() || safe->front() == '/' || safe->find('\\') != std::string::npos ||
        safe->find('\0') != std::string::npos)
        __builtin_trap();
    size_t at = 0;
    while (at <= safe->size()) {
        const size_t slash = safe->find('/', at);
        const std::string_view part = std::string_view(*safe).substr(at, slash - at);
        if (part == "..") __builtin_trap();
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
}

// True when folder holds nothing but only, and only is a real folder.
bool HoldsOnly(const fs::path& folder, const fs::path& only) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path() != only) return false;
    return !ec && fs::is_directory(fs::symlink_status(only, ec)) && !ec;
}

bool IsEmptyFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec)) || ec) return false;
    return fs::directory_iterator(folder, ec) == fs::directory_iterator() && !ec;
}

struct Workspace {
    fs::path root, up, base;

    Workspace() {
        std::error_code ec;
        const fs::path shm("/dev/shm");
        const fs::path parent = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
        root = parent / ("yox_zip_fuzz_" + std::to_string(::getpid()));
        up = root / "up";
        base = up / "base";
        fs::remove_all(root, ec);
        fs::create_directories(base, ec);
        if (ec || !IsEmptyFolder(base)) __builtin_trap();
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Traps when anything was written beside the base folder; then empties it and traps
    // unless it is back to its start.
    void CheckAndReset() {
        if (!HoldsOnly(root, up) || !HoldsOnly(up, base)) __builtin_trap();
        std::error_code ec;
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
            fs::remove_all(it->path(), ec);  // links are removed, never followed
        if (!IsEmptyFolder(base)) __builtin_trap();
    }
};

Workspace& Work() {
    static Workspace work;
    return work;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckName(std::string_view(reinterpret_cast<const char*>(data), size < 256 ? size : 256));

    Workspace& work = Work();
    if (auto zip = CYOXZipReader::OpenMemory(std::vector<uint8_t>(data, data + size), "pw")) {
        zip->SetBaseDir(work.base.string());
        zip->ExtractAll();
    }
    work.CheckAndReset();
    return 0;
}
