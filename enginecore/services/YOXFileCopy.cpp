/*
 * Copies from an IFile's current position through a 64 KiB buffer into a CYOXAtomicFile. The first
 * failure is reported as text through error when one is given.
 */
#include "services/YOXFileCopy.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "services/CYOXAtomicFile.h"

namespace yox {

bool CopyFileTo(IFile& source, const std::string& target, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    std::filesystem::path parent = std::filesystem::path(target).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) return fail("cannot create folder " + parent.string() + ": " + ec.message());
    }
    CYOXAtomicFile out(target);
    if (!out.IsOpen()) return fail(out.GetError());
    constexpr int64_t kChunk = 64 * 1024;
    std::vector<uint8_t> buffer(kChunk);
    // Only the bytes after the current position count. A source already at its end yields an empty
    // target, which is still committed.
    int64_t left = source.GetSize() - source.Tell();
    while (left > 0) {
        int want = static_cast<int>(std::min(left, kChunk));
        // A short read fails the copy before Commit, so nothing is committed to the target.
        if (source.Read(buffer.data(), want) != want)
            return fail("cannot read the source of " + target);
        if (!out.Write(buffer.data(), static_cast<size_t>(want))) return fail(out.GetError());
        left -= want;
    }
    if (!out.Commit()) return fail(out.GetError());
    return true;
}

}  // namespace yox
