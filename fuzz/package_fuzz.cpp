// Arbitrary bytes opened as a ".YOX" package; every entry is read in full, by place
// and by name, with a few seeks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "services/CYOXPackage.h"
#include "services/CYOXPackageFile.h"

namespace {

void Drain(IFile& file) {
    char buffer[4096];
    int64_t total = 0;
    while (true) {
        int got = file.Read(buffer, sizeof(buffer));
        if (got <= 0) break;
        total += got;
        if (total > file.GetSize()) __builtin_trap();  // a read passed the entry's end
    }
    if (total != file.GetSize()) __builtin_trap();
    file.Seek(-1, YOX_SEEK_END);
    file.Read(buffer, 2);
    file.Seek(file.GetSize() / 2, YOX_SEEK_SET);
    file.Read(buffer, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CYOXPackage package;
    package.SetTrace([](std::string_view) {});
    std::vector<uint8_t> bytes(data, data + size);
    if (!package.OpenPackageBytes(std::move(bytes), "fuzz")) {
        if (!package.GetEntries().empty() || package.IsOpen()) __builtin_trap();
        return 0;
    }
    const auto& entries = package.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (auto file = package.OpenEntryAt(i)) Drain(*file);
        if (auto file = package.OpenEntry(entries[i].name)) Drain(*file);
    }
    return 0;
}
