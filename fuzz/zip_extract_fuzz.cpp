// Arbitrary bytes extracted as a ZIP file (with a password, so encrypted entries are
// decrypted too): nothing may be written outside the base folder. The first bytes also go
// through the entry-name check, whose results must stay relative and free of "..".
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "services/CYOXZipReader.h"
#include "services/YOXZipName.h"

namespace fs = std::filesystem;

namespace {

void CheckName(std::string_view name) {
    const auto safe = YOXZipExtractName(name);
    if (!safe) return;
    if (safe->empty() || safe->front() == '/' || safe->find('\\') != std::string::npos)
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckName(std::string_view(reinterpret_cast<const char*>(data), size < 256 ? size : 256));

    static const fs::path work =
        fs::temp_directory_path() / ("yox_zip_fuzz_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work / "base");
    const fs::path input = work / "in.zip";
    std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    if (auto zip = CYOXZipReader::Open(input.string(), "pw")) {
        zip->SetBaseDir((work / "base").string());
        zip->ExtractAll();
    }
    // Only the input and the base folder may exist beside each other.
    for (const auto& entry : fs::directory_iterator(work))
        if (entry.path() != input && entry.path() != work / "base") __builtin_trap();
    fs::remove_all(work, ec);
    return 0;
}
