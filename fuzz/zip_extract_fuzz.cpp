// Arbitrary bytes extracted as a ZIP file (with a password, so encrypted entries are
// decrypted too): nothing may be written outside the base folder. The first bytes also go
// through the entry-name check, whose results must stay relative and free of "..".
//
// The archive is read from memory (the reader's in-memory source), so reading the input
// costs no file or system call. The folders are made once per process: <root>/up/base, on
// tmpfs (/dev/shm) where there is one, and kept open. After each input the harness checks
// that <root> and <root>/up hold nothing but the next folder down and that all three are
// still the folders made at the start (not replaced, not links), empties the base folder
// and then checks that it is empty: every input starts from the same state, and a stray
// file from one input can neither be blamed on the next nor hide its own escape.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/YOXFuzzRoot.h"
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

// A folder of the workspace, open for the whole process: listing it again only rewinds
// and rereads it (no path lookups, no allocations), and its identity (device, inode) tells
// whether its path still names this very folder.
class Folder {
public:
    explicit Folder(fs::path path) : m_path(std::move(path)) {
        struct stat st {};
        m_dir = ::opendir(m_path.c_str());
        if (!m_dir || ::fstat(::dirfd(m_dir), &st) != 0) __builtin_trap();
        m_dev = st.st_dev;
        m_ino = st.st_ino;
    }
    ~Folder() {
        if (m_dir) ::closedir(m_dir);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& path() const { return m_path; }

    // True when the path is still this folder: not removed, not replaced by another folder
    // or by a link.
    bool IsIntact() const {
        struct stat st {};
        return ::lstat(m_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == m_dev &&
               st.st_ino == m_ino;
    }

    // Calls f(name) for every entry but "." and "..", read afresh from the start.
    template <class F>
    void List(F&& f) {
        ::rewinddir(m_dir);
        while (const dirent* e = ::readdir(m_dir)) {
            const std::string_view name(e->d_name);
            if (name != "." && name != "..") f(name);
        }
    }

    // True when the folder holds nothing but the entry only.
    bool HoldsOnly(std::string_view only) {
        bool ok = true;
        List([&](std::string_view name) { ok = ok && name == only; });
        return ok;
    }
    bool IsEmpty() { return HoldsOnly({}); }  // no entry has an empty name

private:
    fs::path m_path;
    DIR* m_dir = nullptr;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
};

fs::path MakeRoot() {
    std::error_code ec;
    const fs::path root = YOXFuzzFolder("yox_zip_fuzz_");
    fs::create_directories(root / "up" / "base", ec);
    if (ec) __builtin_trap();
    return root;
}

struct Workspace {
    Folder root, up, base;

    Workspace() : root(MakeRoot()), up(root.path() / "up"), base(up.path() / "base") {
        if (!base.IsEmpty()) __builtin_trap();
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root.path(), ec);
    }

    // Traps when anything was written beside the base folder or a folder of the workspace
    // was replaced; then empties the base folder and traps unless it is back to its start.
    void CheckAndReset() {
        if (!root.IsIntact() || !root.HoldsOnly("up") || !up.IsIntact() || !up.HoldsOnly("base") ||
            !base.IsIntact())
            __builtin_trap();
        bool written = false;
        std::error_code ec;
        base.List([&](std::string_view name) {
            written = true;
            fs::remove_all(base.path() / name, ec);  // links are removed, never followed
        });
        if (written && (!base.IsEmpty() || !base.IsIntact())) __builtin_trap();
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
        zip->SetBaseDir(work.base.path().string());
        zip->ExtractAll();
    }
    work.CheckAndReset();
    return 0;
}
