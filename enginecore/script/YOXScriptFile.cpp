/*
 * Reads a whole resource into a string in one call, refusing sizes that are negative or do not fit
 * an int; an empty file succeeds without any read.
 */
#include "script/YOXScriptFile.h"

#include <cstdint>

#include "services/IFileSystem.h"

namespace yox {

bool ReadScriptFile(IFileSystem& fs, std::string_view path, std::string& text) {
    YOXFilePtr file = fs.OpenResource(path, true);
    if (!file) return false;
    const int64_t size = file->GetSize();
    if (size < 0 || size > INT32_MAX) return false;
    text.assign(static_cast<size_t>(size), '\0');
    return size == 0 || file->Read(text.data(), static_cast<int>(size)) == size;
}

}  // namespace yox
